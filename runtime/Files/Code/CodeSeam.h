// What method values need from scripts, code entries, the interpreter, the object protocol and
// the function registry. Those modules fill these in (the interpreter's in VM_Exec.cpp, the code
// entries' in CompiledCodeEntry.cpp); the bodies still in ObjectLayerSeams.cpp stand in for the
// rest.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/RValueLayout.h"

struct CScript;
struct CCode;

// Code-entry flags that a method call reads.
constexpr uint32_t CODE_FLAG_USES_ARGUMENTS = 1;  // build the arguments object
constexpr uint32_t CODE_FLAG_KEEPS_LOCALS = 2;    // the locals object outlives the call

// The code entry of a script, and its flags.
CCode* Script_GetCode(CScript* script);
uint32_t CCode_GetFlags(const CCode* code);
// The locals count the interpreter asks for.
int32_t VM_LocalsCount();
// A new plain object with that many member slots and the class name "Locals".
KVObjectBase* VM_CreateLocals(int32_t slotCount);
// Runs a code entry's bytecode.
void VM_ExecCode(CCode* code, KVObjectBase* self, KVObjectBase* other, RValue* result,
                 KVObjectBase* locals, int32_t argc, RValue* args, RValue* argumentsObject);
// The interpreter's unwinding flag: a script exception is being unwound.
bool VM_IsUnwinding();

// The object protocol's default hooks and native function objects.
void JS_DefaultGetOwnProperty(KVObjectBase* object, RValue* descriptor, const char* name);
void JS_DefaultDeleteProperty(KVObjectBase* object, RValue* result, const char* name, bool strict);
int32_t JS_DefaultDefineOwnProperty(KVObjectBase* object, const char* name, RValue* descriptor,
                                    bool throwOnRefusal);
KVObjectBase* Function_CreateNative(BuiltinFunctionHandler function, int32_t argc,
                                    bool isConstructor);
void JS_CreateArguments(RValue* result, KVObjectBase* function, int32_t argc, RValue* args,
                        bool noCallee);

// The function registry: the number of built-in functions, and whether script n exists.
int32_t Function_BuiltinCount();
bool Script_Exists(int32_t index);
