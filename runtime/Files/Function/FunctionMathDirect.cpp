#include "runtime/Files/Function/FunctionMathDirect.h"

#include <cmath>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Base/RandomScript.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Function/FunctionMathPick.h"

float KVC_PointDirection(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y2 - y1;
  if (dx != 0.0f || std::isnan(dx)) {
    float r = std::atan2(dy, dx) * 180.0f / kMathPiSingle;
    return r <= 0.0f ? -r : 360.0f - r;
  }
  if (dy > 0.0f) return 270.0f;
  if (dy < 0.0f) return 90.0f;
  return 0.0f;
}

namespace {

// The test script's answer for the call, when one is set and holds one.
bool Scripted(RandomCall call, double* result) {
  return g_RandomScript != nullptr && g_RandomScript->NextNumber(call, result);
}

}  // namespace

double KVC_Random(double x) {
  double scripted = 0.0;
  if (Scripted(RandomCall::Random, &scripted)) [[unlikely]] return scripted;
  return Random_Real(1.0) * x;
}

double KVC_RandomRange(double a, double b) {
  double scripted = 0.0;
  if (Scripted(RandomCall::Random, &scripted)) [[unlikely]] return scripted;
  double lo = b > a ? a : b;
  double span = b > a ? b - a : a - b;
  return Random_Real(1.0) * span + lo;
}

namespace {

// The 64-bit random integer in [0, span) for a span of 1 up to 2^64 (0 standing for 2^64). Spans
// beyond the signed range take the whole 63-bit draw, which lies below any of them: the draw of
// Random_Int64 for the modulus -2^63 is the draw itself, negated.
uint64_t DrawBelow(uint64_t span) {
  if (span != 0 && span <= static_cast<uint64_t>(INT64_MAX)) {
    return static_cast<uint64_t>(Random_Int64(static_cast<int64_t>(span)));
  }
  return static_cast<uint64_t>(-Random_Int64(INT64_MIN));
}

}  // namespace

double KVC_IRandom(int64_t n) {
  double scripted = 0.0;
  if (Scripted(RandomCall::Irandom, &scripted)) [[unlikely]] return scripted;
  double widened = static_cast<double>(n) + (n >= 0 ? 1.0 : -1.0);
  if (n >= 0 && widened >= 9223372036854775808.0) {
    return static_cast<double>(DrawBelow(0));  // n + 1 is past the signed range
  }
  return static_cast<double>(Random_Int64(Real_TruncateToInt64(widened)));
}

// Wrapping arithmetic: ends far apart (beyond the 64-bit range) still give a defined answer.
double KVC_IRandomRange(int64_t a, int64_t b) {
  double scripted = 0.0;
  if (Scripted(RandomCall::Irandom, &scripted)) [[unlikely]] return scripted;
  int64_t lo = a < b ? a : b;
  int64_t hi = a < b ? b : a;
  uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo) + 1u;
  return static_cast<double>(static_cast<int64_t>(DrawBelow(span) + static_cast<uint64_t>(lo)));
}

RValue* KVC_Choose(RValue* result, int32_t count, RValue** values) {
  RValue_AssignReal(result, 0.0);
  if (count <= 0) return result;
  int32_t picked = 0;
  if (g_RandomScript == nullptr || !g_RandomScript->NextChoice(count, values, &picked) || picked < 0 ||
      picked >= count) {
    picked = int32_t(Random_Int(count));
  }
  RValue_Assign(result, values[picked]);
  return result;
}

namespace {

// The values of a direct call are read one at a time, as argument 0 of a call whose count is
// not known, so the reader's bounds guard never refuses them.
template <typename Better>
RValue* PickDirect(const char* name, RValue* result, int32_t count, RValue** values) {
  BuiltinCallScope scope(name, -1);
  Math_PickValue(
      result, count,
      [values](int32_t i, double* number) {
        *number = KVGR(values[i], 0);
        return values[i];
      },
      Better());
  return result;
}

RValue* FollowReference(RValue* value) {
  if (RValue_Kind(value) == KIND_PTR && value->ptr != nullptr) return static_cast<RValue*>(value->ptr);
  return value;
}

bool HoldsArrayObject(const RValue* value) { return RValue_Kind(value) == KIND_ARRAY && value->arr != nullptr; }

void ReportPendingBoundsError(const char* format) {
  if (g_ArrayBoundsError.set) Error_Report(format, g_ArrayBoundsError.index, g_ArrayBoundsError.length);
}

}  // namespace

RValue* KVC_Max(RValue* result, int32_t count, RValue** values) {
  return PickDirect<MathGreater>("max", result, count, values);
}

RValue* KVC_Min(RValue* result, int32_t count, RValue** values) {
  return PickDirect<MathLess>("min", result, count, values);
}

RValue* KVC_ArrayGet(RValue* result, RValue* value, int32_t index, bool writeMode) {
  RValue* target = FollowReference(value);
  if (!HoldsArrayObject(target)) {
    RValue_AssignUndefined(result);
    return result;
  }
  ArrayBoundsError_Clear();
  RValue_ReadIndexed(result, target, nullptr, index, writeMode, false);
  ReportPendingBoundsError("array_get :: Index [%d] out of range [%d]");
  return result;
}

void KVC_ArraySet(RValue* value, int32_t index, const RValue* newValue) {
  RValue* target = FollowReference(value);
  if (RValue_Kind(target) != KIND_ARRAY) {
    Error_Report("array_set :: argument 0 is not an array");
    return;
  }
  if (target->arr == nullptr) {
    Error_Report("array_set :: takes 3 arguments");
    return;
  }
  ArrayBoundsError_Clear();
  Array_SetValue(target, newValue, nullptr, index);
  ReportPendingBoundsError("array_set :: variable Index [%d] out of range [%d]");
}

void KVC_ArraySet2D(RValue* value, int32_t i, int32_t j, const RValue* newValue) {
  RValue* target = FollowReference(value);
  if (RValue_Kind(target) != KIND_ARRAY) {
    Error_Report("array_set_2d :: argument 0 is not an array");
    return;
  }
  if (target->arr == nullptr) return;
  ArrayBoundsError_Clear();
  RValue rowReference;
  rowReference.flags = 0;
  RValue_InitUndefined(&rowReference);
  uintptr_t savedOwner;
  KVC_SaveArrayOwner(&savedOwner);
  g_CurrentArrayOwner = target->arr->owner;
  RValue_ReadIndexed(&rowReference, target, nullptr, i, true, true);
  KVC_RestoreArrayOwner(&savedOwner);
  RValue* row = FollowReference(&rowReference);
  if (g_ArrayBoundsError.set) {
    // A negative row index: nothing was read, so there is no row to complain about.
  } else if (row != &rowReference && HoldsArrayObject(row)) {
    Array_SetValue(row, newValue, nullptr, j);
  } else {
    Error_Report("array_set_2D :: first referenced entry is not an array");
  }
  RValue_FreeIfRef(&rowReference);
  ReportPendingBoundsError("array_set_2d :: variable Index [%d] out of range [%d]");
}
