// Helpers for the value tests: a value that releases itself, and a capture of runtime error
// reports (the report returns here, as it does while errors are silenced).
#pragma once
#include <string>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"

namespace value_test {

inline std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

inline void RecordReport(const char* text) { Reports().emplace_back(text); }

// Collects every report made while it lives.
class ErrorCapture {
 public:
  ErrorCapture() {
    Reports().clear();
    Error_SetHandler(RecordReport);
  }
  ~ErrorCapture() { Error_SetHandler(nullptr); }
  const std::vector<std::string>& All() const { return Reports(); }
  std::string Last() const { return Reports().empty() ? std::string() : Reports().back(); }
  size_t Count() const { return Reports().size(); }
  void Clear() { Reports().clear(); }
};

// An RValue that starts unset and is released when it goes out of scope.
struct Value {
  RValue v{};
  Value() {
    v.flags = 0;
    RValue_InitUnset(&v);
  }
  ~Value() { RValue_FreeIfRef(&v); }
  Value(const Value& other) : Value() { RValue_CopyConstruct(&v, &other.v); }
  Value& operator=(const Value& other) {
    RValue_Assign(&v, &other.v);
    return *this;
  }
  RValue* operator&() { return &v; }
  RValue* operator->() { return &v; }
};

inline Value Number(double n) {
  Value value;
  RValue_FromReal(&value.v, n);
  return value;
}
inline Value Bool(int b) {
  Value value;
  RValue_FromBool(&value.v, b);
  return value;
}
inline Value Int32(int32_t n) {
  Value value;
  RValue_FromInt32(&value.v, n);
  return value;
}
inline Value Int64(int64_t n) {
  Value value;
  RValue_FromInt64(&value.v, n);
  return value;
}
inline Value Ref(int32_t id) {
  Value value;
  RValue_FromInt32(&value.v, id);
  value.v.kind = KIND_REF;
  return value;
}
inline Value String(const char* text) {
  Value value;
  RValue_InitString(&value.v, text);
  return value;
}
inline Value Undefined() {
  Value value;
  RValue_InitUndefined(&value.v);
  return value;
}
inline Value Unset() { return Value(); }
inline Value Pointer(void* p) {
  Value value;
  RValue_FromPointer(&value.v, p);
  return value;
}
inline Value NewArray() {
  Value value;
  value.v.arr = Array_CreateEmpty();
  value.v.kind = KIND_ARRAY;
  return value;
}
inline Value NewStruct() {
  Value value;
  RValue_NewStruct(&value.v);
  return value;
}

inline std::string TextOf(const RValue* value) {
  const char* text = RValue_AsString(value);
  return text ? text : "";
}

}  // namespace value_test
