// Holds an object in the set of objects being converted to JSON; `Entered` is false when it
// already was there (a cycle), and the object is then written as null.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/ValueText.h"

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
