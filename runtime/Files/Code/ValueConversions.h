// Plain C values out of script values. The conversions are strict: a kind without a sensible
// meaning reports an error that names the conversion and then yields 0 (false, 0.0). Each is a
// switch on the kind with no allocation; only strings are parsed and only structs call out.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

bool RValue_ToBool(const RValue* value);
int32_t RValue_ToInt32(const RValue* value);
int64_t RValue_ToInt64(const RValue* value);
double RValue_ToReal(const RValue* value);
intptr_t RValue_ToPointer(const RValue* value);

// The kind's name as `typeof` shows it ("method" for a method value, "unknown" beyond the kinds).
const char* RValue_KindName(const RValue* value);
uint32_t RValue_ToHash(const RValue* value);

// Truncation toward zero; values outside the range (and NaN) give the type's smallest value.
int32_t Real_TruncateToInt32(double number);
int64_t Real_TruncateToInt64(double number);
