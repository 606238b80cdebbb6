// The object protocol's comparisons: strict equality, same-value, abstract equality and the
// less-than relation, over the runtime's value kinds.
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"

namespace {

// Number (0), int32 (7), int64 (10), bool (13) and ref (15): the kinds that strict equality
// lets differ.
bool IsNumericKind(uint32_t kind) {
  return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL ||
         kind == KIND_REF;
}

// Kinds without a number give NaN, which makes any equality test on the result false. An int64
// beyond 2^53 may be rounded on the way to double.
double RealOf(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      return value->real;
    case KIND_INT32:
    case KIND_REF:
      return value->i32;
    case KIND_INT64:
      return static_cast<double>(value->i64);
    default:
      return NAN;
  }
}

// A missing text compares as an empty one, and strcmp never gets a null pointer.
const char* TextOf(const RValue* value) {
  return value->str != nullptr && value->str->text != nullptr ? value->str->text : "";
}

// The number a ToNumber conversion gives, or NaN when it gives none.
int32_t NumberOf(const RValue* value, double* number) {
  RValue converted;
  // Starts as NaN so that a conversion that writes nothing still reads as no number.
  RValue_FromReal(&converted, NAN);
  int32_t status = JS_ToNumber(&converted, value, false);
  *number = RealOf(&converted);
  RValue_FreeIfRef(&converted);
  return status;
}

void SetEquality(RValue* out, bool equal) { RValue_FromReal(out, equal ? 1.0 : 0.0); }

// Abstract equality after one side was converted: compares the converted value with the other.
int32_t CompareConverted(RValue* out, const RValue* a, const RValue* b, bool convertLeft,
                         bool toPrimitive, const char* failure) {
  RValue converted;
  RValue_InitUnset(&converted);
  // One side is converted and the other is used as it stands, so the caller's pair is never
  // modified.
  const RValue* source = convertLeft ? a : b;
  // The unset hint states no preference, which lets a Date pick its text form.
  int32_t status = toPrimitive ? JS_ToPrimitive(&converted, source, KIND_UNSET)
                               : JS_ToNumber(&converted, source, false);
  if (status != JS_CONVERT_OK) {
    RValue_FreeIfRef(&converted);
    // Released before this report, since it may unwind. An exception already on its way is passed
    // up without a second report.
    if (status == JS_CONVERT_FAILED) Error_Report("%s", failure);
    SetEquality(out, false);
    return status;
  }
  // Starts the comparison again with the new kinds, keeping left on the left. This comes to an end
  // because an object becomes a primitive and a bool or string becomes a number, and none of them
  // turns back.
  status = convertLeft ? JS_AbstractEquals(out, &converted, b) : JS_AbstractEquals(out, a, &converted);
  RValue_FreeIfRef(&converted);
  return status;
}

}  // namespace

// Compares without converting objects or texts, so no script code runs and no status is needed.
bool JS_StrictEquals(const RValue* a, const RValue* b) {
  uint32_t left = RValue_Kind(a);
  uint32_t right = RValue_Kind(b);
  // Different kinds can match only when both are numeric: number 1 and bool true go on to compare
  // 1.0 with 1.0, while number 1 and string "1" stop here.
  if (left != right && (!IsNumericKind(left) || !IsNumericKind(right))) return false;
  switch (left) {
    case KIND_NUMBER:
    case KIND_BOOL:
      return a->real == RealOf(b);  // NaN is never equal; 0 equals -0
    case KIND_STRING:
      return std::strcmp(TextOf(a), TextOf(b)) == 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
      return true;
    case KIND_STRUCT:
      // Two objects are equal when they are the same object; members are not looked at.
      return a->obj == b->obj;
    default:
      return false;  // int32, int64, ref and the rest on the left
  }
}

// Stricter than JS_StrictEquals about kinds: number 1 and bool true are not the same value here.
// Texts are compared by content and objects by identity.
bool JS_SameValue(const RValue* a, const RValue* b) {
  uint32_t kind = RValue_Kind(a);
  if (kind != RValue_Kind(b)) return false;
  switch (kind) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return RealOf(a) == RealOf(b);
    case KIND_STRING:
      return std::strcmp(TextOf(a), TextOf(b)) == 0;
    case KIND_UNDEFINED:
    case KIND_NULL:
      return true;
    case KIND_STRUCT:
      return a->obj == b->obj;
    default:
      return false;
  }
}

// Equal kinds are settled directly. For mixed kinds the tests below choose one side to convert and
// CompareConverted calls back in here, so their order decides which operand is converted first.
// out receives 1.0 or 0.0 as a number, also when the status reports a failure.
int32_t JS_AbstractEquals(RValue* out, const RValue* a, const RValue* b) {
  uint32_t left = RValue_Kind(a);
  uint32_t right = RValue_Kind(b);
  if (left == right) {
    switch (left) {
      case KIND_NUMBER:
      case KIND_BOOL:
        SetEquality(out, a->real == b->real);
        break;
      case KIND_STRING:
        SetEquality(out, std::strcmp(TextOf(a), TextOf(b)) == 0);
        break;
      case KIND_STRUCT:
        SetEquality(out, a->obj == b->obj);
        break;
      case KIND_UNDEFINED:
      case KIND_NULL:
        SetEquality(out, true);
        break;
      default:
        SetEquality(out, false);
        break;
    }
    return JS_CONVERT_OK;
  }
  const bool leftNullish = left == KIND_UNDEFINED || left == KIND_NULL;
  const bool rightNullish = right == KIND_UNDEFINED || right == KIND_NULL;
  // Null and undefined equal each other and, by falling through to the end, not a number, text or
  // object.
  if (leftNullish && rightNullish) {
    SetEquality(out, true);
    return JS_CONVERT_OK;
  }
  if (left == KIND_NUMBER && (right == KIND_STRING || right == KIND_BOOL)) {
    return CompareConverted(out, a, b, false, false,
                            "Failed to convert right-hand-side of == to a number.");
  }
  // A bool on the left is turned into a number whatever stands on the right: true == "1" becomes 1
  // == "1", then the string is converted and 1 == 1 holds.
  if ((left == KIND_STRING && right == KIND_NUMBER) || left == KIND_BOOL) {
    return CompareConverted(out, a, b, true, false,
                            "Failed to convert left-hand-side of == to a number.");
  }
  if (right == KIND_BOOL) {
    return CompareConverted(out, a, b, false, false,
                            "Failed to convert right-hand-side of == to a number.");
  }
  // An object meets a number or text through its primitive form, so its valueOf or toString may
  // run here.
  if ((left == KIND_NUMBER || left == KIND_STRING) && right == KIND_STRUCT) {
    return CompareConverted(out, a, b, false, true,
                            "Failed to convert right-hand-side of == to a primitive.");
  }
  if (left == KIND_STRUCT && (right == KIND_NUMBER || right == KIND_STRING)) {
    return CompareConverted(out, a, b, true, true,
                            "Failed to convert left-hand-side of == to a primitive.");
  }
  // Pairs with no conversion rule, such as null against 0, are unequal and count as a successful
  // comparison.
  SetEquality(out, false);
  return JS_CONVERT_OK;
}

// Answers whether x is less than y, with undefined for pairs that have no order. leftFirst changes
// only which operand is converted first, which scripts can notice through valueOf and toString; x
// stays the left operand either way.
int32_t JS_LessThan(RValue* out, const RValue* x, const RValue* y, bool leftFirst) {
  RValue px, py;
  RValue_InitUnset(&px);
  RValue_InitUnset(&py);
  int32_t status = JS_CONVERT_OK;
  if (leftFirst) {
    status = JS_ToPrimitive(&px, x, KIND_NUMBER);
    // The second operand's methods must not run once the first conversion has failed. The one not
    // converted stays unset.
    if (status == JS_CONVERT_OK) status = JS_ToPrimitive(&py, y, KIND_NUMBER);
  } else {
    status = JS_ToPrimitive(&py, y, KIND_NUMBER);
    if (status == JS_CONVERT_OK) status = JS_ToPrimitive(&px, x, KIND_NUMBER);
  }
  if (status != JS_CONVERT_OK) {
    // Released before the report: a raised error unwinds through here.
    RValue_FreeIfRef(&px);
    RValue_FreeIfRef(&py);
    RValue_FromBool(out, 0);
    if (status == JS_CONVERT_FAILED) {
      Error_Report("Comparison failed to convert left argument to primitive value.");
    }
    return status;
  }
  // Text order applies when both sides are strings: "10" < "9" is true byte by byte, whereas "10"
  // against the number 9 compares 10 with 9 and is false.
  if (RValue_Kind(&px) == KIND_STRING && RValue_Kind(&py) == KIND_STRING) {
    // Byte order of UTF-8 is code-point order; a prefix sorts first.
    RValue_FromBool(out, std::strcmp(TextOf(&px), TextOf(&py)) < 0);
    RValue_FreeIfRef(&px);
    RValue_FreeIfRef(&py);
    return JS_CONVERT_OK;
  }
  double nx = NAN, ny = NAN;
  status = NumberOf(&px, &nx);
  // ny keeps its NaN if the first conversion failed, so the test below then returns that status.
  if (status == JS_CONVERT_OK) status = NumberOf(&py, &ny);
  RValue_FreeIfRef(&px);
  RValue_FreeIfRef(&py);
  // Undefined keeps an unordered pair apart from a plain false, which a caller negating the answer
  // needs to know.
  if (std::isnan(nx) || std::isnan(ny)) {
    RValue_InitUndefined(out);
    return status;
  }
  bool less;
  // Equality goes first so that two equal infinities are settled here; each later test can then
  // take the other side to be different.
  if (nx == ny) {
    less = false;  // 0 and -0 included
  } else if (nx == INFINITY) {
    less = false;
  } else if (ny == INFINITY) {
    less = true;
  } else if (ny == -INFINITY) {
    less = false;
  } else if (nx == -INFINITY) {
    less = true;
  } else {
    less = nx < ny;
  }
  RValue_FromBool(out, less);
  return JS_CONVERT_OK;
}
