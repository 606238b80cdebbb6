// The two shared stubs of the OS services' group and the names bound to them.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Function/PlatformStubs.h"

void Stub_ReturnZero(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                     RValue* args);
void Stub_ReturnMinusOne(RValue* result, KVObjectBase* self, KVObjectBase* other, int32_t argc,
                         RValue* args);

// Names with their argument counts (-1: any), as the other platforms' stub tables hold them.
using VexoStubName = PlatformStubName;
extern const VexoStubName kVexoZeroStubs[];
extern const int32_t kVexoZeroStubCount;
extern const VexoStubName kVexoMinusOneStubs[];
extern const int32_t kVexoMinusOneStubCount;
