/*
 * Runs callable values and keeps the prototype they share. A call enters through Method_Invoke,
 * which swaps in the bound self if there is one and then takes the first body the method has:
 * script bytecode, a builtin handler or a compiled function. Bytecode gets a locals object and an
 * argument list padded to the method's "length" member, while the other two get the arguments as
 * passed. The shared prototype and the slot id of "length" are made or looked up on first use and
 * kept in globals until the matching forget function clears them.
 */
#include "runtime/Files/Code/MethodValue.h"

#include <cstring>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueText.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

KVObjectBase* g_MethodPrototype = nullptr;
// Negative means not looked up yet, or not found at the last try.
int32_t g_LengthId = -1;

void MethodToStringHandler(RValue* result, KVObjectBase* self, KVObjectBase*, int32_t, RValue*) {
  Method_ToString(result, self);
}

// Pointers to the arguments for a compiled body; on the stack for short lists.
class ArgumentPointers {
 public:
  // Up to 16 arguments use the inline array; a 17th moves the whole list to an allocated block.
  // The pointers refer to the caller's cells, so a body that writes through them changes the
  // caller's array.
  ArgumentPointers(RValue* args, int32_t argc) {
    pointers_ = argc <= kInline ? inline_
                                : static_cast<RValue**>(KV_ALLOC(sizeof(RValue*) * static_cast<uint64_t>(argc)));
    for (int32_t i = 0; i < argc; ++i) pointers_[i] = &args[i];
  }
  ~ArgumentPointers() {
    if (pointers_ != inline_) KV_FREE(pointers_);
  }
  // A copy would hold a pointer into the other object's inline array, or free the same block
  // twice.
  ArgumentPointers(const ArgumentPointers&) = delete;
  ArgumentPointers& operator=(const ArgumentPointers&) = delete;
  RValue** Get() { return pointers_; }

 private:
  static constexpr int32_t kInline = 16;
  RValue* inline_[kInline];
  RValue** pointers_;
};

// A failed lookup leaves the id negative, so the next call searches again.
int32_t CachedLengthId(KVObjectBase* method) {
  if (g_LengthId < 0) g_LengthId = Variable_FindSlotFor(method, "length");
  return g_LengthId;
}

void InvokeBytecode(CScriptRef* method, KVObjectBase* self, KVObjectBase* other, RValue* result,
                    int32_t argc, RValue* args) {
  CCode* code = Script_GetCode(method->script);
  uint32_t codeFlags = CCode_GetFlags(code);
  KVObjectBase* locals = VM_CreateLocals(VM_LocalsCount());
  // A struct in methodContext becomes the enclosing scope of the new locals; otherwise their
  // context is left as created.
  if (RValue_Kind(&method->methodContext) == KIND_STRUCT) locals->context = method->methodContext.obj;

  int32_t length = 0;
  int32_t lengthId = CachedLengthId(method);
  // Only the method's own "length" counts, and only when stored as a real number; in other cases
  // length stays 0 and nothing is padded.
  if (const RValue* cell = lengthId >= 0 ? method->FindOwnMember(lengthId) : nullptr) {
    if (RValue_Kind(cell) == KIND_NUMBER) length = static_cast<int32_t>(cell->real);
  }
  RValue* storage = nullptr;
  int32_t count = argc;
  RValue* arguments = Method_PadArguments(args, argc, length, &storage, &count);

  // Stays unset unless the code's flags ask for an arguments object, but is passed to the VM
  // either way.
  RValue argumentsObject;
  RValue_InitUnset(&argumentsObject);
  argumentsObject.flags = 0;
  if (codeFlags & CODE_FLAG_USES_ARGUMENTS) {
    JS_CreateArguments(&argumentsObject, method, count, arguments, false);
  }
  VM_ExecCode(code, self, other, result, locals, count, arguments, &argumentsObject);

  KV_FREE(storage);
  // With either flag set the locals may outlive the call and are left to the collector. Otherwise
  // they are freed at once, after the collector has been told to forget them.
  if ((codeFlags & (CODE_FLAG_USES_ARGUMENTS | CODE_FLAG_KEEPS_LOCALS)) == 0) {
    GC_ForgetObject(locals);
    KVObjectBase::FreeAndPool(locals, false);
  }
}

}  // namespace

CScriptRef::CScriptRef(int32_t slotCount, uint32_t initialMemberKind)
    : KVObjectBase(slotCount, initialMemberKind) {
  objectKind = OBJECT_KIND_METHOD;
  RValue_InitUnset(&methodContext);
  methodContext.flags = 0;
  RValue_InitUnset(&boundSelf);
  boundSelf.flags = 0;
  // The first method ever constructed builds the prototype here, which constructs a second method
  // for "toString" before this line returns.
  prototype = Method_SharedPrototype();
  RegisterWithCollector();
}

void CScriptRef::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

// PreFree is not run here, so weak references to the method must be cleared beforehand. Methods
// have no pool, hence the delete.
void CScriptRef::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

CScriptRef* ScriptRef_Create() { return new CScriptRef(0, KIND_UNSET); }

// The prototype is stored before its "toString" function object is made, since that function
// object is itself a method value that takes this prototype.
KVObjectBase* Method_SharedPrototype() {
  // Also ends the recursion: the "toString" method's constructor comes back here and finds the
  // pointer set.
  if (g_MethodPrototype != nullptr) return g_MethodPrototype;
  KVObjectBase* prototype = Struct_Create();
  prototype->className = "[[Method]]";
  prototype->getOwnProperty = JS_DefaultGetOwnProperty;
  g_MethodPrototype = prototype;
  prototype->SetMemberObject("toString", Function_CreateNative(MethodToStringHandler, 0, false),
                             RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE);
  GC_AddToObjectContainer(prototype);
  return prototype;
}

KVObjectBase* Method_SharedPrototypeIfMade() { return g_MethodPrototype; }

void Method_ForgetSharedPrototype() { g_MethodPrototype = nullptr; }

// Returns args itself when there are enough, else a new block that the caller frees through
// *storage. With argc 1 and length 3, one value is copied, two become undefined and the count is
// 3; with argc 5 and length 2, args comes back, the count is 5 and *storage is null.
RValue* Method_PadArguments(RValue* args, int32_t argc, int32_t length, RValue** storage,
                            int32_t* paddedCount) {
  if (argc < 0) argc = 0;
  *storage = nullptr;
  *paddedCount = argc;
  if (length <= argc) return args;
  auto* padded = static_cast<RValue*>(KV_ALLOC(sizeof(RValue) * static_cast<uint64_t>(length)));
  // A bitwise copy that adds no references, so the caller's array remains the owner of what the
  // values hold.
  if (argc > 0) std::memcpy(static_cast<void*>(padded), args, sizeof(RValue) * static_cast<uint64_t>(argc));
  for (int32_t i = argc; i < length; ++i) {
    RValue_InitUndefined(&padded[i]);
    padded[i].flags = 0;
  }
  *storage = padded;
  *paddedCount = length;
  return padded;
}

void Method_ForgetCachedIds() { g_LengthId = -1; }

int32_t Method_LengthId(KVObjectBase* method) { return CachedLengthId(method); }

void Method_SetBuiltin(CScriptRef* method, int32_t id) {
  method->builtinFunction = Function_Entry(id).handler;
  method->builtinId = id;
}

void Method_CallBuiltin(CScriptRef* method, RValue* result, KVObjectBase* self, KVObjectBase* other,
                        int32_t argc, RValue* args) {
  const int32_t id = method->builtinId;
  // The id may no longer match the stored handler; the table's name is used only when both agree,
  // and the scope gets null otherwise. The stored handler is called in either case.
  const bool registered = Function_IsBuiltin(id) && Function_Entry(id).handler == method->builtinFunction;
  BuiltinCallScope call(registered ? Function_Entry(id).name : nullptr, argc);
  method->builtinFunction(result, self, other, argc, args);
}

// Returns 2 when the VM is unwinding after the call, else 0. A null object or one of another kind
// also gives 0, with result untouched.
int32_t Method_Invoke(KVObjectBase* self, KVObjectBase* other, RValue* result,
                      KVObjectBase* methodObject, int32_t argc, RValue* args) {
  if (methodObject == nullptr || methodObject->objectKind != OBJECT_KIND_METHOD) return 0;
  auto* method = static_cast<CScriptRef*>(methodObject);
  if (argc < 0) argc = 0;
  if (RValue_Kind(&method->boundSelf) == KIND_STRUCT && method->boundSelf.obj != nullptr) {
    self = method->boundSelf.obj;
  }
  if (method->script != nullptr) {
    InvokeBytecode(method, self, other, result, argc, args);
  } else if (method->builtinFunction != nullptr) {
    // The builtin and compiled paths set self as the collector's context for the length of the
    // call; the bytecode path sets none here.
    GCContextScope context(self);
    Method_CallBuiltin(method, result, self, other, argc, args);
  } else if (method->compiledFunction != nullptr) {
    GCContextScope context(self);
    ArgumentPointers pointers(args, argc);
    method->compiledFunction(self, other, result, argc, pointers.Get());
  }
  return VM_IsUnwinding() ? 2 : 0;
}

// Returns 1 when the value is not a method, so the caller can tell that from a finished call (0)
// or an unwinding one (2). Self also serves as other.
int32_t Method_CallIfCallable(KVObjectBase* self, RValue* result, const RValue* value, int32_t argc,
                              RValue* args) {
  if (RValue_Kind(value) != KIND_STRUCT || value->obj == nullptr ||
      value->obj->objectKind != OBJECT_KIND_METHOD) {
    return 1;
  }
  return Method_Invoke(self, self, result, value->obj, argc, args);
}

bool Value_IsFunction(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_STRUCT:
      return value->obj != nullptr && value->obj->objectKind == OBJECT_KIND_METHOD;
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL: {
      int64_t id = RValue_ToInt64(value);
      if (id >= 0 && id < Function_BuiltinCount()) return true;
      // Script ids start at 100000, so 100007 asks for script 7. The upper bound keeps the cast to
      // 32 bits from cutting a large number down to a valid script index.
      return id >= 100000 && id - 100000 <= INT32_MAX && Script_Exists(static_cast<int32_t>(id - 100000));
    }
    default:
      return false;
  }
}
