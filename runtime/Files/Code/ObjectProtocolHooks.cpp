// The default per-object hooks of the object protocol (get-own-property, define-own-property,
// delete) and the get-own-property hook of arguments objects. A descriptor copied out of a cell
// keeps the cell's flags word: the member flags travel with the value.
#include <cstring>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ObjectProtocol.h"
#include "runtime/Files/Code/ObjectProtocolInternal.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableNameSeam.h"
#include "runtime/Platform/Console.h"

namespace {

// Only these three bits count when a descriptor is compared with the current property. Any other
// bits of the flags word are ignored in the comparison but are still stored.
constexpr uint32_t kDescriptorBits = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE |
                                     RVALUE_FLAG_WRITABLE;

// Only picks the return code and reports nothing itself: 2 when the caller asked for a throw, 0
// for a silent refusal. An accepted definition returns 1.
int32_t Refuse(bool throwOnRefusal) { return throwOnRefusal ? 2 : 0; }

// Stores a copy of desc with the given member flags into cell.
void StoreDescriptor(RValue* cell, const RValue* desc, uint32_t memberFlags) {
  RValue_Assign(cell, desc);
  // Set after the assignment, so the cell ends with exactly memberFlags whatever flags desc
  // carried.
  cell->flags = memberFlags;
}

}  // namespace

bool Protocol_IsAccessorProperty(const RValue* value) {
  return RValue_Kind(value) == KIND_STRUCT && value->obj != nullptr &&
         value->obj->objectKind == OBJECT_KIND_ACCESSOR;
}

bool Protocol_IsAbsent(const RValue* value) {
  uint32_t kind = RValue_Kind(value);
  return kind == KIND_UNSET || kind == KIND_UNDEFINED;
}

// Leaves index unwritten on failure. Leading zeros are accepted, so "007" and "7" name the same
// element.
bool Protocol_ParseIndex(const char* name, int64_t* index) {
  if (name == nullptr || *name == '\0') return false;
  int64_t value = 0;
  for (const char* c = name; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    // Tested before the multiplication, so value is at most 2147483647 when multiplied and the
    // result fits easily in 64 bits. A result may still exceed INT32_MAX: "2147483648" is
    // accepted. Callers therefore compare the index with the holder's slotCount before narrowing
    // it.
    if (value > INT32_MAX) return false;  // past every holder's length
    value = value * 10 + (*c - '0');
  }
  *index = value;
  return true;
}

bool Protocol_IsArrayLike(const KVObjectBase* object) {
  return object->className != nullptr && (std::strcmp(object->className, "Array") == 0 ||
                                          std::strcmp(object->className, "Arguments") == 0);
}

// The nearest hook wins. Callers pass it the object they started from, not the prototype on which
// it was found.
GetOwnPropertyHook Protocol_FirstGetOwnHook(const KVObjectBase* object) {
  for (; object != nullptr; object = object->prototype) {
    if (object->getOwnProperty != nullptr) return object->getOwnProperty;
  }
  return nullptr;
}

// Never returns null, so callers invoke the result without a check, unlike that of
// Protocol_FirstGetOwnHook.
DefineOwnPropertyHook Protocol_FirstDefineHook(const KVObjectBase* object) {
  for (; object != nullptr; object = object->prototype) {
    if (object->defineOwnProperty != nullptr) return object->defineOwnProperty;
  }
  return JS_DefaultDefineOwnProperty;
}

// Member 1 of an array-like object refers to a second object whose numbered members are the
// elements. JS_CreateArguments fills that slot for arguments objects.
KVObjectBase* JS_ElementHolder(KVObjectBase* object) {
  const RValue* cell = object->FindOwnMember(1);
  return cell != nullptr && RValue_Kind(cell) == KIND_STRUCT ? cell->obj : nullptr;
}

void JS_DefaultGetOwnProperty(KVObjectBase* object, RValue* descriptor, const char* name) {
  const RValue* cell = object->FindMapMember(Variable_GetSlotForName(name));
  if (cell != nullptr) {
    RValue_CopyConstruct(descriptor, cell);
  } else {
    RValue_InitUnset(descriptor);
  }
}

void JS_ArgumentsGetOwnProperty(KVObjectBase* object, RValue* descriptor, const char* name) {
  int64_t index = 0;
  KVObjectBase* holder = JS_ElementHolder(object);
  // The bound against slotCount also makes the cast to int32_t lossless. Names that are no index,
  // or lie past the end, fall through to the ordinary named lookup.
  if (holder != nullptr && Protocol_ParseIndex(name, &index) && index < holder->slotCount) {
    if (const RValue* element = holder->FindOwnMember(static_cast<int32_t>(index))) {
      RValue_CopyConstruct(descriptor, element);
      return;
    }
  }
  JS_DefaultGetOwnProperty(object, descriptor, name);
}

int32_t JS_DefaultDefineOwnProperty(KVObjectBase* object, const char* name, RValue* desc,
                                    bool throwOnRefusal) {
  GCContextScope context(object);
  RValue current;
  // Unset beforehand because the chain may have no hook at all, and the guard below must have a
  // valid value to release on every return path.
  RValue_InitUnset(&current);
  if (GetOwnPropertyHook hook = Protocol_FirstGetOwnHook(object)) hook(object, &current, name);
  DescriptorGuard guard(&current);

  // A property that exists but holds undefined takes this branch too: its old flags are not
  // consulted, and the object must be extensible.
  if (Protocol_IsAbsent(&current)) {
    if (!object->IsExtensible()) return Refuse(throwOnRefusal);
    StoreDescriptor(object->SlotRef(Variable_GetSlotForName(name)), desc, desc->flags);
    return 1;
  }
  const uint32_t descFlags = desc->flags & kDescriptorBits;
  const uint32_t currentFlags = current.flags & kDescriptorBits;
  // Nothing would change, so this succeeds even on a property that is neither configurable nor
  // writable.
  if (RValue_Kind(desc) == KIND_UNSET || (JS_SameValue(desc, &current) && descFlags == currentFlags)) {
    return 1;
  }
  const bool configurable = (currentFlags & RVALUE_FLAG_CONFIGURABLE) != 0;
  // A property that is not configurable can't be made configurable or enumerable again.
  if (!configurable) {
    if (descFlags & RVALUE_FLAG_CONFIGURABLE) return Refuse(throwOnRefusal);
    if ((descFlags & RVALUE_FLAG_ENUMERABLE) && !(currentFlags & RVALUE_FLAG_ENUMERABLE)) {
      return Refuse(throwOnRefusal);
    }
  }
  uint32_t storedFlags = desc->flags;
  const bool descAccessor = Protocol_IsAccessorProperty(desc);
  const bool currentAccessor = Protocol_IsAccessorProperty(&current);
  if (descAccessor != currentAccessor) {
    if (!configurable) return Refuse(throwOnRefusal);
    const uint32_t kept = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE;
    // Switching between data and accessor keeps the enumerable and configurable bits only where
    // both sides have them. With desc flags 7 and current flags 6, the result is 4 | (7 & 6 & 3) =
    // 6.
    storedFlags = (storedFlags & ~kept) | (storedFlags & currentFlags & kept);
  } else if (descAccessor) {
    g_DebugConsole->Output("these are both accessors i guess??\n");
  } else if (!configurable && !(currentFlags & RVALUE_FLAG_WRITABLE)) {
    // A locked data property accepts only its present value, and its writable bit can't be turned
    // back on.
    if ((descFlags & RVALUE_FLAG_WRITABLE) || !JS_SameValue(desc, &current)) {
      return Refuse(throwOnRefusal);
    }
  }
  int32_t id = Variable_FindSlotFor(object, name);
  if (id >= 0) {
    StoreDescriptor(object->SlotRef(id), desc, storedFlags);
  } else {
    object->SetMemberValue(name, desc, storedFlags);
  }
  return 1;
}

void JS_DefaultDeleteProperty(KVObjectBase* object, RValue* result, const char* name, bool strict) {
  int64_t index = 0;
  // Deleting an element neither shrinks the holder nor moves its neighbours. The element becomes
  // undefined with its flags kept, and its configurable bit is not consulted.
  if (Protocol_IsArrayLike(object) && Protocol_ParseIndex(name, &index)) {
    KVObjectBase* holder = JS_ElementHolder(object);
    RValue* element = holder != nullptr && index < holder->slotCount
                          ? holder->SlotRef(static_cast<int32_t>(index))
                          : nullptr;
    if (element == nullptr) {
      RValue_FromBool(result, 0);
      return;
    }
    uint32_t flags = element->flags;
    RValue_FreeIfRef(element);
    RValue_InitUndefined(element);
    element->flags = flags;
    RValue_FromBool(result, 1);
    return;
  }
  int32_t id = Variable_FindSlotFor(object, name);
  RValue* cell = id >= 0 ? object->FindOwnMember(id) : nullptr;
  // Deleting a property that does not exist counts as success.
  if (cell == nullptr || RValue_Kind(cell) == KIND_UNSET) {
    RValue_FromBool(result, 1);
    return;
  }
  if (!(cell->flags & RVALUE_FLAG_CONFIGURABLE)) {
    if (strict) Error_Report("Trying to delete a non-configurable variable in a strict mode script.");
    RValue_FromBool(result, 0);
    return;
  }
  // The reference is released before the cell is overwritten. The cell itself stays in place as
  // unset, which lookups treat as missing.
  RValue_FreeIfRef(cell);
  RValue_InitUnset(cell);
  RValue_FromBool(result, 1);
}
