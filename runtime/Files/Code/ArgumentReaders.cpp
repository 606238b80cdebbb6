/*
 * Turns positions in a built-in's argument array into C values. Argument checks the position
 * against g_CurrentBuiltin and yields either the caller's cell or a shared undefined value, so the
 * readers can inspect a kind even when nothing was passed. Numeric readers then bring the cell to
 * a number kind through NumberArgument and narrow it with the matching helper; the others test the
 * kind directly. A kind that a reader doesn't take ends in an error report and a default, so
 * g_CurrentBuiltin has to describe the running call before a reader is used.
 */
#include "runtime/Files/Code/ArgumentReaders.h"

#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueConversions.h"
#include "runtime/Files/Code/ValueProtocolSeam.h"
#include "runtime/Files/Code/ValueText.h"

// Until a scope fills it in, the count is -1 and positions have no upper limit.
BuiltinCallState g_CurrentBuiltin;

namespace {

// What a reader sees at a position the current built-in was not given.
const RValue kMissingArgument = {{0.0}, 0, KIND_UNDEFINED};

// The one guard: a position beyond the arguments passed is never read; the reader reports its
// standard message for it (the kind shown is "undefined") and yields its default.
const RValue* Argument(const RValue* args, int32_t index, bool* missing) {
  // With a count of 2, index 2 is missing; with a count of -1 the same index is read from args.
  int32_t count = g_CurrentBuiltin.argumentCount;
  *missing = index < 0 || !args || (count >= 0 && index >= count);
  return *missing ? &kMissingArgument : &args[index];
}

// A null name becomes an empty text because the result is formatted with %s.
const char* BuiltinName() { return g_CurrentBuiltin.name ? g_CurrentBuiltin.name : ""; }

// Positions are shown counting from one: index 0 is reported as argument 1.
void ReportType(const RValue* arg, int32_t index, const char* expecting) {
  Error_Report("%s argument %d incorrect type (%s) %s", BuiltinName(), index + 1,
               RValue_KindName(arg), expecting);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Structs, and strings that begin with a digit (or, with allowMinus, "-" and a digit), go through
// the script number conversion; `out` then holds a number, int32, int64 or bool.
bool ConvertsToNumber(const RValue* arg, bool allowMinus, bool wide, RValue* out) {
  uint32_t kind = RValue_Kind(arg);
  if (kind == KIND_STRING) {
    const char* text = arg->str ? arg->str->text : nullptr;
    if (!text) return false;
    // Only the start of the text is tested, so "12abc" goes on to the conversion while ".5" and "
    // 5" do not. Reading text[1] stays in bounds, because a "-" in front means at least the
    // terminator follows.
    bool numeric = IsDigit(text[0]) || (allowMinus && text[0] == '-' && IsDigit(text[1]));
    if (!numeric) return false;
  } else if (kind != KIND_STRUCT) {
    return false;
  }
  Value_ToNumber(out, arg, wide);
  return true;
}

// The number kinds as the readers see them.
bool IsRealKind(uint32_t kind) { return kind == KIND_NUMBER || kind == KIND_BOOL; }
bool IsIntegerKind(uint32_t kind) {
  return kind == KIND_INT32 || kind == KIND_REF || kind == KIND_INT64;
}
// Only int64 fills the whole 64-bit payload. The other integer kinds are read from the 32-bit
// member and sign-extended, so an int32 of -1 stays -1.
int64_t IntegerPayload(const RValue* value) {
  return RValue_Kind(value) == KIND_INT64 ? value->i64 : static_cast<int64_t>(value->i32);
}

}  // namespace

// Doesn't use the number conversion, so a string is reported even when it holds digits.
bool KVGB(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  if (missing) {
    ReportType(arg, index, "expecting a Boolean (KVGB)");
    return false;
  }
  switch (RValue_Kind(arg)) {
    case KIND_NUMBER:
      // The threshold is 0.5, not zero: 0.5 is false, 0.51 is true, and negative numbers and NaN
      // are false.
      return arg->real > 0.5;
    case KIND_BOOL:
      return arg->real != 0.0;  // a NaN payload counts as true
    case KIND_INT32:
    case KIND_REF:
    case KIND_INT64:
      // Negative integers are false too; -1 does not count as true.
      return IntegerPayload(arg) > 0;
    case KIND_PTR:
    case KIND_STRUCT:
      return arg->ptr != nullptr;
    // An undefined value that was really passed is quietly false; only a missing position is
    // reported, by the check above.
    case KIND_UNDEFINED:
      return false;
    default:
      ReportType(arg, index, "expecting a Boolean (KVGB)");
      return false;
  }
}

// Each numeric reader: the rule for number kinds, applied to the argument or to the number a
// struct or numeric string converts to.
namespace {

float FloatOf(const RValue* value) {
  return IsRealKind(RValue_Kind(value)) ? static_cast<float>(value->real)
                                        : static_cast<float>(IntegerPayload(value));
}

int32_t Int32Of(const RValue* value) {
  if (IsRealKind(RValue_Kind(value))) {
    // Goes through int64 and then keeps the low 32 bits, so 4294967295.0 becomes -1.
    return static_cast<int32_t>(Real_TruncateToInt64(value->real));
  }
  return static_cast<int32_t>(IntegerPayload(value));
}

uint32_t Uint32Of(const RValue* value) {
  if (IsRealKind(RValue_Kind(value))) {
    // Negative reals pass through int32 and wrap: -1.0 becomes 4294967295. The int64 route below
    // serves values such as 3000000000.0, which fit uint32 but not int32.
    if (value->real < 0.0) return static_cast<uint32_t>(Real_TruncateToInt32(value->real));
    return static_cast<uint32_t>(Real_TruncateToInt64(value->real));
  }
  return static_cast<uint32_t>(IntegerPayload(value));
}

int64_t Int64Of(const RValue* value) {
  if (IsRealKind(RValue_Kind(value))) return Real_TruncateToInt64(value->real);
  return IntegerPayload(value);
}

double RealOf(const RValue* value) {
  if (IsRealKind(RValue_Kind(value))) return value->real;
  // Integers beyond 2^53 in magnitude may be rounded here, since a double can't hold all of them.
  return static_cast<double>(IntegerPayload(value));
}

bool IsNumberKind(const RValue* value) {
  uint32_t kind = RValue_Kind(value);
  return IsRealKind(kind) || IsIntegerKind(kind);
}

// The argument as a number kind: itself, or its conversion; false when it has none.
bool NumberArgument(const RValue* arg, bool allowMinus, bool wide, RValue* out) {
  if (IsNumberKind(arg)) {
    *out = *arg;
    return true;
  }
  // On false, `out` may be unwritten, so callers read their number only after a true result.
  return ConvertsToNumber(arg, allowMinus, wide, out);
}

}  // namespace

float KVGF(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  if (RValue_Kind(arg) == KIND_NUMBER) return static_cast<float>(arg->real);  // the usual: FloatOf without the copy
  RValue number;
  // A missing position needs no check of its own: its undefined kind fails NumberArgument and
  // falls through to the report. This reader allows a leading minus in strings; the other numeric
  // readers pass false and report "-5".
  if (NumberArgument(arg, true, false, &number)) return FloatOf(&number);
  ReportType(arg, index, "expecting a Number (KVGF)");
  return 0.0f;
}

int32_t KVGI32(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  // A real within int32 (the usual id or count): Int32Of's truncation without the copy.
  if (RValue_Kind(arg) == KIND_NUMBER && arg->real >= -2147483648.0 && arg->real < 2147483648.0) {
    // The range test keeps this cast defined; 2147483647.9 still passes and gives 2147483647. NaN
    // fails both comparisons and takes the path below.
    return static_cast<int32_t>(arg->real);
  }
  RValue number;
  if (NumberArgument(arg, false, false, &number)) return Int32Of(&number);
  ReportType(arg, index, "expecting a Number (KVGI32)");
  return 0;
}

uint32_t KVGU32(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  RValue number;
  if (NumberArgument(arg, false, false, &number)) return Uint32Of(&number);
  ReportType(arg, index, "expecting a Number (KVGU32)");
  return 0;
}

int64_t Arg_GetInt64(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  RValue number;
  // The only reader that asks for the wide conversion.
  if (NumberArgument(arg, false, true, &number)) return Int64Of(&number);
  ReportType(arg, index, "expecting a Number");
  return 0;
}

double KVGR(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  if (RValue_Kind(arg) == KIND_NUMBER) return arg->real;  // the usual: RealOf without the copy
  RValue number;
  if (NumberArgument(arg, false, false, &number)) return RealOf(&number);
  ReportType(arg, index, "expecting a Number (KVGR)");
  return 0.0;
}

const char* KVGS(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  // Checked apart from the kind, because an undefined value that was passed is turned into text
  // below, while a missing one is reported.
  if (missing) {
    ReportType(arg, index, "expecting a String (KVGS)");
    return "";
  }
  switch (RValue_Kind(arg)) {
    case KIND_STRING:
      // Returned without a copy, so the pointer is good only as long as the argument's string
      // keeps its text.
      return arg->str && arg->str->text ? arg->str->text : "";
    case KIND_NUMBER:
    case KIND_ARRAY:
    case KIND_UNDEFINED:
    case KIND_STRUCT:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF: {
      ValueTextCursor cursor;
      cursor.start = static_cast<char*>(KVC_Alloc(16));
      cursor.position = cursor.start;
      cursor.capacity = 16;
      *cursor.position = '\0';
      struct FreeOnExit {
        ValueTextCursor* cursor;
        // Frees through the cursor rather than a saved pointer, so that a buffer swapped in while
        // text was appended is the one released.
        ~FreeOnExit() { KVC_Free(cursor->start); }
      } freeOnExit{&cursor};
      RValue_AppendText(&cursor, arg);
      // Measured after the append, when position stands on the terminator: "12" gives length 2,
      // and three bytes are copied.
      size_t length = static_cast<size_t>(cursor.position - cursor.start);
      char* text = static_cast<char*>(ArgScratch_Alloc(length + 1));
      memcpy(text, cursor.start, length + 1);
      return text;
    }
    default:
      ReportType(arg, index, "expecting a String (KVGS)");
      return "";
  }
}

void* Arg_GetPointer(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  // A null pointer value is returned without a report, so a null result alone does not tell the
  // caller that the kind was wrong.
  if (RValue_Kind(arg) == KIND_PTR) return arg->ptr;
  ReportType(arg, index, "expecting a Pointer");
  return nullptr;
}

int64_t Arg_GetPointerOrNumber(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  switch (RValue_Kind(arg)) {
    case KIND_NUMBER:
      return Real_TruncateToInt64(arg->real);
    case KIND_PTR:
    case KIND_INT64:
      // Pointers and int64 values share the same payload bits, hence one case for both.
      return arg->i64;
    case KIND_INT32:
    case KIND_REF:
      return arg->i32;
    default:
      ReportType(arg, index, "expecting a Number or Pointer");
      // -1 is also a possible argument value, so it can't serve as proof of failure.
      return -1;
  }
}

RefDynamicArrayOfRValue* Arg_GetArray(RValue* args, int32_t index, bool writable) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  if (RValue_Kind(arg) == KIND_ARRAY && arg->arr) {
    // `writable` only refuses immutable arrays. No copy is made and no count is taken: the caller
    // gets the array the argument refers to.
    if (writable && arg->arr->IsImmutable()) {
      Error_Report("%s :: argument %d cannot be an immutable array", BuiltinName(), index);
      return nullptr;
    }
    return arg->arr;
  }
  Error_Report("%s :: argument %d is not an array", BuiltinName(), index);
  return nullptr;
}

RValue* Arg_GetMethod(RValue* args, int32_t index, bool report) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  uint32_t kind = RValue_Kind(arg);
  bool isMethod = kind == KIND_STRUCT && arg->obj && arg->obj->objectKind == OBJECT_KIND_METHOD;
  bool isFunctionId = kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64;
  // Dropping const is sound because the shared missing value is undefined and never gets here; the
  // result is a cell of args. Numbers are accepted by kind alone, without checking that they name
  // a function.
  if (isMethod || isFunctionId) return const_cast<RValue*>(arg);
  if (report) {
    Error_Report("%s :: argument %d is neither a method or a function", BuiltinName(), index);
  }
  return nullptr;
}

KVObjectBase* Arg_GetStruct(RValue* args, int32_t index) {
  bool missing;
  const RValue* arg = Argument(args, index, &missing);
  // Instances are struct values too, but they are turned away here by their object kind.
  if (arg->kind == KIND_STRUCT && arg->obj && arg->obj->objectKind != OBJECT_KIND_INSTANCE) {
    return arg->obj;
  }
  ReportType(arg, index, "needs to be a struct");
  return nullptr;
}
