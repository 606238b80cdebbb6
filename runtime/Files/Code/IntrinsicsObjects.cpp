// The intrinsics that make objects: `new` on script and native constructors, struct and array
// literals, accessor properties, `instanceof`, and the static chain of child constructors.
#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeMain.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/IntrinsicsInternal.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ScriptTable.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Length of the prefix that script names carry and global variable names lack.
constexpr size_t kScriptPrefixLength = 11;  // "ksl_Script_"

// The constructor a script id names: the global variable of the script's name, made from the
// script when the global object lacks it. Null when the id names no script.
KVObjectBase* ConstructorOfScript(int32_t id) {
  // Script ids start at 100000, so id 100003 is slot 3. Script_Exists takes the full id while
  // Script_Get takes the slot; the two must not be mixed up.
  int32_t slot = id - FUNCTION_ID_SCRIPT_BASE;
  CScript* script = Script_Exists(id) ? Script_Get(slot) : nullptr;
  if (script == nullptr || script->name == nullptr) return nullptr;
  // "ksl_Script_add_gold" has 19 characters, so the global is looked up as "add_gold"; a name of
  // 11 characters or fewer is used whole.
  const char* name = std::strlen(script->name) > kScriptPrefixLength ? script->name + kScriptPrefixLength
                                                                     : script->name;
  if (g_GlobalObject != nullptr) {
    const RValue* global = g_GlobalObject->FindOwnMemberByName(name);
    if (global != nullptr && RValue_Kind(global) == KIND_STRUCT) return global->obj;
  }
  KVObjectBase* method = Intrinsics_MethodOfFunction(id);
  // Storing the new method value in the global object lets the next `new` by the same id find it
  // above, so both share one constructor and its statics.
  if (method != nullptr && g_GlobalObject != nullptr) g_GlobalObject->SetMemberObject(name, method, 0);
  return method;
}

// The pointer form of an argument list; freed however the call ends.
class ArgumentPointers {
 public:
  // Up to 16 arguments use the inline table and need no allocation; a 17th moves the whole table
  // to the heap. The pointers refer to the caller's `args`, which must outlive this object.
  ArgumentPointers(int32_t argc, RValue* args) {
    if (argc > kInline) pointers_ = static_cast<RValue**>(KV_ALLOC(sizeof(RValue*) * static_cast<uint64_t>(argc)));
    for (int32_t i = 0; i < argc; ++i) pointers_[i] = &args[i];
  }
  ~ArgumentPointers() {
    if (pointers_ != inline_) KV_FREE(pointers_);
  }
  // A copy would carry a pointer into the other object's inline table, or free the same heap block
  // twice.
  ArgumentPointers(const ArgumentPointers&) = delete;
  ArgumentPointers& operator=(const ArgumentPointers&) = delete;
  RValue** Get() { return pointers_; }

 private:
  static constexpr int32_t kInline = 16;
  RValue* inline_[kInline];
  RValue** pointers_ = inline_;
};

// Calls a method with the new object as self, discarding the result.
void CallConstructor(KVObjectBase* object, KVObjectBase* caller, KVObjectBase* method, int32_t argc,
                     RValue* args) {
  RValue callee;
  callee.flags = 0;
  RValue_FromObject(&callee, method);
  ArgumentPointers pointers(argc, args);
  RValue discarded;
  discarded.flags = 0;
  RValue_InitUndefined(&discarded);
  struct Release {
    RValue* value;
    ~Release() { RValue_FreeIfRef(value); }
  } release{&discarded};  // the call may unwind with a script exception
  KVC_CallMethod(object, caller, &discarded, argc, &callee, pointers.Get());
}

}  // namespace

// args[0] names the constructor, as a method value or a script id, and the rest are its arguments.
// The result receives the new object before the constructor is looked up, so an error path that
// returns leaves the bare object there.
KV_INTRINSIC(F_NewKSLObject) {
  JS_NewObject(result);
  KVObjectBase* object = result->obj;
  KVObjectBase* constructor = nullptr;
  if (argc > 0 && RValue_Kind(&args[0]) == KIND_STRUCT) {
    constructor = args[0].obj;
  } else if (argc > 0 && RValue_Kind(&args[0]) == KIND_UNSET) {
    JS_ThrowReferenceError("Trying to find a constructor which does not exist");
    return;
  } else if (argc > 0) {
    int32_t id = RValue_ToInt32(&args[0]);
    // An id below the script base names a built-in; the constructor then stays null and the check
    // below reports it.
    if (id >= FUNCTION_ID_SCRIPT_BASE) constructor = ConstructorOfScript(id);
  }
  if (constructor == nullptr || constructor->objectKind != OBJECT_KIND_METHOD) {
    Error_Report("Trying to construct something that isn't a function");
    return;
  }
  CScriptRef* method = static_cast<CScriptRef*>(constructor);
  // The prototype must be in place before the constructor runs: a child constructor's F_CopyStatic
  // reaches its own statics through self->prototype.
  object->prototype = method->statics;
  GC_WriteBarrier(object, method->statics);
  GCContextScope context(object);
  method->boundSelf.obj = object;  // the payload only: the kind stays as it was
  if (method->script != nullptr && method->script->name != nullptr) {
    object->className = method->script->name;
    if (object->prototype != nullptr) object->prototype->className = method->script->name;
  }
  if ((method->flags & OBJECT_FLAG_CONSTRUCTOR) == 0) {
    Error_Report("target function for 'new' must be a constructor");
  }
  // argc is at least 1 here, since the constructor came from args[0]. With argc 3 the constructor
  // gets two arguments, starting at args[1].
  CallConstructor(object, self, method, argc - 1, args + 1);
}

KV_INTRINSIC(F_NewKSLArray) {
  result->arr = Array_CreateEmpty();  // made with the one count the result holds
  result->kind = KIND_ARRAY;
  // The elements are written under owner token 0 instead of the calling function's token. The
  // destructor puts the caller's token back even when a write unwinds.
  struct OwnerScope {
    uintptr_t saved;
    OwnerScope() {
      KVC_SaveArrayOwner(&saved);
      g_CurrentArrayOwner = 0;
    }
    ~OwnerScope() { KVC_RestoreArrayOwner(&saved); }
  } ownerScope;
  GCContextScope context(self);
  // Filling from the last element makes the first write the highest index: for three values, index
  // 2 comes first and the array reaches its full length at once. With no arguments it stays empty.
  for (int32_t i = argc - 1; i >= 0; --i) {
    RValue* element = Array_WriteElement(result, i);
    if (element != nullptr) RValue_Assign(element, &args[i]);
  }
}

// Serves native constructors: the work is done by the method's `construct` hook, which receives
// only the result cell. No error path here writes to the result.
KV_INTRINSIC(F_New) {
  if (argc > 0 && RValue_Kind(&args[0]) == KIND_STRUCT) {
    KVObjectBase* object = args[0].obj;
    if (object != nullptr && object->objectKind == OBJECT_KIND_METHOD) {
      CScriptRef* method = static_cast<CScriptRef*>(object);
      if (method->construct == nullptr) {
        Error_Report("Trying to construct something that does not have a constructor");
        return;
      }
      GCContextScope context(method);
      method->construct(result);
      return;
    }
    Error_Report("Trying to construct something that isn't a function");
    return;
  }
  if (argc > 0 && RValue_Kind(&args[0]) == KIND_UNSET) {
    JS_ThrowReferenceError("Trying to find a constructor which does not exist");
    return;
  }
  Error_Report("Trying to construct something which isn't an object");
}

// The operands arrive as (constructor, value). The result is set to false first, so every early
// return answers false, and the left side is checked before the right.
KV_INTRINSIC(F_InstanceOf) {
  RValue_FromBool(result, 0);
  const RValue* constructor = argc > 0 ? &args[0] : nullptr;
  const RValue* value = argc > 1 ? &args[1] : nullptr;
  if (value == nullptr || RValue_Kind(value) == KIND_UNSET) {
    JS_ThrowReferenceError("lhs of instanceof does not exist");
    return;
  }
  if (constructor == nullptr || RValue_Kind(constructor) == KIND_UNSET) {
    JS_ThrowReferenceError("rhs of instanceof does not exist");
    return;
  }
  if (RValue_Kind(constructor) != KIND_STRUCT) {
    Error_Report("Trying to look for instances of something which isn't an object");
    return;
  }
  KVObjectBase* object = constructor->obj;
  if (object == nullptr) return;
  if (object->objectKind != OBJECT_KIND_METHOD) {
    Error_Report("Trying to find instances of something which isn't a function (2)");
    return;
  }
  CScriptRef* method = static_cast<CScriptRef*>(object);
  if (method->hasInstance == nullptr) {
    Error_Report("Trying to find instances of something which isn't a function (1)");
    return;
  }
  // The hook gives three answers: 1 is an instance, 2 means the left side is no object, and
  // anything else leaves the result false.
  int32_t answer = method->hasInstance(method, value);
  if (answer == 2) {
    Error_Report("Left-hand side of instanceof is not an object");
  } else if (answer == 1) {
    RValue_FromBool(result, 1);
  }
}

KV_INTRINSIC(F_NewObject) {
  JS_NewObject(result);
  KVObjectBase* object = result->obj;
  GCContextScope context(object);
  // Arguments are name and value pairs. The bound i + 1 < argc skips an unpaired last one: of five
  // arguments, the fifth is ignored.
  for (int32_t i = 0; i + 1 < argc; i += 2) {
    const char* name = RValue_AsString(&args[i]);
    if (name == nullptr) continue;
    RValue* cell = object->SlotRefByName(name);
    RValue_Assign(cell, &args[i + 1]);
    // Set after the assignment and as a whole, so no flag from the copied value remains on the
    // member.
    cell->flags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;
  }
}

KV_INTRINSIC(F_NewProperty) {
  KVObjectBase* accessor = KVObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_ACCESSOR, false);
  RValue_FromObject(result, accessor);
  struct Part {
    int32_t slot;
    int32_t argument;
  };
  const Part parts[] = {{0, 1}, {1, 0}};  // the getter comes second, the setter first
  for (const Part& part : parts) {
    // An argument that is missing or no object leaves its slot untouched, so (undefined, getter)
    // fills only slot 0.
    if (part.argument >= argc || RValue_Kind(&args[part.argument]) != KIND_STRUCT) continue;
    KVObjectBase* function = args[part.argument].obj;
    RValue* cell = accessor->SlotRef(part.slot);
    cell->obj = function;
    cell->kind = KIND_ACCESSOR;
    GC_WriteBarrier(accessor, function);
  }
}

// Links the statics of the constructor being run to those of the parent script, so the chain runs
// from the object to the child's statics to the parent's. It relies on the prototype
// F_NewKSLObject set, and the link lies on the shared statics, not on the one object.
KV_INTRINSIC(F_CopyStatic) {
  if (argc < 1 || self == nullptr || self->prototype == nullptr) return;
  int32_t id = RValue_ToInt32(&args[0]);
  // Both forms of a script number are accepted: 3 and 100003 each name slot 3.
  if (id < FUNCTION_ID_SCRIPT_BASE) id += FUNCTION_ID_SCRIPT_BASE;
  CScript* script = Script_Exists(id) ? Script_Get(id - FUNCTION_ID_SCRIPT_BASE) : nullptr;
  if (script == nullptr || script->statics == nullptr) return;
  self->prototype->prototype = script->statics;
  GC_WriteBarrier(self->prototype, script->statics);
}
