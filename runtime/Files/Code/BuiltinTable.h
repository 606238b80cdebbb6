// Tables of built-in functions, registered in table order (the order fixes their ids), and the
// handler form every built-in is written in.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/RValueLayout.h"

#define KV_BUILTIN(name)                                                          \
  void name([[maybe_unused]] RValue* result, [[maybe_unused]] KVObjectBase* self, \
            [[maybe_unused]] KVObjectBase* other, [[maybe_unused]] int32_t argc,  \
            [[maybe_unused]] RValue* args)

struct BuiltinTableEntry {
  const char* name;
  BuiltinFunctionHandler handler;
  int32_t argc;  // -1: any number
};

template <size_t N>
inline void Function_RegisterTable(const BuiltinTableEntry (&entries)[N]) {
  for (const BuiltinTableEntry& entry : entries) {
    Function_Register(entry.name, entry.handler, entry.argc);
  }
}

// A module's rows, for a group that registers several modules' rows in one order of its own.
struct BuiltinRows {
  const BuiltinTableEntry* rows;
  size_t count;
};
template <size_t N>
constexpr BuiltinRows RowsOf(const BuiltinTableEntry (&entries)[N]) {
  return {entries, N};
}


// Argument i as it was passed, or an undefined value when fewer arguments were passed (a handler
// never reads past its argument array).
inline const RValue* BuiltinArg(RValue* args, int32_t argc, int32_t index) {
  static const RValue kUndefined{{0}, 0, KIND_UNDEFINED};
  return index < argc ? &args[index] : &kUndefined;
}
