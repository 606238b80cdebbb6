/*
 * Turns a tagged script value into a plain C bool, integer, double, pointer, hash or kind name.
 * Real payloads pass through the two truncation helpers, so a double out of range never reaches a
 * bare cast. Text goes to the parsers, while the integer and real conversions first turn a struct
 * into a number value and then run again on that value. An error report may come back to its
 * caller, which is why a plain return value follows it. No state is kept between calls.
 */
#include "runtime/Files/Code/ValueConversions.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ValueParse.h"
#include "runtime/Files/Code/ValueProtocolSeam.h"
#include "runtime/Platform/Checksum.h"

// Casting a double that does not fit is undefined in C++, hence the test first. The lower bound is
// exclusive and one below INT32_MIN, because -2147483648.9 still truncates to a valid -2147483648.
// 2147483647.9 gives 2147483647, while 2147483648.0 falls through to INT32_MIN.
int32_t Real_TruncateToInt32(double number) {
  // The range test is written so that NaN fails it.
  if (number > -2147483649.0 && number < 2147483648.0) return static_cast<int32_t>(number);
  return INT32_MIN;
}

int64_t Real_TruncateToInt64(double number) {
  // The lower bound is inclusive here, as no double lies strictly between -2^63 - 1 and -2^63.
  // INT64_MAX has no exact double, so the upper test excludes 2^63 instead.
  if (number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
    return static_cast<int64_t>(number);
  }
  return INT64_MIN;
}

// A string value may have no block. The null returned for it makes the bool, integer and real
// conversions answer false or 0 without a report.
static const char* StringText(const RValue* value) {
  return value->str ? value->str->text : nullptr;
}

// A struct's number conversion (NaN when it gives none).
static RValue StructNumber(const RValue* value) {
  RValue number;
  Value_ToNumber(&number, value, false);
  return number;
}

bool RValue_ToBool(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      // The threshold is strict: 0.5 is false and 0.6 true. Negative numbers and NaN are false as
      // well.
      return value->real > 0.5;
    case KIND_STRING: {
      const char* text = StringText(value);
      if (!text) return false;
      bool flag = false;
      if (Value_ParseBool(text, &flag)) return flag;
      Error_Report("unable to convert string \"%s\" to bool", text);
      return false;
    }
    case KIND_ARRAY:
      Error_Report("bool argument is array");
      return false;
    case KIND_PTR:
    case KIND_STRUCT:
      // A struct is tested for presence here; its number conversion is not consulted.
      return value->ptr != nullptr;
    case KIND_UNDEFINED:
      return false;
    case KIND_INT32:
    case KIND_REF:
      return value->i32 > 0;
    case KIND_INT64:
      return value->i64 > 0;
    case KIND_UNSET:
      Error_Report("bool argument is unset");
      return false;
    default:
      Error_Report("bool argument incorrect type %d", static_cast<int>(RValue_Kind(value)));
      return false;
  }
}

int32_t RValue_ToInt32(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      return Real_TruncateToInt32(value->real);
    case KIND_STRING: {
      const char* text = StringText(value);
      if (!text) return 0;
      int32_t number = 0;
      if (Value_ParseInt32(text, &number)) return number;
      Error_Report("unable to convert string \"%s\" to integer", text);
      return 0;
    }
    case KIND_ARRAY:
      Error_Report("I32 argument is array");
      return 0;
    case KIND_PTR:
      return static_cast<int32_t>(value->i64);
    case KIND_UNDEFINED:
      Error_Report("I32 argument is undefined");
      return 0;
    case KIND_STRUCT: {
      RValue number = StructNumber(value);
      // The second pass applies the real rules to the converted number, so a NaN ends as
      // INT32_MIN.
      return RValue_ToInt32(&number);
    }
    case KIND_INT32:
    case KIND_REF:
      return value->i32;
    case KIND_INT64:
      // Keeps the low 32 bits, unlike the real case: int64 4294967297 gives 1, but the same amount
      // held as a real gives INT32_MIN.
      return static_cast<int32_t>(value->i64);
    case KIND_UNSET:
      Error_Report("I32 argument is unset");
      return 0;
    default:
      Error_Report("I32 argument incorrect type %d", static_cast<int>(RValue_Kind(value)));
      return 0;
  }
}

int64_t RValue_ToInt64(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      return Real_TruncateToInt64(value->real);
    case KIND_STRING: {
      const char* text = StringText(value);
      if (!text) return 0;
      int64_t number = 0;
      if (Value_ParseInt64(text, &number)) return number;
      Error_Report("unable to convert string \"%s\" to int64", text);
      return 0;
    }
    case KIND_ARRAY:
      Error_Report("INT64 argument is array");
      return 0;
    case KIND_PTR:
    case KIND_INT64:
      return value->i64;
    case KIND_UNDEFINED:
      Error_Report("I64 argument is undefined");
      return 0;
    case KIND_STRUCT: {
      RValue number = StructNumber(value);
      return RValue_ToInt64(&number);
    }
    case KIND_INT32:
    case KIND_REF:
      return value->i32;
    case KIND_UNSET:
      Error_Report("I64 argument is unset");
      return 0;
    default:
      Error_Report("I64 argument incorrect type %d", static_cast<int>(RValue_Kind(value)));
      return 0;
  }
}

double RValue_ToReal(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      return value->real;
    case KIND_STRING: {
      const char* text = StringText(value);
      if (!text) return 0.0;
      double number = 0.0;
      if (Value_ParseReal(text, &number)) return number;
      Error_Report("unable to convert string \"%s\" to number", text);
      return 0.0;
    }
    case KIND_STRUCT: {
      RValue number = StructNumber(value);
      return RValue_ToReal(&number);
    }
    case KIND_INT32:
    case KIND_REF:
      return value->i32;
    case KIND_INT64:
      // Beyond 2^53 the double can no longer hold each integer: 9007199254740993 becomes
      // 9007199254740992.
      return static_cast<double>(value->i64);
    case KIND_UNSET:
      Error_Report("REAL argument is unset");
      return 0.0;
    default:  // array, ptr, undefined and the rest
      Error_Report("REAL argument incorrect type %s", RValue_KindName(value));
      return 0.0;
  }
}

intptr_t RValue_ToPointer(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_BOOL:
      return static_cast<intptr_t>(Real_TruncateToInt64(value->real));
    case KIND_STRING: {
      const char* text = StringText(value);
      // Text is read as hexadecimal with or without a 0x prefix, so "1F" gives 31. Parsing stops
      // at the first character that does not fit, and text without hex digits gives 0 with no
      // report.
      return text ? static_cast<intptr_t>(strtoll(text, nullptr, 16)) : 0;
    }
    case KIND_ARRAY:
    case KIND_STRUCT:
    case KIND_PTR:
    case KIND_INT64:
      return static_cast<intptr_t>(value->i64);
    case KIND_UNDEFINED:
      Error_Report("PTR argument is undefined");
      return 0;
    case KIND_INT32:
    case KIND_REF:
      return value->i32;
    case KIND_UNSET:
      Error_Report("PTR argument is unset");
      return 0;
    default:
      Error_Report("PTR argument incorrect type %d", static_cast<int>(RValue_Kind(value)));
      return 0;
  }
}

// Indexed by the kind's number, so the order of the names must follow the kind constants.
static const char* const kKindNames[16] = {
    "number", "string", "array", "ptr",   "vec3", "undefined", "struct",   "int32",
    "vec4",   "vec44",  "int64", "accessor", "null", "bool",   "iterator", "ref",
};

const char* RValue_KindName(const RValue* value) {
  uint32_t kind = RValue_Kind(value);
  // Must come before the lookup, since the masked kind can lie beyond the 16 names.
  if (kind >= 16) return "unknown";
  if (kind == KIND_STRUCT && value->obj && value->obj->objectKind == OBJECT_KIND_METHOD) {
    return "method";
  }
  return kKindNames[kind];
}

uint32_t RValue_ToHash(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
      // The fraction is dropped, so 1.2 and 1.9 share the hash 1, and -1 becomes 0xFFFFFFFF.
      return static_cast<uint32_t>(Real_TruncateToInt32(value->real));
    case KIND_STRING:
      return value->str ? CRC32_String(value->str->text) : 0;
    case KIND_ARRAY:
      // The hash follows the address of the element storage, not the contents: equal arrays with
      // separate storage can differ, and moving the elements changes the hash.
      return value->arr ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value->arr->elements))
                        : 0;
    case KIND_UNDEFINED:
      // The number 1 has this hash too, so equal hashes do not prove equal values.
      return 1;
    case KIND_UNSET:
      Error_Report("HASH argument is unset");
      return static_cast<uint32_t>(value->i64);
    default:
      return static_cast<uint32_t>(value->i64);
  }
}
