// The number built-ins: rounding, powers and logarithms, trigonometry, aggregates over the
// arguments, clamp and interpolation, and the epsilon setting (the comparison epsilon of the
// value operators). Only sqrt and the inverse sine and cosine report errors of their own; every
// other function lets NaN and infinities through the standard arithmetic.
#include <algorithm>
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathDirect.h"
#include "runtime/Files/Function/FunctionMathPick.h"
#include "runtime/Platform/MemoryManager.h"

namespace math_builtins {

namespace {

void SetNumber(RValue* result, double number) { RValue_AssignReal(result, number); }

// Nearest integer, ties to even, through a 64-bit integer: NaN, infinities and values whose
// rounding leaves the signed 64-bit range give 0.
double RoundToInteger(double x) {
  // The tie rule comes from the default rounding mode: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  double rounded = std::nearbyint(x);
  // The test is written as a negated "in range" so that NaN, which fails both comparisons, also
  // ends here. The upper bound is strict because 2^63 itself does not fit a signed 64-bit integer,
  // while -2^63 does; casting a value outside the range would be undefined behavior.
  if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) return 0.0;
  // The trip through the integer also drops the sign of a negative zero: -0.3 rounds to -0.0 and
  // comes out as plain 0.
  return static_cast<double>(static_cast<int64_t>(rounded));
}

// The domain of the inverse sine and cosine, widened by the epsilon setting; NaN fails.
bool InInverseDomain(double x) {
  return x >= -1.0 - g_CompareEpsilon && x <= 1.0 + g_CompareEpsilon;
}
// Brings an argument accepted only through the epsilon back into [-1, 1], since std::asin and
// std::acos give NaN outside it. With an epsilon of 0.01, 1.005 passes InInverseDomain and is then
// treated as 1. NaN would pass through unchanged, so the domain test must come first.
double ClampUnit(double x) { return x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x); }

double RadiansToDegrees(double r) { return r * 180.0 / kMathPi; }

// A total order for the median's sort (NaNs last), so that NaN arguments cannot upset it.
bool NumberBefore(double a, double b) {
  // std::sort needs a strict weak ordering, and a plain a < b would make NaN equivalent to every
  // number. Here two NaNs are equivalent to each other and come after all numbers, infinity
  // included.
  if (std::isnan(a)) return false;
  return std::isnan(b) || a < b;
}

constexpr int32_t kInlineNumbers = 16;

}  // namespace

// --- Rounding and simple functions ---------------------------------------------------------------

KV_BUILTIN(F_Abs) { SetNumber(result, KVC_Abs(KVGR(args, 0))); }
KV_BUILTIN(F_Round) { SetNumber(result, RoundToInteger(KVGR(args, 0))); }
KV_BUILTIN(F_Floor) { SetNumber(result, std::floor(KVGR(args, 0))); }
KV_BUILTIN(F_Ceil) { SetNumber(result, std::ceil(KVGR(args, 0))); }
KV_BUILTIN(F_Sign) { SetNumber(result, KVC_Sign(KVGR(args, 0))); }
KV_BUILTIN(F_Frac) {
  double x = KVGR(args, 0);
  // The fraction keeps the sign of x: -2.75 gives -0.75. An infinity gives NaN, as it is
  // subtracted from itself.
  SetNumber(result, x - std::trunc(x));
}

KV_BUILTIN(F_Sqrt) {
  double x = KVGR(args, 0);
  // Stored before the checks so that both error branches leave 0 as the result.
  SetNumber(result, 0.0);
  if (std::isnan(x)) {
    Error_Report("Cannot apply sqrt to NaN");
  } else if (x < 0.0) {
    Error_Report("Cannot apply sqrt to negative number.");
  } else {
    SetNumber(result, std::sqrt(x));
  }
}

KV_BUILTIN(F_Sqr) {
  double x = KVGR(args, 0);
  SetNumber(result, x * x);
}
KV_BUILTIN(F_Exp) { SetNumber(result, std::exp(KVGR(args, 0))); }
KV_BUILTIN(F_Ln) { SetNumber(result, std::log(KVGR(args, 0))); }
KV_BUILTIN(F_Log2) { SetNumber(result, std::log(KVGR(args, 0)) / std::log(2.0)); }
KV_BUILTIN(F_Log10) { SetNumber(result, std::log10(KVGR(args, 0))); }
KV_BUILTIN(F_Logn) {
  // The base comes first: logn(2, 8) is log(8) / log(2), about 3. A base of 1 divides by zero and
  // gives an infinity or NaN.
  double n = KVGR(args, 0);
  double x = KVGR(args, 1);
  SetNumber(result, std::log(x) / std::log(n));
}
KV_BUILTIN(F_Power) {
  double x = KVGR(args, 0);
  double n = KVGR(args, 1);
  SetNumber(result, std::pow(x, n));
}

// --- Trigonometry --------------------------------------------------------------------------------

KV_BUILTIN(F_Sin) { SetNumber(result, Math_Snap(std::sin(KVGR(args, 0)))); }
KV_BUILTIN(F_Cos) { SetNumber(result, KVC_Cos(KVGR(args, 0))); }
KV_BUILTIN(F_Tan) { SetNumber(result, Math_Snap(std::tan(KVGR(args, 0)))); }

KV_BUILTIN(F_Arcsin) {
  // Rounding to a float can bring a value just outside the domain back to its edge: 1.00000001 is
  // read as exactly 1.
  double x = static_cast<double>(KVGF(args, 0));  // read at single precision, tested widened
  SetNumber(result, 0.0);
  if (!InInverseDomain(x)) {
    Error_Report("Error in function arcsin().");
    return;
  }
  SetNumber(result, Math_Snap(std::asin(ClampUnit(x))));
}

KV_BUILTIN(F_Arccos) {
  double x = KVGR(args, 0);
  SetNumber(result, 0.0);
  if (!InInverseDomain(x)) {
    Error_Report("Error in function arccos().");
    return;
  }
  SetNumber(result, Math_Snap(std::acos(ClampUnit(x))));
}

KV_BUILTIN(F_Arctan) { SetNumber(result, Math_Snap(std::atan(KVGR(args, 0)))); }
KV_BUILTIN(F_Arctan2) {
  // y comes before x, and the signs of both choose the quadrant, so y = 1, x = -1 gives three
  // quarters of pi rather than minus a quarter.
  double y = KVGR(args, 0);
  double x = KVGR(args, 1);
  SetNumber(result, Math_Snap(std::atan2(y, x)));
}

KV_BUILTIN(F_Dsin) { SetNumber(result, Math_Snap(std::sin(Math_DegToRad(KVGR(args, 0))))); }
KV_BUILTIN(F_Dcos) { SetNumber(result, Math_Snap(std::cos(Math_DegToRad(KVGR(args, 0))))); }
KV_BUILTIN(F_Dtan) { SetNumber(result, Math_Snap(std::tan(Math_DegToRad(KVGR(args, 0))))); }

KV_BUILTIN(F_Darcsin) {
  double x = KVGR(args, 0);
  SetNumber(result, 0.0);
  if (!InInverseDomain(x)) {
    Error_Report("Error in function arcsin().");
    return;
  }
  // The angle is converted first, so Math_Snap works on degrees, not radians.
  SetNumber(result, Math_Snap(RadiansToDegrees(std::asin(ClampUnit(x)))));
}

KV_BUILTIN(F_Darccos) {
  double x = KVGR(args, 0);
  SetNumber(result, 0.0);
  if (!InInverseDomain(x)) {
    Error_Report("Error in function arccos().");
    return;
  }
  SetNumber(result, Math_Snap(RadiansToDegrees(std::acos(ClampUnit(x)))));
}

KV_BUILTIN(F_Darctan) { SetNumber(result, Math_Snap(RadiansToDegrees(std::atan(KVGR(args, 0))))); }
KV_BUILTIN(F_Darctan2) {
  double y = KVGR(args, 0);
  double x = KVGR(args, 1);
  SetNumber(result, Math_Snap(RadiansToDegrees(std::atan2(y, x))));
}

KV_BUILTIN(F_Degtorad) { SetNumber(result, Math_DegToRad(KVGR(args, 0))); }
KV_BUILTIN(F_Radtodeg) { SetNumber(result, RadiansToDegrees(KVGR(args, 0))); }

// --- Aggregates and interpolation ----------------------------------------------------------------

namespace {

template <typename Better>
void PickArgument(RValue* result, int32_t argc, RValue* args) {
  // The callback hands over both the number to compare and the argument itself, so the winner is
  // copied from args rather than rebuilt from its double.
  Math_PickValue(
      result, argc,
      [args](int32_t i, double* number) {
        *number = KVGR(args, i);
        return &args[i];
      },
      Better());
}

}  // namespace

KV_BUILTIN(F_Max) { PickArgument<MathGreater>(result, argc, args); }
KV_BUILTIN(F_Min) { PickArgument<MathLess>(result, argc, args); }

KV_BUILTIN(F_Mean) {
  double sum = 0.0;
  for (int32_t i = 0; i < argc; ++i) sum += KVGR(args, i);
  // The check keeps an empty argument list from dividing 0 by 0.
  SetNumber(result, argc > 0 ? sum / argc : 0.0);
}

KV_BUILTIN(F_Median) {
  SetNumber(result, 0.0);
  if (argc <= 0) return;
  double inlineNumbers[kInlineNumbers];
  double* numbers = argc <= kInlineNumbers
                        ? inlineNumbers
                        : static_cast<double*>(KV_ALLOC(sizeof(double) * static_cast<uint64_t>(argc)));
  for (int32_t i = 0; i < argc; ++i) numbers[i] = KVGR(args, i);
  std::sort(numbers, numbers + argc, NumberBefore);
  // For an even count this is the upper of the two middle values, not their average: 1, 2, 3, 4
  // gives index 2, so 3. It is copied out before the buffer is freed.
  double middle = numbers[argc / 2];
  if (numbers != inlineNumbers) KV_FREE(numbers);
  SetNumber(result, middle);
}

KV_BUILTIN(F_Clamp) {
  double value = KVGR(args, 0);
  double low = KVGR(args, 1);
  double high = KVGR(args, 2);
  double m = low > value ? low : value;
  // The upper bound is applied last, so it wins when the bounds are crossed: clamp(5, 10, 3)
  // raises m to 10 and then returns 3. A NaN value fails both comparisons and is returned as it
  // is.
  SetNumber(result, high < m ? high : m);
}

KV_BUILTIN(F_Lerp) {
  double a = KVGR(args, 0);
  double b = KVGR(args, 1);
  double t = KVGR(args, 2);
  // t is not limited to 0..1, so values beyond it extrapolate: lerp(10, 20, 1.5) gives 25.
  SetNumber(result, t * (b - a) + a);
}

// --- The epsilon setting -------------------------------------------------------------------------

KV_BUILTIN(F_MathSetEpsilon) {
  double e = KVGR(args, 0);
  if (!(e >= 0.0 && e < 1.0)) return;  // silently ignored, NaN included
  // Zero is replaced by a tiny positive value, so the setting never becomes 0 here and
  // math_get_epsilon then returns that value. The change also widens or narrows what the inverse
  // sine and cosine accept.
  g_CompareEpsilon = e == 0.0 ? 0.00000000001 : e;
}

KV_BUILTIN(F_MathGetEpsilon) { SetNumber(result, g_CompareEpsilon); }

}  // namespace math_builtins
