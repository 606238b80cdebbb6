// Built-ins of two other application models (live tiles, app bars, sharing, the settings charm,
// search): registered so that game code calling them still runs. Each answers 0 and logs that
// the functionality is not supported here.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"

void Stub_Windows8(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                   RValue* args);
void Stub_WindowsUWP(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                     RValue* args);

struct PlatformStubName {
  const char* name;
  int32_t argc;
};
// The names in registration order, and their counts.
extern const PlatformStubName kWindows8StubNames[];
extern const int32_t kWindows8StubCount;
extern const PlatformStubName kWindowsUWPStubNames[];
extern const int32_t kWindowsUWPStubCount;

// Registers every name onto its stub, the first model's names first ("Vexo.." group).
void Stubs_RegisterPlatformNames();
