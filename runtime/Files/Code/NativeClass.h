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

class KVObjectBase;

// A class's names and table, for the families that pick their class from a table of several.
struct NativeClassInfo {
  const char* name;
  const char* prototypeName;
  const NativeAccessorEntry* accessors;
  int32_t accessorCount;
};
template <int32_t N>
constexpr NativeClassInfo NativeClass_Info(const char* name, const char* prototypeName,
                                           const NativeAccessorEntry (&accessors)[N]) {
  return {name, prototypeName, accessors, N};
}

// A prototype holder of static storage that a native class hands to InitNativeClass. The
// prototypes live in the object container, which the end of a run drops: GC_Shutdown empties
// every registered holder, so the next run builds them afresh. Registered once, at static
// initialisation; at most 64.
void NativeClass_RegisterPrototypeHolder(KVObjectBase** holder);
void NativeClass_ForgetPrototypes();

// Registers a holder at static initialisation: `NativeClassHolder g_X;` then `&g_X.prototype`.
struct NativeClassHolder {
  NativeClassHolder() { NativeClass_RegisterPrototypeHolder(&prototype); }
  KVObjectBase* prototype = nullptr;
};
