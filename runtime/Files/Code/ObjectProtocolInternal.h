// Helpers shared by the object protocol's source files.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"

// A struct value whose object is an accessor property (object kind 2).
bool Protocol_IsAccessorProperty(const RValue* value);
// Undefined or unset: a descriptor that stands for no property.
bool Protocol_IsAbsent(const RValue* value);
// A name made only of digits, as an element index.
bool Protocol_ParseIndex(const char* name, int64_t* index);
// Class "Array" or "Arguments".
bool Protocol_IsArrayLike(const KVObjectBase* object);
// The first hook on the object or its prototypes; the define hook defaults to the protocol's.
GetOwnPropertyHook Protocol_FirstGetOwnHook(const KVObjectBase* object);
DefineOwnPropertyHook Protocol_FirstDefineHook(const KVObjectBase* object);

// Releases a descriptor copy when it goes out of scope.
class DescriptorGuard {
 public:
  explicit DescriptorGuard(RValue* value) : value_(value) {}
  ~DescriptorGuard() { RValue_FreeIfRef(value_); }
  DescriptorGuard(const DescriptorGuard&) = delete;
  DescriptorGuard& operator=(const DescriptorGuard&) = delete;

 private:
  RValue* value_;
};
