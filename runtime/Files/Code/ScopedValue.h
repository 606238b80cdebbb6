// A value that a scope owns: it starts undefined and is released on every way out, a script
// error raised through the scope included. For results nobody reads and for temporaries.
#pragma once
#include "runtime/Files/Code/RValue.h"

class ScopedValue {
 public:
  ScopedValue() {
    value_.flags = 0;
    RValue_InitUndefined(&value_);
  }
  ~ScopedValue() { RValue_FreeIfRef(&value_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;
  RValue* Get() { return &value_; }

 private:
  RValue value_;
};
