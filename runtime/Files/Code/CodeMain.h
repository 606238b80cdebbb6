// The entry points compiled game code calls: built-in functions by id, extension functions by id,
// method values, the static struct of a script, method values made from compiled functions,
// argument vectors and closures.
//
// Invariants:
// - A built-in call copies its arguments bit for bit (the caller keeps them alive for the call),
//   sets the current built-in name for the call, starts the result as undefined and allocates
//   nothing; an id that names no built-in is reported, never indexed.
// - Static structs are made once per script (or code entry) and cached; two method values of one
//   compiled script share that script's static struct.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/RValue.h"

// --- Calls -------------------------------------------------------------------------------------

void KVC_CallBuiltin(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, int32_t id,
                     RValue** args);
// Calls extension function `id` (500000 and up); a call that finds no function is reported.
void KVC_CallExtension(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, int32_t id,
                       RValue** args);
// Calls a method value, or the function whose id a number holds.
void KVC_CallMethod(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc,
                    const RValue* callee, RValue** args);
// The report for an id that names no built-in (out of line: the cold path of the call).
void KVC_ReportInvalidBuiltin(int32_t id);

// A built-in call with the arguments already contiguous (the thin layer's form).
inline void KVC_CallBuiltinArray(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc,
                                 int32_t id, RValue* args) {
  if (!Function_IsBuiltin(id)) {
    KVC_ReportInvalidBuiltin(id);
    return;
  }
  const BuiltinFunctionEntry& entry = Function_Entry(id);
  BuiltinCallScope call(entry.name, argc);
  RValue_FreeIfRef(result);
  RValue_InitUndefined(result);
  entry.handler(result, self, other, argc, args);
}

// --- Statics and method values ----------------------------------------------------------------

// The static struct of script id (100000 + n), or of code entry n when no script has that index;
// null for ids below 100000.
KVObjectBase* KVC_GetStaticObject(int32_t id);
// result becomes a method value running `function`, bound to boundSelf when it is not null.
void KVC_MakeMethod(RValue* result, CompiledScriptFunction function, KVObjectBase* boundSelf);
// A new static struct: extensible, no prototype, class "[[Method]]", a "toString" member, kept
// alive by the object container.
KVObjectBase* Struct_CreateStatics();
// Forgets the cached static structs and scripts (the script table changed or shuts down).
void KVC_ForgetCaches();

// --- Argument vectors ---------------------------------------------------------------------------

// One memory-manager block: `count` pointers, then the `count` values they address.
struct KVCArguments {
  int32_t count = 0;
  RValue** values = nullptr;
};
// max(given, declared) values: copies of the given arguments, then undefined.
void KVC_ArgumentsInit(KVCArguments* vector, int32_t given, int32_t declared, RValue** args);
void KVC_ArgumentsFree(KVCArguments* vector);

// --- Closures of compiled lambdas ---------------------------------------------------------------

struct LambdaClosure {
  int32_t count = 0;
  RValue* captures[5] = {};
};
void Lambda_Capture1(LambdaClosure* closure, RValue* a);
void Lambda_Capture2(LambdaClosure* closure, RValue* a, RValue* b);
void Lambda_Capture3(LambdaClosure* closure, RValue* a, RValue* b, RValue* c);
void Lambda_Capture5(LambdaClosure* closure, RValue* a, RValue* b, RValue* c, RValue* d, RValue* e);
// result becomes a copy of the value the first capture points to (undefined when none).
void Lambda_ReturnCapturedValue(RValue* result, const LambdaClosure* closure);
