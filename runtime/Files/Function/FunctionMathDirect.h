// The direct forms of the core built-ins that compiled code calls without the registry: native
// arguments in, the same result as the registered built-in of the same name out. The registered
// handlers are written on top of these, so the two cannot drift apart; the number forms are
// inline because compiled code calls them on nearly every frame.
#pragma once
#include <cmath>
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Code/ValueOperators.h"

constexpr double kMathPi = 3.141592653589793;
constexpr float kMathPiSingle = 3.1415927f;

// A result whose magnitude is below the epsilon setting reads as 0 (NaN stays NaN).
inline double Math_Snap(double r) { return g_CompareEpsilon > std::fabs(r) ? 0.0 : r; }

inline double KVC_Abs(double x) { return std::fabs(x); }
// 1, 0 (for either zero) or -1 (also for NaN).
inline double KVC_Sign(double x) { return x > 0.0 ? 1.0 : (x == 0.0 ? 0.0 : -1.0); }
inline double KVC_Cos(double x) { return Math_Snap(std::cos(x)); }
inline double Math_DegToRad(double x) { return x * kMathPi / 180.0; }

// Degrees from (x1, y1) to (x2, y2), counter-clockwise on a screen whose y axis points down,
// in [0, 360); single precision throughout.
float KVC_PointDirection(float x1, float y1, float x2, float y2);

// One draw each, in the order of the registered built-ins.
double KVC_Random(double x);
double KVC_RandomRange(double a, double b);
double KVC_IRandom(int64_t n);
double KVC_IRandomRange(int64_t a, int64_t b);

// result (released first) becomes a copy of one of the values, or the number 0 for none.
RValue* KVC_Choose(RValue* result, int32_t count, RValue** values);
RValue* KVC_Max(RValue* result, int32_t count, RValue** values);
RValue* KVC_Min(RValue* result, int32_t count, RValue** values);

// Element reads and writes; a pointer-kind value is followed once. A non-array gives undefined
// to KVC_ArrayGet without a message.
RValue* KVC_ArrayGet(RValue* result, RValue* value, int32_t index, bool writeMode);
void KVC_ArraySet(RValue* value, int32_t index, const RValue* newValue);
void KVC_ArraySet2D(RValue* value, int32_t i, int32_t j, const RValue* newValue);
