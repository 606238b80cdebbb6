// What both JSON writers share: the scope that closes cycles, the test that leaves methods out
// and the form of 64-bit integers.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueText.h"

// Holds an object in the set of objects being converted to JSON; `Entered` is false when it
// already was there (a cycle), and the object is then written as null.
class JsonConversionScope {
 public:
  explicit JsonConversionScope(const void* object)
      : object_(object), entered_(!ValueText_IsEntered(object)) {
    if (entered_) index_ = ValueText_EnterObject(object);
  }
  ~JsonConversionScope() {
    if (entered_) ValueText_LeaveObject(object_, index_);
  }
  JsonConversionScope(const JsonConversionScope&) = delete;
  JsonConversionScope& operator=(const JsonConversionScope&) = delete;
  bool Entered() const { return entered_; }

 private:
  const void* object_;
  bool entered_;
  int32_t index_ = -1;
};

// Struct members holding methods are not written.
inline bool Json_IsMethodValue(const RValue* value) {
  return RValue_Kind(value) == KIND_STRUCT && value->obj &&
         value->obj->objectKind == OBJECT_KIND_METHOD;
}

// How a 64-bit integer is written: as an int when it fits 32 bits (less the extremes), as a
// double when one holds it exactly, else as the "@i64@" text.
enum class JsonInt64Form { kInt, kDouble, kText };
inline JsonInt64Form Json_Int64Form(int64_t number) {
  if (number >= -2147483647 && number <= 2147483646) return JsonInt64Form::kInt;
  const double asDouble = static_cast<double>(number);
  if (asDouble >= -9223372036854775808.0 && asDouble < 9223372036854775808.0 &&
      static_cast<int64_t>(asDouble) == number) {
    return JsonInt64Form::kDouble;
  }
  return JsonInt64Form::kText;
}
