// The method and weak-reference built-ins: making method values from a context and a function,
// calling one with arguments taken from an array, asking one for its function id or bound self,
// and making and testing weak references.
#include "runtime/Files/Function/FunctionMathMethods.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/WeakRef.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

constexpr int32_t kFunctionIdNotAFunction = 1 << 24;
constexpr int32_t kTargetNoInstanceQuiet = -16;  // a context that may name no instance

CScriptRef* AsMethod(KVObjectBase* object) {
  return object != nullptr && object->objectKind == OBJECT_KIND_METHOD ? static_cast<CScriptRef*>(object)
                                                                       : nullptr;
}

CWeakRef* AsWeakRef(const RValue* value) {
  KVObjectBase* object = RValue_Kind(value) == KIND_STRUCT ? value->obj : nullptr;
  return object != nullptr && object->objectKind == OBJECT_KIND_WEAKREF ? static_cast<CWeakRef*>(object)
                                                                        : nullptr;
}

// The object a method's context names: false when it names an instance that is not there
// (reported). *bound stays null for an undefined context.
bool ResolveContext(RValue* args, KVObjectBase* self, KVObjectBase* other, KVObjectBase** bound) {
  *bound = nullptr;
  const RValue* context = &args[0];
  const uint32_t kind = RValue_Kind(context);
  if (kind == KIND_UNDEFINED) return true;
  if (kind == KIND_STRUCT) {
    *bound = context->obj;
    return true;
  }
  const int32_t target = KVGI32(args, 0);
  InstanceIterator iterator;
  iterator.Begin(target, self, other, false);
  *bound = iterator.Current();
  if (*bound == nullptr && target != kTargetNoInstanceQuiet) {
    Error_Report("Unable to find instance for id %d", target);
    return false;
  }
  return true;
}

// The script a function id names: 100000 + slot, or (below 100000, past the built-ins) the
// script whose code entry has that index.
CScript* ScriptOfId(int32_t id) {
  if (id >= FUNCTION_ID_SCRIPT_BASE) return Script_Get(id - FUNCTION_ID_SCRIPT_BASE);
  return id >= 0 ? Script_FindByCodeIndex(id) : nullptr;
}

// The script a method value runs: its bytecode script, or the script of its native function.
CScript* ScriptOfMethod(const CScriptRef* method) {
  if (method->script != nullptr) return method->script;
  if (method->compiledFunction != nullptr) return Script_FindByNativeFunction(method->compiledFunction);
  return nullptr;
}

// The script's static struct: the script's, else its code entry's, else a new one named after
// the script; kept on both so that every method value of the script shares it.
KVObjectBase* SharedStatics(CScript* script) {
  CCode* code = script->GetCode();
  KVObjectBase* statics = script->statics;
  if (statics == nullptr && code != nullptr) statics = code->statics;
  if (statics == nullptr) {
    statics = Struct_CreateStatics();
    statics->className = script->name;
  }
  script->statics = statics;
  if (code != nullptr) code->statics = statics;
  return statics;
}

void BindSelf(CScriptRef* method, KVObjectBase* bound) {
  if (bound == nullptr) return;
  RValue_FromObject(&method->boundSelf, bound);
  GC_WriteBarrier(method, bound);
}

void SetScriptMethod(RValue* result, CScript* script, KVObjectBase* bound) {
  RValue_FreeIfRef(result);
  RValue_NewScriptRef(result);
  auto* method = static_cast<CScriptRef*>(result->obj);
  method->className = "method";
  method->prototype = Method_SharedPrototype();
  method->statics = SharedStatics(script);
  GC_WriteBarrier(method, method->statics);
  if (script->IsConstructor()) method->flags |= OBJECT_FLAG_CONSTRUCTOR;
  BindSelf(method, bound);
  if (script->GetCode() != nullptr) {
    method->script = script;
  } else {
    method->compiledFunction = script->NativeFunction();
  }
}

void SetBuiltinMethod(RValue* result, int32_t id, KVObjectBase* bound) {
  const BuiltinFunctionEntry& entry = Function_Entry(id);
  auto* method = static_cast<CScriptRef*>(Function_CreateNative(entry.handler, entry.argc, false));
  Method_SetBuiltin(method, id);
  BindSelf(method, bound);
  RValue_FreeIfRef(result);
  RValue_FromObject(result, method);
}

// Pointers to counted copies of the walked elements: the called function then reads values of
// its own even when it resizes or frees the array it was given. The pointers and then the values
// share one block, on the stack for short lists.
class ElementArguments {
 public:
  ElementArguments(RefDynamicArrayOfRValue* array, int32_t start, int32_t count, int32_t step)
      : count_(count > 0 ? count : 0) {
    const uint64_t bytes = kCellBytes * static_cast<uint64_t>(count_);
    block_ = bytes <= sizeof inline_ ? inline_ : KV_ALLOC(bytes);
    pointers_ = static_cast<RValue**>(block_);
    auto* values = reinterpret_cast<RValue*>(pointers_ + count_);
    for (int32_t i = 0; i < count_; ++i) {
      RValue_CopyConstruct(&values[i], array->ElementAt(start + i * step));
      pointers_[i] = &values[i];
    }
  }
  ~ElementArguments() {
    for (int32_t i = 0; i < count_; ++i) RValue_FreeIfRef(pointers_[i]);
    if (block_ != inline_) KV_FREE(block_);
  }
  ElementArguments(const ElementArguments&) = delete;
  ElementArguments& operator=(const ElementArguments&) = delete;
  RValue** Get() { return pointers_; }

 private:
  static constexpr uint64_t kCellBytes = sizeof(RValue*) + sizeof(RValue);
  int32_t count_;
  alignas(RValue) unsigned char inline_[8 * kCellBytes];
  void* block_;
  RValue** pointers_;
};

}  // namespace

int32_t Method_GetFunctionIndex(KVObjectBase* object) {
  const CScriptRef* method = AsMethod(object);
  if (method == nullptr) return -1;
  if (method->script != nullptr || method->compiledFunction != nullptr) {
    for (int32_t slot = Script_Count() - 1; slot >= 0; --slot) {
      const CScript* script = Script_Get(slot);
      if (script == nullptr) continue;
      const bool matches = script->GetCode() != nullptr
                               ? method->script == script
                               : method->compiledFunction != nullptr &&
                                     script->NativeFunction() == method->compiledFunction;
      if (matches) return FUNCTION_ID_SCRIPT_BASE + slot;
    }
    return -1;
  }
  if (method->builtinFunction == nullptr) return -1;
  for (int32_t id = Function_BuiltinCount() - 1; id >= 0; --id) {
    if (Function_Entry(id).handler == method->builtinFunction) return id;
  }
  return -1;
}

namespace math_builtins {

KV_BUILTIN(F_Method) {
  if (argc < 2) return;
  KVObjectBase* bound;
  if (!ResolveContext(args, self, other, &bound)) return;

  CScript* script = nullptr;
  if (RValue_Kind(&args[1]) == KIND_STRUCT) {
    const CScriptRef* method = AsMethod(args[1].obj);
    script = method != nullptr ? ScriptOfMethod(method) : nullptr;
  } else {
    const int32_t id = KVGI32(args, 1);
    if (id == -1) return;
    if (Function_IsBuiltin(id & 0xFFFFFF)) {
      SetBuiltinMethod(result, id & 0xFFFFFF, bound);
      return;
    }
    if ((id & kFunctionIdNotAFunction) != 0) return;
    script = ScriptOfId(id);
  }
  if (script != nullptr) SetScriptMethod(result, script, bound);
}

// method_call(method, array, [offset], [count]): a negative offset counts from the end, a
// negative count walks backward; the walk never leaves the array.
KV_BUILTIN(F_MethodCall) {
  if (argc < 2) return;
  if (RValue_Kind(&args[1]) != KIND_ARRAY || args[1].arr == nullptr) {
    Error_Report("method_call : argument 1 must be an array");
    return;
  }
  RefDynamicArrayOfRValue* array = args[1].arr;
  const int64_t length = array->length;
  const int64_t offset = argc > 2 ? KVGI32(args, 2) : 0;
  const int64_t count = argc > 3 ? KVGI32(args, 3) : length;
  int64_t start = offset < 0 ? offset + length : offset;
  if (start > length) start = length;
  if (start < 0) start = 0;
  int64_t size;
  int32_t step = 1;
  if (count < 0) {
    step = -1;
    if (start > length - 1) start = length - 1;  // the first walked element must exist
    size = count + start < 0 ? start + 1 : -count;
  } else {
    size = count < length - start ? count : length - start;
  }
  if (size < 0) size = 0;
  ElementArguments arguments(array, static_cast<int32_t>(start), static_cast<int32_t>(size), step);
  KVC_CallMethod(self, other, result, static_cast<int32_t>(size), &args[0], arguments.Get());
}

KV_BUILTIN(F_MethodGetIndex) {
  const RValue* method = BuiltinArg(args, argc, 0);
  if (!JS_IsCallable(method)) return;
  RValue_AssignReal(result, Method_GetFunctionIndex(method->obj));
}

KV_BUILTIN(F_MethodGetSelf) {
  const RValue* value = BuiltinArg(args, argc, 0);
  if (!JS_IsCallable(value)) return;
  const auto* method = static_cast<const CScriptRef*>(value->obj);
  KVObjectBase* bound = RValue_AsObject(&method->boundSelf);
  if (bound == nullptr) return;
  if (const CInstance* instance = Instance_FromObject(bound)) {
    RValue_AssignReal(result, instance->id);
    return;
  }
  RValue_FreeIfRef(result);
  RValue_FromObject(result, bound);
}

KV_BUILTIN(F_WeakRefCreate) {
  if (argc != 1) {
    Error_Report("incorrect number of arguments to weak_ref_create");
    return;
  }
  if (RValue_Kind(&args[0]) != KIND_STRUCT || args[0].obj == nullptr) {
    Error_Report("invalid argument passed to weak_ref_create");
    return;
  }
  RValue_FreeIfRef(result);
  RValue_FromObject(result, WeakRef_Create(args[0].obj));
}

KV_BUILTIN(F_WeakRefAlive) {
  if (argc != 1) {
    Error_Report("incorrect number of arguments to weak_ref_alive");
    return;
  }
  if (const CWeakRef* ref = AsWeakRef(&args[0])) RValue_AssignBool(result, ref->target != nullptr);
}

// Undefined when the stretch holds anything but weak references, else whether any target lives.
KV_BUILTIN(F_WeakRefAnyAlive) {
  if (argc < 1 || argc > 3) {
    Error_Report("incorrect number of arguments to weak_ref_any_alive");
    return;
  }
  if (RValue_Kind(&args[0]) != KIND_ARRAY) {
    Error_Report("first argument to weak_ref_any_alive is not an array");
    return;
  }
  RefDynamicArrayOfRValue* array = args[0].arr;
  if (array == nullptr || array->elements == nullptr || array->length == 0) {
    Error_Report("array passed to weak_ref_any_alive is invalid");
    return;
  }
  const int64_t length = array->length;
  const int64_t offset = argc > 1 ? KVGI32(args, 1) : 0;
  int64_t count = argc > 2 ? KVGI32(args, 2) : length;
  const int64_t start = offset < 0 ? 0 : offset;
  if (start >= length) return;
  if (offset < 0) count += offset;
  if (count > length - start) count = length - start;
  if (count <= 0) return;
  bool anyAlive = false;
  for (int64_t i = start; i < start + count; ++i) {
    const CWeakRef* ref = AsWeakRef(array->ElementAt(static_cast<int32_t>(i)));
    if (ref == nullptr) return;
    anyAlive = anyAlive || ref->target != nullptr;
  }
  RValue_AssignBool(result, anyAlive);
}

// kvAsm is kept for scripts that call it: it reads its text and does nothing with it.
KV_BUILTIN(F_KvAsm) { KVGS(args, 0); }

}  // namespace math_builtins
