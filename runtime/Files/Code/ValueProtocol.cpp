// The object protocol's conversions of script values: ToPrimitive with [[DefaultValue]],
// ToNumber, ToString, ToBoolean, ToInt32, ToUint32 and the callable test. Each conversion returns
// 0 on success, 1 when it fails (reported) and 2 when script code it ran left an exception being
// unwound.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/NumberText.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/UTF8.h"

namespace {

// NaN as the runtime stores it.
double StoredNaN() {
  // Copied as bits, since the NAN macro may carry another payload than this one.
  const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
  double number;
  std::memcpy(&number, &bits, sizeof number);
  return number;
}

// These are the kinds that ToPrimitive hands back as they are. An unset value is not among them,
// so callers that want to let it pass test for it separately.
bool IsPrimitiveKind(uint32_t kind) {
  switch (kind) {
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
    case KIND_BOOL:
    case KIND_REF:
      return true;
    default:
      return false;
  }
}

bool IsNumberHint(uint32_t hint) {
  return hint == KIND_NUMBER || hint == KIND_INT32 || hint == KIND_INT64;
}

// Skips script white space (UTF-8); returns the first other character.
const char* SkipWhiteSpace(const char* text) {
  while (*text) {
    int32_t size = 0;
    uint32_t codePoint = UTF8_DecodeAt(text, &size);
    // A size of zero or less would keep the loop on the same byte for good, so it ends the
    // skipping.
    if (size <= 0 || !Text_IsJSWhiteSpace(codePoint)) break;
    text += size;
  }
  return text;
}

// The number of a string value, as ToNumber reads it.
void TextToNumber(RValue* out, const char* text, bool wide) {
  text = SkipWhiteSpace(text);
  // Empty or blank text counts as 0, not as NaN.
  if (!*text) {
    RValue_FromReal(out, 0.0);
    return;
  }
  double number = StoredNaN();
  const char* end = text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint64_t digits = 0;
    end = text + 2;
    while (Text_IsHexDigit(*end, 16)) {
      int c = *end;
      // Setting bit 0x20 folds letters to lower case, so 'F' becomes 'f' and gives 5 + 10 = 15.
      // "0x1F" then runs 0, 1, 31.
      int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      digits = digits * 16 + static_cast<uint64_t>(digit);
      ++end;
    }
    // "0x" without digits gives NaN, and so does anything but white space after the digits, as in
    // "0x1Fz".
    if (end == text + 2 || *SkipWhiteSpace(end)) {
      RValue_FromReal(out, StoredNaN());
      return;
    }
    // Even without wide, a value past the int32 range becomes an int64: "0x7FFFFFFF" gives a real,
    // "0x80000000" the int64 2147483648. Callers must therefore not assume that the result is of
    // kind number.
    if (wide || digits > static_cast<uint64_t>(INT32_MAX)) {
      RValue_FromInt64(out, static_cast<int64_t>(digits));
    } else {
      RValue_FromReal(out, static_cast<double>(digits));
    }
    return;
  }
  static const struct {
    const char* word;
    double value;
  } kInfinities[] = {{"+Infinity", INFINITY}, {"-Infinity", -INFINITY}, {"Infinity", INFINITY}};
  bool matched = false;
  // The words are matched in exact case from the start of the text; what follows them is checked
  // below, so "Infinity " passes and "Infinityx" ends as NaN.
  for (const auto& infinity : kInfinities) {
    size_t length = std::strlen(infinity.word);
    if (std::strncmp(text, infinity.word, length) == 0) {
      number = infinity.value;
      end = text + length;
      matched = true;
      break;
    }
  }
  if (!matched) {
    char c = *text;
    // strtod would also read unsigned words such as "nan" or "inf"; testing the first character
    // turns them away.
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')) {
      char* parsedEnd = nullptr;
      number = std::strtod(text, &parsedEnd);
      end = parsedEnd == text ? nullptr : parsedEnd;
    } else {
      end = nullptr;
    }
  }
  // The whole text has to be used up: "12 " gives 12, while "12px" gives NaN although strtod read
  // the 12.
  if (end == nullptr || *SkipWhiteSpace(end)) number = StoredNaN();
  RValue_FromReal(out, number);
}

// The number as ToInt32 and ToUint32 see it: NaN, the infinities and 0 give 0, otherwise the
// number truncated toward zero modulo 2^32.
double ModuloTwoToThe32(double number) {
  if (std::isnan(number) || std::isinf(number) || number == 0.0) return 0.0;
  double wrapped = std::fmod(std::trunc(number), 4294967296.0);
  // fmod keeps the sign of its first argument, so -1 comes out as -1 and is moved up to
  // 4294967295.
  if (wrapped < 0) wrapped += 4294967296.0;
  return wrapped;
}

}  // namespace

// Fits JS_ToNumber to the yes-or-no form of the number hook. Setting out to unset first gives the
// second test something to see when the conversion wrote nothing. Failure and a script exception
// both come back as false here, so the caller can't tell them apart.
bool ValueProtocol_ToNumber(RValue* out, const RValue* value, bool wide) {
  RValue_InitUnset(out);
  return JS_ToNumber(out, value, wide) == JS_CONVERT_OK && RValue_Kind(out) != KIND_UNSET;
}

// Primitives are copied and the hint ignored; an object goes to JS_DefaultValue, which may run
// script code. On success the caller owns what out holds and has to free it. A struct value
// without an object is reported and fails like any other kind that has no primitive form.
int32_t JS_ToPrimitive(RValue* out, const RValue* value, uint32_t hintKind) {
  uint32_t kind = RValue_Kind(value);
  if (IsPrimitiveKind(kind)) {
    RValue_CopyConstruct(out, value);
    return JS_CONVERT_OK;
  }
  if (kind == KIND_STRUCT && value->obj != nullptr) return JS_DefaultValue(value->obj, out, hintKind);
  Error_Report("unhandled type for F_JS_ToPrimitive (%d)", static_cast<int>(kind));
  return JS_CONVERT_FAILED;
}

// Calls the object's valueOf and toString in an order set by the hint and takes the first result
// that is primitive. A Date prefers toString unless a number is asked for, so with the unset hint
// that == passes it turns into text while other objects try valueOf first. Both calls can have
// side effects, so the order matters to scripts.
int32_t JS_DefaultValue(KVObjectBase* object, RValue* out, uint32_t hintKind) {
  bool stringFirst = hintKind == KIND_STRING;
  if (!stringFirst && object->className != nullptr && std::strcmp(object->className, "Date") == 0) {
    stringFirst = !IsNumberHint(hintKind);
  }
  const char* order[2] = {"valueOf", "toString"};
  if (stringFirst) {
    order[0] = "toString";
    order[1] = "valueOf";
  }
  for (const char* name : order) {
    RValue method;
    RValue_InitUnset(&method);
    JS_GetValue(object, &method, name);
    uint32_t kind = RValue_Kind(&method);
    if (kind == KIND_STRUCT && method.obj != nullptr && method.obj->objectKind == OBJECT_KIND_METHOD) {
      RValue result;
      result.flags = 0;
      RValue_InitUndefined(&result);
      int32_t status;
      {
        // The inner block ends the context scope as soon as the call returns, before any value is
        // released.
        GCContextScope context(object);
        status = Method_Invoke(object, object, &result, method.obj, 0, nullptr);
      }
      // Released ahead of the status tests, so that the unwinding, success and retry paths all
      // drop the method exactly once.
      RValue_FreeIfRef(&method);
      if (status == JS_CONVERT_UNWINDING) {
        RValue_FreeIfRef(&result);
        return JS_CONVERT_UNWINDING;
      }
      // On success the reference moves from result to out by plain assignment, so result must not
      // be freed on this path. A result that isn't primitive is dropped and the next method gets
      // its turn.
      if (IsPrimitiveKind(RValue_Kind(&result))) {
        *out = result;
        return JS_CONVERT_OK;
      }
      RValue_FreeIfRef(&result);
      continue;
    }
    RValue_FreeIfRef(&method);  // before the report, which may unwind
    // A missing method or a primitive under that name is passed over quietly; other kinds are
    // reported. If the report returns, the loop still tries the next name.
    if (kind != KIND_STRUCT && kind != KIND_UNSET && !IsPrimitiveKind(kind)) {
      Error_Report("unhandled type for JS_IsCallable %d", static_cast<int>(kind));
    }
  }
  // Neither method gave a primitive. out still gets a defined value, so a caller may release it
  // like any other.
  RValue_InitUndefined(out);
  return JS_CONVERT_FAILED;
}

// Fills out according to kind. Objects are first reduced to a primitive, and since that result is
// never a struct, the recursion goes one level deep. A failure may leave out as it was, so callers
// that read it regardless must set it beforehand.
int32_t JS_ToNumber(RValue* out, const RValue* value, bool wide) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      RValue_FromReal(out, value->real);
      return JS_CONVERT_OK;
    case KIND_INT32:
    case KIND_REF:
      RValue_FromReal(out, value->i32);
      return JS_CONVERT_OK;
    case KIND_INT64:
      RValue_FromReal(out, static_cast<double>(value->i64));
      return JS_CONVERT_OK;
    case KIND_NULL:
      RValue_FromReal(out, 0.0);
      return JS_CONVERT_OK;
    case KIND_UNDEFINED:
      RValue_FromReal(out, StoredNaN());
      return JS_CONVERT_OK;
    case KIND_STRING:
      // A string value without text is read as empty and so gives 0.
      TextToNumber(out, value->str != nullptr && value->str->text ? value->str->text : "", wide);
      return JS_CONVERT_OK;
    case KIND_STRUCT: {
      if (value->obj == nullptr) {
        RValue_FromReal(out, 0.0);
        return JS_CONVERT_OK;
      }
      // An instance stands for its id, so its valueOf and toString are not called.
      if (value->obj->objectKind == OBJECT_KIND_INSTANCE) {
        RValue_FromReal(out, g_InstanceHooks.id(value->obj));
        return JS_CONVERT_OK;
      }
      RValue primitive;
      RValue_InitUnset(&primitive);
      int32_t status = JS_ToPrimitive(&primitive, value, KIND_NUMBER);
      // No release is needed here: a failed conversion leaves primitive unset or undefined. The
      // status is passed on as it is, to keep an exception apart from a plain failure.
      if (status != JS_CONVERT_OK) return status;
      status = JS_ToNumber(out, &primitive, wide);
      RValue_FreeIfRef(&primitive);
      return status;
    }
    default:
      return JS_CONVERT_FAILED;  // arrays, pointers and the rest leave out unchanged
  }
}

// Writes a string into out on every path, failures included. out is overwritten without being
// released, so it must not own anything on entry.
int32_t JS_ToString(RValue* out, const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF: {
      double number = RValue_ToReal(value);
      if (std::isnan(number)) {
        RValue_InitLiteral(out, "NaN");
      } else if (std::isinf(number)) {
        RValue_InitLiteral(out, number > 0 ? "Infinity" : "-Infinity");
      } else if (number == 0.0) {
        // Also catches -0, which therefore loses its sign in the text.
        RValue_InitLiteral(out, "0");
      } else {
        char buffer[64];
        // If the formatter gives nothing, the buffer is cut to an empty text rather than read
        // uninitialised.
        if (Number_FormatShortest(buffer, &number, 0, sizeof buffer) == nullptr) buffer[0] = '\0';
        RValue_InitString(out, buffer);
      }
      return JS_CONVERT_OK;
    }
    case KIND_STRING:
      RValue_CopyConstruct(out, value);
      return JS_CONVERT_OK;
    case KIND_UNDEFINED:
      RValue_InitLiteral(out, "undefined");
      return JS_CONVERT_OK;
    case KIND_NULL:
      RValue_InitLiteral(out, "null");
      return JS_CONVERT_OK;
    case KIND_BOOL:
      RValue_InitLiteral(out, value->real != 0.0 ? "true" : "false");
      return JS_CONVERT_OK;
    case KIND_STRUCT: {
      RValue primitive;
      RValue_InitUnset(&primitive);
      int32_t status = JS_ToPrimitive(&primitive, value, KIND_STRING);
      if (status != JS_CONVERT_OK) {
        RValue_FreeIfRef(&primitive);
        // The caller gets a usable empty string along with the failing status and must look at the
        // status to tell it from a real one.
        RValue_InitLiteral(out, "");
        return status;
      }
      // primitive is no struct by now, so this second pass ends in one of the direct cases.
      status = JS_ToString(out, &primitive);
      RValue_FreeIfRef(&primitive);
      return status;
    }
    default:
      RValue_InitLiteral(out, "[[unknown]]");
      return JS_CONVERT_OK;
  }
}

// Decides by kind alone, without running valueOf or toString. Any struct value is true, even one
// without an object, and a string is true when it has at least one character, so "0" and "false"
// both count as true.
bool JS_ToBoolean(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_REF: {
      double number = RValue_ToReal(value);
      return number != 0.0 && !std::isnan(number);
    }
    case KIND_STRUCT:
      return true;
    case KIND_STRING:
      return value->str != nullptr && value->str->text != nullptr && value->str->text[0] != '\0';
    case KIND_BOOL:
      return value->real != 0.0;
    case KIND_UNDEFINED:
    case KIND_NULL:
      return false;
    default:
      Error_Report("unhandled type (%d) for JS_ToBoolean", static_cast<int>(RValue_Kind(value)));
      return false;
  }
}

int32_t JS_ToInt32(RValue* out, const RValue* value) {
  RValue number;
  // Given a value first because JS_ToNumber may fail without writing to it.
  RValue_FromReal(&number, 0.0);
  int32_t status = JS_ToNumber(&number, value, false);
  if (status != JS_CONVERT_OK) return status;
  double wrapped = ModuloTwoToThe32(RValue_ToReal(&number));
  // Moves the upper half of the range below zero: 4294967295 becomes -1 and 2147483648 becomes
  // -2147483648, while 2147483647 stays.
  if (wrapped >= 2147483648.0) wrapped -= 4294967296.0;
  RValue_FromReal(out, wrapped);
  return JS_CONVERT_OK;
}

int32_t JS_ToUint32(RValue* out, const RValue* value) {
  RValue number;
  RValue_FromReal(&number, 0.0);
  int32_t status = JS_ToNumber(&number, value, false);
  if (status != JS_CONVERT_OK) return status;
  // RValue_ToReal is needed because a large hex text can arrive as an int64: "0x80000000" gives
  // 2147483648. out is written on success alone.
  RValue_FromReal(out, ModuloTwoToThe32(RValue_ToReal(&number)));
  return JS_CONVERT_OK;
}

// Tests the kind of object without calling it. Primitives and unset values are quietly not
// callable; other kinds are reported before the answer is false.
bool JS_IsCallable(const RValue* value) {
  uint32_t kind = RValue_Kind(value);
  if (kind == KIND_STRUCT) return value->obj != nullptr && value->obj->objectKind == OBJECT_KIND_METHOD;
  if (IsPrimitiveKind(kind) || kind == KIND_UNSET) return false;
  Error_Report("unhandled type for JS_IsCallable %d", static_cast<int>(kind));
  return false;
}

