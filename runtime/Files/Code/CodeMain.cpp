/*
 * Runs the calls compiled code makes by id or through a method value, and builds the method
 * values, static structs, argument vectors and closures. The calls take an array of argument
 * pointers: compiled functions get it unchanged, while built-ins, extension functions and other
 * methods get a contiguous copy. Method values and KVC_GetStaticObject both reach a script's
 * static struct through ScriptStatics, so they share one. Two maps remember static structs by
 * number and scripts by function; they hold plain pointers, so KVC_ForgetCaches has to drop them
 * when the script table changes.
 */
#include "runtime/Files/Code/CodeMain.h"

#include <cstring>

#include "runtime/Files/Code/CodeExtensionSeam.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/ObjectText.h"
#include "runtime/Files/Code/ScriptTable.h"
#include "runtime/Platform/HashMap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// 16 arguments still use the stack; a 17th moves the whole list to an allocated block.
constexpr int32_t kInlineArguments = 16;

// Argument copies on the stack for short lists, else in one block freed on every way out.
class ArgumentCopies {
 public:
  // The values are left unfilled: whoever creates the copies must write all `count` of them before
  // they are read.
  explicit ArgumentCopies(int32_t count)
      : values_(count <= kInlineArguments ? inline_
                                          : static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * static_cast<uint64_t>(count)))) {}
  ~ArgumentCopies() {
    if (values_ != inline_) KV_FREE(values_);
  }
  // values_ may point into the object's own inline_, so a copied object would point into the other
  // one, or free the same block twice.
  ArgumentCopies(const ArgumentCopies&) = delete;
  ArgumentCopies& operator=(const ArgumentCopies&) = delete;
  RValue* Get() { return values_; }

 private:
  RValue inline_[kInlineArguments];
  RValue* values_;
};

// Copies that hold their own references, released (to undefined) when the call is over.
class CountedArgumentCopies : public ArgumentCopies {
 public:
  // The base constructor has already provided the storage here. On the way out the order reverses:
  // the values are released first, then the base frees the block that held them.
  CountedArgumentCopies(int32_t count, RValue** args) : ArgumentCopies(count), count_(count) {
    RValue* values = Get();
    for (int32_t i = 0; i < count; ++i) RValue_CopyConstruct(&values[i], args[i]);
  }
  ~CountedArgumentCopies() {
    RValue* values = Get();
    for (int32_t i = 0; i < count_; ++i) RValue_AssignUndefined(&values[i]);
  }

 private:
  int32_t count_;
};

using StaticsCache = HashMap<KVObjectBase*, HashMapIntKey>;
using ScriptCache = HashMap<CScript*, HashMapCacheKey>;
// Keyed by the id less 100000, not by the whole id.
StaticsCache* g_StaticsById = nullptr;
ScriptCache* g_ScriptByFunction = nullptr;

void StaticsToString(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  Struct_DefaultToString(result, self);
}

// Makes the struct on first request and stores it on the script, so it is found again even after
// the caches are dropped. The class name "[[Method]]" gives way to the script's own name.
KVObjectBase* ScriptStatics(CScript* script) {
  if (script->statics == nullptr) {
    script->statics = Struct_CreateStatics();
    script->statics->className = script->name;
  }
  return script->statics;
}

CCode* FindCodeEntry(int32_t index) {
  for (CCode* code = g_CodeList; code != nullptr; code = code->next) {
    if (code->index == index) return code;
  }
  return nullptr;
}

// The first script of the table bound to each function, filled on first use: the scripts a run's
// methods are made from are found by one walk of the table, not one walk each. A script bound
// later is found by its own walk.
CScript* ScriptOfFunction(CompiledScriptFunction function) {
  const void* key = reinterpret_cast<const void*>(function);
  if (g_ScriptByFunction == nullptr) {
    g_ScriptByFunction = new ScriptCache();
    g_ScriptByFunction->Init(8);
    // Walks in table order and inserts only when the key is absent, so the lowest-numbered script
    // wins when several are bound to one function.
    for (int32_t i = 0; i < Script_Count(); ++i) {
      CScript* script = Script_Get(i);
      const CompiledScriptFunction bound = script != nullptr ? script->NativeFunction() : nullptr;
      const void* boundKey = reinterpret_cast<const void*>(bound);
      if (bound != nullptr && g_ScriptByFunction->Find(boundKey) == nullptr) g_ScriptByFunction->Insert(boundKey, script);
    }
  }
  if (ScriptCache::Cell* cell = g_ScriptByFunction->Find(key)) return cell->value;
  CScript* script = Script_FindByNativeFunction(function);
  // A function with no script is not remembered, so the next request walks the table again and can
  // find a script bound in the meantime.
  if (script != nullptr) g_ScriptByFunction->Insert(key, script);
  return script;
}

void ReportNotAMethod() { Error_Report("argument is not a method, unable to call"); }

// The call of a function id held in a value: a built-in, or a script's compiled function, run
// for the caller's self as an unbound method would be.
void CallFunctionId(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, int32_t id,
                    RValue** args) {
  if (Function_IsBuiltin(id)) {
    ArgumentCopies copies(argc);
    // Bit copies take no references; the caller's values stay the owners, so nothing is released
    // afterwards.
    for (int32_t i = 0; i < argc; ++i) copies.Get()[i] = *args[i];
    GCContextScope context(self);
    KVC_CallBuiltinArray(self, other, result, argc, id, copies.Get());
    return;
  }
  // Id 100012 asks for script 12. Ids below 100000 that are no built-in, such as -1, give a null
  // script and end in the reports below.
  CScript* script = id >= FUNCTION_ID_SCRIPT_BASE ? Script_Get(id - FUNCTION_ID_SCRIPT_BASE) : nullptr;
  CompiledScriptFunction function = script != nullptr ? script->NativeFunction() : nullptr;
  if (function == nullptr) {
    Error_Report("attempting to call invalid function with script index %d", id);
    ReportNotAMethod();
    return;
  }
  RValue_AssignUndefined(result);
  function(self, other, result, argc, args);
}

}  // namespace

void KVC_ReportInvalidBuiltin(int32_t id) { Error_Report("attempting to call invalid built-in function %d", id); }

void KVC_CallBuiltin(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, int32_t id,
                     RValue** args) {
  // A negative count is treated as an empty argument list, so neither the copies nor the handler
  // see it.
  if (argc < 0) argc = 0;
  ArgumentCopies copies(argc);
  for (int32_t i = 0; i < argc; ++i) copies.Get()[i] = *args[i];
  KVC_CallBuiltinArray(self, other, result, argc, id, copies.Get());
}

// The extension's call by id takes the whole id (500000 + n): handing it the bare number would
// find no function.
void KVC_CallExtension(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc, int32_t id,
                       RValue** args) {
  if (argc < 0) argc = 0;
  // Unlike the bit copies for built-ins, these hold references, so the arguments stay alive during
  // the call even if the caller's slots are overwritten.
  CountedArgumentCopies copies(argc, args);
  int32_t libraryIndex = -1;
  int32_t n = id - FUNCTION_ID_EXTENSION_BASE;
  // Id 500003 gives n = 3. An id below 500000 gives a negative n, which is never passed to the
  // hook; kind stays -1 and the call is reported.
  int32_t kind = g_ExtensionHooks.describe != nullptr && n >= 0 ? g_ExtensionHooks.describe(n, &libraryIndex) : -1;
  bool called = false;
  if (kind == EXTENSION_CALL_LIBRARY && g_ExtensionHooks.dllCall != nullptr) {
    g_ExtensionHooks.dllCall(self, other, libraryIndex, argc, copies.Get(), result);
    called = true;
  } else if (kind == EXTENSION_CALL_BY_ID && g_ExtensionHooks.callById != nullptr) {
    // callById may itself answer that it has no such function, which leads to the same report as
    // an unknown kind. A library call counts as made once its hook has run.
    called = g_ExtensionHooks.callById(self, other, id, argc, copies.Get(), result);
  }
  if (!called) Error_Report("extension function %d not found, unable to call", id);
}

void KVC_CallMethod(KVObjectBase* self, KVObjectBase* other, RValue* result, int32_t argc,
                    const RValue* callee, RValue** args) {
  if (argc < 0) argc = 0;
  // Numeric callees are taken as function ids and cut to 32 bits; other kinds must hold a method
  // object.
  switch (RValue_Kind(callee)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
      CallFunctionId(self, other, result, argc, RValue_ToInt32(callee), args);
      return;
    default:
      break;
  }
  KVObjectBase* object = RValue_AsObject(callee);
  if (object == nullptr || object->objectKind != OBJECT_KIND_METHOD) {
    ReportNotAMethod();
    return;
  }
  auto* method = static_cast<CScriptRef*>(object);
  RValue_AssignUndefined(result);
  if (method->compiledFunction != nullptr) {
    // The bound object wins over the caller's self; an unbound method runs for the caller. `other`
    // passes through either way.
    KVObjectBase* bound = RValue_AsObject(&method->boundSelf);
    method->compiledFunction(bound != nullptr ? bound : self, other, result, argc, args);
    return;
  }
  // Without a compiled function the method goes through Method_Invoke, which takes contiguous
  // values rather than pointers.
  CountedArgumentCopies copies(argc, args);
  Method_Invoke(self, other, result, method, argc, copies.Get());
}

KVObjectBase* KVC_GetStaticObject(int32_t id) {
  if (id < FUNCTION_ID_SCRIPT_BASE) return nullptr;
  int32_t n = id - FUNCTION_ID_SCRIPT_BASE;
  if (g_StaticsById == nullptr) {
    g_StaticsById = new StaticsCache();
    g_StaticsById->Init(8);
  }
  if (StaticsCache::Cell* cell = g_StaticsById->Find(n)) return cell->value;
  KVObjectBase* statics = nullptr;
  // Scripts come first: id 100007 means script 7, and code entry 7 is searched only when there is
  // no such script.
  if (CScript* script = Script_Get(n)) {
    statics = ScriptStatics(script);
  } else if (CCode* code = FindCodeEntry(n)) {
    statics = code->GetStatics();
  }
  // A miss is not cached, so an id that has no static struct yet can still get one later.
  if (statics != nullptr) g_StaticsById->Insert(n, statics);
  return statics;
}

void KVC_MakeMethod(RValue* result, CompiledScriptFunction function, KVObjectBase* boundSelf) {
  RValue_FreeIfRef(result);
  RValue_NewScriptRef(result);
  // result->obj is valid only after RValue_NewScriptRef has put the new method object there.
  auto* method = static_cast<CScriptRef*>(result->obj);
  if (boundSelf != nullptr) {
    RValue_FromObject(&method->boundSelf, boundSelf);
    // The barrier tells the collector that the method now refers to this object; each object
    // reference stored in the method here is followed by one.
    GC_WriteBarrier(method, boundSelf);
  }
  method->compiledFunction = function;
  // A function bound to no script still becomes a callable method, but gets no statics and no
  // constructor flag from here.
  if (CScript* script = ScriptOfFunction(function)) {
    if (script->IsConstructor()) method->flags |= OBJECT_FLAG_CONSTRUCTOR;
    method->statics = ScriptStatics(script);
    GC_WriteBarrier(method, method->statics);
  }
}

KVObjectBase* Struct_CreateStatics() {
  RValue value;
  value.flags = 0;
  KVObjectBase* statics = RValue_NewStruct(&value);
  statics->flags |= OBJECT_FLAG_EXTENSIBLE;
  statics->prototype = nullptr;
  statics->className = "[[Method]]";
  statics->SetMemberObject("toString", Function_CreateNative(StaticsToString, 0, false),
                           RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  statics->getOwnProperty = JS_DefaultGetOwnProperty;
  // The local value is no lasting owner, so the struct is put in the object container before its
  // pointer is handed out.
  GC_AddToObjectContainer(statics);
  return statics;
}

// Deletes the maps only, not the static structs they point to. The next lookup builds each map
// afresh.
void KVC_ForgetCaches() {
  delete g_StaticsById;
  g_StaticsById = nullptr;
  delete g_ScriptByFunction;
  g_ScriptByFunction = nullptr;
}

void KVC_ArgumentsInit(KVCArguments* vector, int32_t given, int32_t declared, RValue** args) {
  if (given < 0) given = 0;
  // With 1 given and 3 declared, count is 3: one copy and two undefined values. With 4 given and 2
  // declared, all 4 are kept.
  int32_t count = given > declared ? given : declared;
  vector->count = count;
  vector->values = nullptr;
  if (count <= 0) return;
  auto** pointers = static_cast<RValue**>(KVC_Alloc((sizeof(RValue*) + sizeof(RValue)) * static_cast<uint64_t>(count)));
  // The values start right after the last pointer, so one free releases both parts.
  auto* values = reinterpret_cast<RValue*>(pointers + count);
  for (int32_t i = 0; i < count; ++i) {
    if (i < given) {
      RValue_CopyConstruct(&values[i], args[i]);
    } else {
      values[i].flags = 0;
      RValue_InitUndefined(&values[i]);
    }
    pointers[i] = &values[i];
  }
  vector->values = pointers;
}

void KVC_ArgumentsFree(KVCArguments* vector) {
  // Releases what each copy refers to while the block still exists. Clearing the fields afterwards
  // makes a second call find count 0 and no values to release.
  for (int32_t i = 0; i < vector->count; ++i) RValue_AssignUndefined(vector->values[i]);
  KVC_Free(vector->values);
  vector->values = nullptr;
  vector->count = 0;
}

// The closure stores addresses, not copies: the captured slots must outlive it, and later changes
// to them show through. Captures not listed become null.
void Lambda_Capture1(LambdaClosure* closure, RValue* a) {
  *closure = LambdaClosure{1, {a}};
}
void Lambda_Capture2(LambdaClosure* closure, RValue* a, RValue* b) {
  *closure = LambdaClosure{2, {a, b}};
}
void Lambda_Capture3(LambdaClosure* closure, RValue* a, RValue* b, RValue* c) {
  *closure = LambdaClosure{3, {a, b, c}};
}
void Lambda_Capture5(LambdaClosure* closure, RValue* a, RValue* b, RValue* c, RValue* d, RValue* e) {
  *closure = LambdaClosure{5, {a, b, c, d, e}};
}

void Lambda_ReturnCapturedValue(RValue* result, const LambdaClosure* closure) {
  // Reads the slot now, not at capture time. A closure with no captures, or a null first one,
  // yields undefined.
  if (closure->count > 0 && closure->captures[0] != nullptr) {
    RValue_Assign(result, closure->captures[0]);
  } else {
    RValue_AssignUndefined(result);
  }
}
