// CScriptRef: the method value that a struct value (kind 6) holds when it refers to a function:
// a bytecode script, a built-in handler or a compiled function, optionally bound to an object.
// Every method value has the shared method prototype (class "[[Method]]", kept alive by the
// object container) and is registered with the collector when constructed.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/CodeFunctionTypes.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValueLayout.h"

struct CScript;

// `instanceof` on a native constructor: 1 true, 0 false, 2 no prototype object to test against.
using HasInstanceHook = int32_t (*)(KVObjectBase* function, const RValue* value);
// `new` on a native constructor: fills result with the new object.
using ConstructHook = void (*)(RValue* result);

class CScriptRef : public KVObjectBase {
 public:
  CScriptRef(int32_t slotCount, uint32_t initialMemberKind);

  void Free(bool keepSmallMap) override;
  void ThreadFree(bool keepSmallMap, GCDeferList* deferList) override;

  CScript* script = nullptr;  // bytecode function; null for native and compiled ones
  BuiltinFunctionHandler builtinFunction = nullptr;
  int32_t builtinId = -1;  // the registry id of builtinFunction; -1 for a native of no entry
  CompiledScriptFunction compiledFunction = nullptr;
  RValue methodContext;  // a struct value: the enclosing scope of each bytecode call's locals
  RValue boundSelf;      // a struct value when the method is bound, else unset
  KVObjectBase* statics = nullptr;
  HasInstanceHook hasInstance = nullptr;
  ConstructHook construct = nullptr;
  uintptr_t reserved = 0;
};

// A new empty, unbound method value.
CScriptRef* ScriptRef_Create();
// The prototype every method value shares, made on first use.
KVObjectBase* Method_SharedPrototype();
// The prototype when it has been made, else null; makes nothing.
KVObjectBase* Method_SharedPrototypeIfMade();
// Drops the pointer at shutdown, once the collector may free the prototype with the container.
void Method_ForgetSharedPrototype();

// The method runs registered built-in `id` (which must be one).
void Method_SetBuiltin(CScriptRef* method, int32_t id);
// Calls the method's native function as a built-in call: argument readers see its own name (when
// it is a registered built-in) and exactly argc arguments.
void Method_CallBuiltin(CScriptRef* method, RValue* result, KVObjectBase* self, KVObjectBase* other,
                        int32_t argc, RValue* args);

// Calls a method value: a bound method runs with its bound object as self. Returns 0, or 2 when
// a script exception is being unwound afterwards.
int32_t Method_Invoke(KVObjectBase* self, KVObjectBase* other, RValue* result,
                      KVObjectBase* method, int32_t argc, RValue* args);
// Calls value with self as self and other when it is a method value; otherwise calls nothing
// and returns 1.
int32_t Method_CallIfCallable(KVObjectBase* self, RValue* result, const RValue* value, int32_t argc,
                              RValue* args);
// True for a method value, and for a number naming a built-in function or an existing script.
bool Value_IsFunction(const RValue* value);

// The arguments a bytecode body sees when it declares `length` of them and gets argc: the given
// values followed by undefined ones. Returns args itself when nothing is missing, else storage
// (a memory-manager block of `length` values the caller frees with KV_FREE).
RValue* Method_PadArguments(RValue* args, int32_t argc, int32_t length, RValue** storage,
                            int32_t* paddedCount);
// The slot id of "length", looked up once.
int32_t Method_LengthId(KVObjectBase* method);
// Forgets cached slot ids (at shutdown, when the name tables go).
void Method_ForgetCachedIds();
