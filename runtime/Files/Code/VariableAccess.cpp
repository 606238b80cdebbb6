// Variable reads and writes on one object and on the global object.
#include "runtime/Files/Code/VariableAccess.h"

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/InstanceHead.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/RollbackLock.h"

bool g_VariableNotFound = false;

namespace {

// Prototype chains are short; a longer one is a cycle and ends the walk.
constexpr int32_t kMaxPrototypeDepth = 1024;

// The own member of slot; a cell that was never written counts as absent.
RValue* FindSetMember(const KVObjectBase* object, int32_t slot) {
  RValue* cell = object->FindOwnMember(slot);
  return cell != nullptr && RValue_Kind(cell) != KIND_UNSET ? cell : nullptr;
}

// The first holder of slot along the prototype chain of object (not object itself).
RValue* FindInPrototypes(const KVObjectBase* object, int32_t slot, KVObjectBase** holder) {
  KVObjectBase* at = object->prototype;
  for (int32_t depth = 0; at != nullptr && depth < kMaxPrototypeDepth; ++depth, at = at->prototype) {
    if (RValue* cell = FindSetMember(at, slot)) {
      *holder = at;
      return cell;
    }
  }
  return nullptr;
}

// Records the object whose slot is being read for the length of the read.
class SlotOwnerScope {
 public:
  explicit SlotOwnerScope(KVObjectBase* owner) : saved_(g_VariableSlotOwner) { g_VariableSlotOwner = owner; }
  ~SlotOwnerScope() { g_VariableSlotOwner = saved_; }
  SlotOwnerScope(const SlotOwnerScope&) = delete;
  SlotOwnerScope& operator=(const SlotOwnerScope&) = delete;

 private:
  KVObjectBase* saved_;
};

// Makes the cell a new empty array held by `container`.
void MakeEmptyArray(RValue* cell, KVObjectBase* container) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  RValue_FreeIfRef(cell);
  cell->arr = array;
  cell->kind = KIND_ARRAY;
  GC_WriteBarrier(container, array);
}

// A method value for the built-in function of the global's name, when there is one.
bool ReadUnsetGlobalAsFunction(int32_t slot, RValue* out) {
  int32_t id = FUNCTION_ID_NONE;
  if (!Function_FindByName(Variable_GetName(g_GlobalObject, slot), &id) || !Function_IsBuiltin(id)) {
    return false;
  }
  RValue_FreeIfRef(out);
  RValue_NewScriptRef(out);
  Method_SetBuiltin(static_cast<CScriptRef*>(out->obj), id);
  return true;
}

// A rollback game's managed instance: no write while the session locks them, and no ref to an
// instance the rollback state does not hold. True (after the report) when the write is refused.
[[gnu::noinline]] bool ManagedWriteRefused(KVObjectBase* object, int32_t slot, const RValue* value) {
  if (!g_InstanceHooks.isManaged(object)) return false;
  const char* objectName = g_InstanceHooks.objectName(g_InstanceHooks.objectIndex(object));
  if (Rollback_CallbackDepth > 0) {
    Error_Report("Writing to variable '%s' in managed object '%s' which is read-only. %s", Variable_GetName(object, slot),
                 objectName, Rollback_StatusText);
    return true;
  }
  if (RValue_Kind(value) != KIND_REF) return false;
  KVObjectBase* target = g_InstanceHooks.findById(value->i32);
  if (target == nullptr || g_InstanceHooks.isManaged(target)) return false;
  Error_Report("Writing reference to unmanaged object '%s' to variable '%s' in managed object '%s'.",
               g_InstanceHooks.objectName(g_InstanceHooks.objectIndex(target)), Variable_GetName(object, slot), objectName);
  return true;
}

}  // namespace

bool Variable_GetOnObject(KVObjectBase* object, int32_t slot, int32_t arrayIndex, RValue* out,
                          bool writeMode, bool grow) {
  RValue_InitUnset(out);
  if (object == nullptr) return false;
  if (Variable_IsBuiltInId(slot) && object->objectKind == OBJECT_KIND_INSTANCE) {
    return Variable_GetBuiltIn(static_cast<InstanceHead*>(object), slot, arrayIndex, out);
  }
  KVObjectBase* owner = object;
  RValue* member = FindSetMember(object, slot);
  // An own member that holds no reference (so no array and no property): one whole copy, with no
  // owner to record.
  if (member != nullptr && arrayIndex == ARRAY_NO_INDEX && !RValue_IsRefKind(member->kind)) {
    RValue_CopyWhole(out, member);
    return true;
  }
  if (member == nullptr) member = FindInPrototypes(object, slot, &owner);
  if (member == nullptr) {
    if (!writeMode) return false;
    member = object->SlotRef(slot);
    MakeEmptyArray(member, object);
  }
  SlotOwnerScope slotOwner(owner);
  return RValue_ReadIndexed(out, member, object, arrayIndex, writeMode, grow);
}

namespace {

[[gnu::noinline]] void StoreThroughBarrier(KVObjectBase* object, RValue* member, int32_t arrayIndex,
                                           const RValue* value) {
  GCContextScope context(object);
  Variable_StoreSlot(member, value, object, arrayIndex);
}

// The value into the storage found for it. No reference on either side (so no property
// either): one whole copy, no barrier.
inline bool StoreInMember(KVObjectBase* object, RValue* member, int32_t arrayIndex, const RValue* value) {
  if (arrayIndex == ARRAY_NO_INDEX && !RValue_IsRefKind(member->kind) && !RValue_IsRefKind(value->kind)) {
    *member = *value;
    return true;
  }
  StoreThroughBarrier(object, member, arrayIndex, value);
  return true;
}

// An instance's write, or one into an object with prototypes (Variable_SetOnObject).
[[gnu::noinline]] bool SetOnInstanceOrInherited(KVObjectBase* object, int32_t slot, int32_t arrayIndex,
                                                const RValue* value) {
  if (object->objectKind == OBJECT_KIND_INSTANCE) {
    if (Rollback_Active && ManagedWriteRefused(object, slot, value)) return true;
    if (Variable_IsBuiltInId(slot)) {
      const BuiltinVariableEntry& entry = g_BuiltinVariables[slot];
      if (entry.setter == nullptr) {
        Error_Report("unable to set built in variable %s\n", entry.name);
        return false;
      }
      return entry.setter(static_cast<InstanceHead*>(object), arrayIndex, value);
    }
  }
  // Without prototypes an unset or absent member is written in place (one probe); with them an
  // inherited native property takes the write instead.
  RValue* member = object->prototype == nullptr ? object->SlotRef(slot) : FindSetMember(object, slot);
  if (member == nullptr) {
    KVObjectBase* holder = nullptr;
    RValue* inherited = FindInPrototypes(object, slot, &holder);
    if (inherited != nullptr && Value_IsNativeProperty(inherited)) {
      GCContextScope context(object);
      Variable_StoreSlot(inherited, value, object, arrayIndex);
      return true;
    }
    member = object->SlotRef(slot);
  }
  return StoreInMember(object, member, arrayIndex, value);
}

}  // namespace

bool Variable_SetOnObject(KVObjectBase* object, int32_t slot, int32_t arrayIndex, const RValue* value) {
  if (object == nullptr) return false;
  // A struct without prototypes (the usual write): its own storage, made when absent; the rest
  // out of line, so this takes no frame.
  if (object->objectKind != OBJECT_KIND_INSTANCE && object->prototype == nullptr) {
    return StoreInMember(object, object->SlotRef(slot), arrayIndex, value);
  }
  return SetOnInstanceOrInherited(object, slot, arrayIndex, value);
}

bool Variable_GetGlobalSlot(int32_t slot, int32_t arrayIndex, RValue* out, bool writeMode, bool grow) {
  RValue_InitUnset(out);
  KVObjectBase* global = g_GlobalObject;
  if (global == nullptr) return false;
  RValue* member = FindSetMember(global, slot);
  if (member == nullptr && !writeMode) return ReadUnsetGlobalAsFunction(slot, out);
  if (member == nullptr) member = global->SlotRef(slot);
  if (writeMode && RValue_Kind(member) != KIND_ARRAY) MakeEmptyArray(member, global);
  SlotOwnerScope slotOwner(global);
  return RValue_ReadIndexed(out, member, global, arrayIndex, writeMode, grow);
}

bool Variable_SetGlobalSlot(int32_t slot, int32_t arrayIndex, const RValue* value) {
  KVObjectBase* global = g_GlobalObject;
  if (global == nullptr) return false;
  GCContextScope context(global);
  RValue* member = global->SlotRef(slot);
  uint32_t flags = RValue_Kind(member) == KIND_UNSET
                       ? RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE
                       : member->flags;
  Variable_StoreSlot(member, value, global, arrayIndex);
  member->flags = flags;
  return true;
}
