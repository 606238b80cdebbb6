// The two shared stubs of the OS services' group and the names bound to them.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"

void Stub_ReturnZero(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                     RValue* args);
void Stub_ReturnMinusOne(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                         RValue* args);

struct VexoStubName {
  const char* name;
  int32_t argc;  // -1: any
};
extern const VexoStubName kVexoZeroStubs[];
extern const int32_t kVexoZeroStubCount;
extern const VexoStubName kVexoMinusOneStubs[];
extern const int32_t kVexoMinusOneStubCount;
