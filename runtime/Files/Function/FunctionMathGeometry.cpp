// The plane-geometry built-ins: distances, directions, length-direction components, angle
// differences and dot products. All but the plain dot products read their arguments at single
// precision and compute in it; every result is stored as a double.
#include <cmath>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathDirect.h"

namespace math_builtins {

namespace {

void SetNumber(RValue* result, double number) { RValue_AssignReal(result, number); }

float DegreesToRadiansSingle(float degrees) { return degrees * kMathPiSingle / 180.0f; }

// A component whose fractional part is below 0.0001 in magnitude is taken as its integer part,
// so that lengthdir_x(10, 90) is exactly 0.
float DropTinyFraction(float v) {
  float whole = std::trunc(v);
  return std::fabs(v - whole) < 0.0001f ? whole : v;
}

}  // namespace

KV_BUILTIN(F_PointDistance) {
  float x1 = KVGF(args, 0), y1 = KVGF(args, 1);
  float x2 = KVGF(args, 2), y2 = KVGF(args, 3);
  float dx = x2 - x1, dy = y2 - y1;
  SetNumber(result, std::sqrt(dx * dx + dy * dy));
}

KV_BUILTIN(F_PointDistance3d) {
  float x1 = KVGF(args, 0), y1 = KVGF(args, 1), z1 = KVGF(args, 2);
  float x2 = KVGF(args, 3), y2 = KVGF(args, 4), z2 = KVGF(args, 5);
  float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  SetNumber(result, std::sqrt(dx * dx + dy * dy + dz * dz));
}

KV_BUILTIN(F_PointDirection) {
  float x1 = KVGF(args, 0), y1 = KVGF(args, 1);
  float x2 = KVGF(args, 2), y2 = KVGF(args, 3);
  SetNumber(result, KVC_PointDirection(x1, y1, x2, y2));
}

KV_BUILTIN(F_LengthdirX) {
  float length = KVGF(args, 0);
  float direction = KVGF(args, 1);
  SetNumber(result, DropTinyFraction(length * std::cos(DegreesToRadiansSingle(direction))));
}

KV_BUILTIN(F_LengthdirY) {
  float length = KVGF(args, 0);
  float direction = KVGF(args, 1);
  SetNumber(result, DropTinyFraction(-(length * std::sin(DegreesToRadiansSingle(direction)))));
}

// Registered with a count of 1, yet reads two arguments (compiled code passes both).
KV_BUILTIN(F_AngleDifference) {
  float a = KVGF(args, 0);
  float b = KVGF(args, 1);
  SetNumber(result, std::fmod(std::fmod(a - b, 360.0f) + 540.0f, 360.0f) - 180.0f);
}

KV_BUILTIN(F_DotProduct) {
  double x1 = KVGR(args, 0), y1 = KVGR(args, 1);
  double x2 = KVGR(args, 2), y2 = KVGR(args, 3);
  SetNumber(result, x1 * x2 + y1 * y2);
}

KV_BUILTIN(F_DotProduct3d) {
  double x1 = KVGR(args, 0), y1 = KVGR(args, 1), z1 = KVGR(args, 2);
  double x2 = KVGR(args, 3), y2 = KVGR(args, 4), z2 = KVGR(args, 5);
  SetNumber(result, x1 * x2 + y1 * y2 + z1 * z2);
}

// A zero vector gives an infinite or NaN result, not an error.
KV_BUILTIN(F_DotProductNormalised) {
  float x1 = KVGF(args, 0), y1 = KVGF(args, 1);
  float x2 = KVGF(args, 2), y2 = KVGF(args, 3);
  float lengths = std::sqrt(x2 * x2 + y2 * y2) * std::sqrt(x1 * x1 + y1 * y1);
  SetNumber(result, (x1 * x2 + y1 * y2) / lengths);
}

KV_BUILTIN(F_DotProduct3dNormalised) {
  float x1 = KVGF(args, 0), y1 = KVGF(args, 1), z1 = KVGF(args, 2);
  float x2 = KVGF(args, 3), y2 = KVGF(args, 4), z2 = KVGF(args, 5);
  float lengths = std::sqrt(x2 * x2 + y2 * y2 + z2 * z2) * std::sqrt(x1 * x1 + y1 * y1 + z1 * z1);
  SetNumber(result, (x1 * x2 + y1 * y2 + z1 * z2) / lengths);
}

}  // namespace math_builtins
