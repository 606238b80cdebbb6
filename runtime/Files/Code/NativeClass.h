// Native classes: objects of other subsystems that expose getter and setter pairs to scripts
// through one shared prototype per class (KVObjectBase::InitNativeClass).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"

struct NativeAccessorEntry {
  const char* name;
  CompiledScriptFunction getter;
  CompiledScriptFunction setter;  // null for a read-only member
};
