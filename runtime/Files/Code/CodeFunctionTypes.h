// The native function forms the runtime calls.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/RValueLayout.h"

// A built-in function: fills result (undefined on entry) from a contiguous array of arguments.
using BuiltinFunctionHandler = void (*)(RValue* result, KVObjectBase* self, KVObjectBase* other,
                                        int32_t argc, RValue* args);

// A compiled script or method body: arguments come as an array of pointers; returns result.
// Native property getters and setters have this form too: the getter receives the index in argc
// (ARRAY_NO_INDEX, 0x80000000, for a plain read).
using CompiledScriptFunction = RValue* (*)(KVObjectBase* self, KVObjectBase* other, RValue* result,
                                           int32_t argc, RValue** args);
