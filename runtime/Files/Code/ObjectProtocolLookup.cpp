// Property lookups along the prototype chain, accessor calls, and the put algorithm of the
// object protocol. Every `out` is overwritten; a copied-out value belongs to the caller.
#include <cmath>
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ObjectProtocolInternal.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The C form of an accessor that a native class exposes through "[[Call_Cpp_Builtin]]".
using CppAccessorFunction = void (*)(KVObjectBase* self, int32_t unused, RValue* value);

// Runs the accessor's method in `slot` (0 getter, 1 setter) with argc arguments.
int32_t CallAccessorSlot(KVObjectBase* self, RValue* result, const RValue* accessor, int32_t slot,
                         int32_t argc, RValue* args) {
  // Set first, so each early exit below hands back undefined with status 0, including an accessor
  // that lacks the requested method.
  RValue_InitUndefined(result);
  if (!Protocol_IsAccessorProperty(accessor)) return 0;
  const RValue* cell = accessor->obj->FindOwnMember(slot);
  if (cell == nullptr || Protocol_IsAbsent(cell) || cell->obj == nullptr) return 0;
  KVObjectBase* method = cell->obj;
  GCContextScope context(self);
  if (method->objectKind == OBJECT_KIND_METHOD) {
    CScriptRef* ref = static_cast<CScriptRef*>(method);
    if (ref->builtinFunction != nullptr && ref->script == nullptr) {
      Method_CallBuiltin(ref, result, self, self, argc, args);
      return 0;
    }
    // Only this path can return a nonzero status, the one Method_Invoke gives. The builtin and
    // native paths return 0.
    if (ref->script != nullptr || ref->compiledFunction != nullptr) {
      return Method_Invoke(self, self, result, method, argc, args);
    }
  }
  const RValue* native = method->FindOwnMemberByName("[[Call_Cpp_Builtin]]");
  if (native != nullptr && RValue_Kind(native) == KIND_PTR && native->ptr != nullptr) {
    // One pointer serves both directions: a getter call has argc 0 and the function gets result to
    // fill, while a setter call gets the first argument and result stays undefined.
    RValue* value = argc > 0 ? args : result;
    reinterpret_cast<CppAccessorFunction>(native->ptr)(self, 0, value);
  }
  return 0;
}

// The own property, through the hooks of the object's chain.
void OwnProperty(KVObjectBase* object, RValue* out, const char* name) {
  RValue_InitUnset(out);
  if (GetOwnPropertyHook hook = Protocol_FirstGetOwnHook(object)) hook(object, out, name);
}

// The caller must have checked that the value is an accessor, since its object is dereferenced
// here without a test.
bool HasSetter(const RValue* accessor) {
  const RValue* setter = accessor->obj->FindOwnMember(1);
  return setter != nullptr && !Protocol_IsAbsent(setter);
}

// Writes element `index` of an "Array" object's holder, growing its fixed slots as needed.
void PutArrayElement(KVObjectBase* holder, int64_t index, const RValue* value) {
  // Capacity grows by half, or to just fit the index if that is larger. From capacity 8, writing
  // index 8 gives 12, while writing index 20 gives 21.
  if (index >= holder->slotCapacity || holder->slots == nullptr) {
    int64_t capacity = static_cast<int64_t>(holder->slotCapacity) * 3 / 2;
    if (capacity < index + 1) capacity = index + 1;
    RValue* slots = static_cast<RValue*>(
        KV_REALLOC(holder->slots, sizeof(RValue) * static_cast<uint64_t>(capacity)));
    // Puts the added cells into a defined unset state before anything reads their kind. With no
    // earlier block, the whole range from 0 is initialised, whatever slotCapacity says.
    for (int64_t i = holder->slots == nullptr ? 0 : holder->slotCapacity; i < capacity; ++i) {
      slots[i].flags = 0;
      RValue_InitUnset(&slots[i]);
    }
    holder->slots = slots;
    holder->slotCapacity = static_cast<int32_t>(capacity);
  }
  // Writing past the end fills the gap with undefined. With slotCount 2, writing index 5 turns
  // unset cells 2 to 4 into undefined and makes slotCount 6.
  if (index >= holder->slotCount) {
    for (int64_t i = holder->slotCount; i < index; ++i) {
      if (RValue_Kind(&holder->slots[i]) == KIND_UNSET) RValue_InitUndefined(&holder->slots[i]);
    }
    holder->slotCount = static_cast<int32_t>(index + 1);
  }
  GCContextScope context(holder);
  RValue_Assign(&holder->slots[index], value);
  // Replaces any flags that came with the copied value, so the element's flags do not depend on
  // where the value came from.
  holder->slots[index].flags = RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;
}

}  // namespace

void JS_GetOwnProperty(KVObjectBase* object, RValue* out, const char* name) {
  OwnProperty(object, out, name);
}

void JS_GetProperty(KVObjectBase* object, RValue* out, const char* name) {
  RValue_InitUnset(out);
  for (KVObjectBase* link = object; link != nullptr; link = link->prototype) {
    GetOwnPropertyHook hook = Protocol_FirstGetOwnHook(link);
    // The hook search already covered the rest of the chain, so no later link can have one either.
    if (hook == nullptr) return;
    hook(link, out, name);
    // Only unset continues the search. A member holding undefined ends it and hides a prototype's
    // member of the same name.
    if (RValue_Kind(out) != KIND_UNSET) return;
  }
}

// Tests for unset rather than using Protocol_IsAbsent, so a property whose value is undefined
// still counts as present.
bool JS_HasProperty(KVObjectBase* object, const char* name) {
  RValue own;
  OwnProperty(object, &own, name);
  DescriptorGuard guard(&own);
  if (RValue_Kind(&own) != KIND_UNSET) return true;
  if (object->prototype == nullptr) return false;
  RValue inherited;
  JS_GetProperty(object->prototype, &inherited, name);
  DescriptorGuard inheritedGuard(&inherited);
  return RValue_Kind(&inherited) != KIND_UNSET;
}

void JS_GetValue(KVObjectBase* object, RValue* out, const char* name) {
  JS_GetProperty(object, out, name);
  if (!Protocol_IsAccessorProperty(out)) return;
  // Takes over the accessor held in out, because the getter's result overwrites out. The guard
  // releases it after the call. The getter runs on the starting object even when the accessor was
  // found on a prototype.
  RValue accessor = *out;
  DescriptorGuard guard(&accessor);
  JS_CallGetter(object, out, &accessor);
}

int32_t JS_CallGetter(KVObjectBase* self, RValue* result, const RValue* accessor) {
  return CallAccessorSlot(self, result, accessor, 0, 0, nullptr);
}

int32_t JS_CallSetter(KVObjectBase* self, const RValue* value, const RValue* accessor) {
  RValue argument;
  // The call takes a mutable argument array, so the setter gets its own copy and the caller's
  // value is untouched. The discarded result needs no initialisation here because CallAccessorSlot
  // sets it first.
  RValue_CopyConstruct(&argument, value);
  RValue discarded;
  int32_t status = CallAccessorSlot(self, &discarded, accessor, 1, 1, &argument);
  RValue_FreeIfRef(&discarded);
  RValue_FreeIfRef(&argument);
  return status;
}

bool JS_CanPut(KVObjectBase* object, const char* name) {
  RValue own;
  OwnProperty(object, &own, name);
  DescriptorGuard guard(&own);
  if (Protocol_IsAbsent(&own)) {
    if (object->prototype == nullptr) return object->IsExtensible();
    RValue inherited;
    JS_GetProperty(object->prototype, &inherited, name);
    DescriptorGuard inheritedGuard(&inherited);
    if (Protocol_IsAbsent(&inherited) || Protocol_IsAccessorProperty(&inherited)) {
      return object->IsExtensible();
    }
    // An inherited data property that is not writable also prevents creating an own property of
    // that name.
    return (inherited.flags & RVALUE_FLAG_WRITABLE) != 0;
  }
  // For an own accessor the presence of a setter decides, and the writable bit plays no part.
  if (Protocol_IsAccessorProperty(&own)) return HasSetter(&own);
  return (own.flags & RVALUE_FLAG_WRITABLE) != 0;
}

void JS_Put(KVObjectBase* object, const RValue* value, const char* name, bool throwOnRefusal) {
  // A refused write is dropped silently unless the caller asked for a report.
  if (!JS_CanPut(object, name)) {
    if (throwOnRefusal) Error_Report("NoMessage");
    return;
  }
  RValue own;
  OwnProperty(object, &own, name);
  DescriptorGuard guard(&own);
  if (Protocol_IsAbsent(&own) || Protocol_IsAccessorProperty(&own)) {
    // Searches the whole chain, so an inherited accessor takes the write: its setter runs on this
    // object and no own property is created.
    RValue found;
    JS_GetProperty(object, &found, name);
    DescriptorGuard foundGuard(&found);
    if (Protocol_IsAccessorProperty(&found)) {
      JS_CallSetter(object, value, &found);
      return;
    }
    RValue desc;
    RValue_CopyConstruct(&desc, value);
    // A property created by plain assignment starts enumerable, configurable and writable. The
    // define hook stores these flags along with the value.
    desc.flags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;
    DescriptorGuard descGuard(&desc);
    Protocol_FirstDefineHook(object)(object, name, &desc, throwOnRefusal);
    return;
  }
  int64_t index = 0;
  // Existing elements are written straight into the holder and bypass the define hook. An "Array"
  // may grow on the way, while an "Arguments" element keeps the flags it had.
  if (Protocol_IsArrayLike(object) && Protocol_ParseIndex(name, &index)) {
    KVObjectBase* holder = JS_ElementHolder(object);
    if (holder == nullptr) return;
    if (std::strcmp(object->className, "Array") == 0) {
      PutArrayElement(holder, index, value);
    } else {
      GCContextScope context(holder);
      RValue* element = holder->SlotRef(static_cast<int32_t>(index));
      uint32_t flags = element->flags;
      RValue_Assign(element, value);
      element->flags = flags;
    }
    return;
  }
  RValue desc;
  RValue_CopyConstruct(&desc, value);
  // Overwriting a property changes its value only. Passing the present flags lets the definition
  // keep enumerable, configurable and writable as they were.
  desc.flags = own.flags;
  DescriptorGuard descGuard(&desc);
  Protocol_FirstDefineHook(object)(object, name, &desc, throwOnRefusal);
}

// When this returns false, out has not been written, so the caller must not read or release it on
// that result.
bool JS_GetIndexedOrNamed(const RValue* value, const RValue* key, RValue* out) {
  if (RValue_Kind(value) != KIND_STRUCT || value->obj == nullptr) return false;
  KVObjectBase* object = value->obj;
  uint32_t keyKind = RValue_Kind(key);
  bool numericKey = keyKind == KIND_NUMBER || keyKind == KIND_INT32 || keyKind == KIND_INT64 ||
                    keyKind == KIND_BOOL || keyKind == KIND_REF;
  if (object->className != nullptr && std::strcmp(object->className, "Array") == 0 && numericKey) {
    KVObjectBase* holder = JS_ElementHolder(object);
    double number = RValue_ToReal(key);
    // Fractions truncate, so key 2.7 reads element 2. Negative keys, NaN and keys past the end
    // fail the test and give undefined, still with a true return.
    if (holder != nullptr && number >= 0 && number < holder->slotCount) {
      const RValue* element = holder->FindOwnMember(static_cast<int32_t>(number));
      if (element != nullptr) {
        RValue_CopyConstruct(out, element);
        return true;
      }
    }
    RValue_InitUndefined(out);
    return true;
  }
  // Any other key is looked up by its text among the object's own members. Hooks and prototypes
  // are not consulted, and a text key such as "1" on an "Array" comes here too.
  RValue text;
  JS_ToString(&text, key);
  DescriptorGuard textGuard(&text);
  const char* name = RValue_Kind(&text) == KIND_STRING && text.str ? text.str->text : "";
  const RValue* member = object->FindOwnMemberByName(name);
  if (member == nullptr || RValue_Kind(member) == KIND_UNSET) return false;
  RValue_CopyConstruct(out, member);
  return true;
}
