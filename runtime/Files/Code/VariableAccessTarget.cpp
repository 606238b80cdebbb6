// Variable reads and writes by target value and by target number, with their messages.
#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VariableAccess.h"

namespace {

// Object indexes and instance ids share one number line, split at INSTANCE_ID_BASE; negative
// numbers are the special targets.
bool IsObjectIndex(int32_t target) { return target >= 0 && target < INSTANCE_ID_BASE; }

// Must run before a read whose failure will be reported: the report chooses its message from these
// two marks, and one left from an earlier access would give the wrong reason.
void BeginAccess() {
  ArrayBoundsError_Clear();
  g_VariableNotFound = false;
}

const char* ObjectNameOrNull(int32_t objectIndex) {
  return g_InstanceHooks.objectExists(objectIndex) ? g_InstanceHooks.objectName(objectIndex) : "(null)";
}

// The first alive instance the walk of `target` yields; with `skipActivations` the walk ends
// before the queued activations.
KVObjectBase* FirstAlive(int32_t target, bool skipActivations) {
  // The callback returns false at once, so the walk stops at its first instance. When that one is
  // a queued activation and those are skipped, the result is null.
  KVObjectBase* first = nullptr;
  Instances_WalkAlive(target, [&](KVObjectBase* instance, InstanceWalkPart part) {
    if (!skipActivations || part != InstanceWalkPart::QueuedActivation) first = instance;
    return false;
  });
  return first;
}

// The first alive instance of an object, as FirstAlive finds it: the walk starts at the head of the
// object's list, so a head that is alive is the answer without the walk (read by object number
// hundreds of times a frame); any other head leaves it to the walk.
KVObjectBase* FirstAliveOfObject(int32_t objectIndex) {
  KVObjectBase* head = g_InstanceHooks.first(objectIndex, nullptr, nullptr);
  if (head != nullptr && g_InstanceHooks.isAlive(head)) return head;
  return FirstAlive(objectIndex, false);
}

// Calls write(instance) for every alive instance the walk of `target` yields; the count.
template <typename Write>
int32_t ForEachAlive(int32_t target, bool skipActivations, Write write) {
  int32_t count = 0;
  Instances_WalkAlive(target, [&](KVObjectBase* instance, InstanceWalkPart part) {
    // Returning false stops the whole walk, not just this instance, and the instance is not
    // counted.
    if (skipActivations && part == InstanceWalkPart::QueuedActivation) return false;
    write(instance);
    ++count;
    return true;
  });
  return count;
}

// A reference to an instance (a reference below 100000 names an object, as a number does).
bool IsInstanceReference(const RValue* target) {
  // The kind is tested first, so a plain number of 100000 or more is not a reference here and
  // takes the target number path.
  return RValue_Kind(target) == KIND_REF && RValue_ToInt32(target) >= INSTANCE_ID_BASE;
}

// The live instance a reference value names, or null (not-found flag set).
KVObjectBase* ReferencedInstance(const RValue* target) {
  KVObjectBase* instance = g_InstanceHooks.findById(RValue_ToInt32(target));
  if (instance == nullptr || g_InstanceHooks.isGone(instance)) {
    g_VariableNotFound = true;
    return nullptr;
  }
  return instance;
}

// The first failure message that applies, with `lastMessage` when neither the bounds error nor
// the not-found flag explains it.
void ReportReadFailure(int32_t target, int32_t slot, int32_t arrayIndex) {
  // A bounds error wins over the not-found mark because it is the more exact reason. Reading index
  // 12 of a length 3 array in slot 7 of the global object reports "Variable Index [12] out of
  // range [3] - -5.7(7,12)".
  if (g_ArrayBoundsError.set) {
    Error_Report("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", g_ArrayBoundsError.index,
                 g_ArrayBoundsError.length, target, slot, slot, arrayIndex);
  } else if (g_VariableNotFound) {
    Error_Report("Unable to find any instance for object index '%d' name '%s'", target,
                 g_InstanceHooks.objectName(target));
  } else {
    Error_Report("Variable Get %d (%d, %d)", target, slot, arrayIndex);
  }
}

// A struct has no target number, so -1 is printed in its place, and the object is shown as a null
// pointer whatever was read.
void ReportObjectReadFailure(int32_t slot, int32_t arrayIndex) {
  if (g_ArrayBoundsError.set) {
    Error_Report("Variable Index [%d] out of range [%d] - %d.%d(%d,%d)", g_ArrayBoundsError.index,
                 g_ArrayBoundsError.length, -1, slot, slot, arrayIndex);
  } else {
    Error_Report("Unable to get variable %s from object %p\n", Variable_GetName(nullptr, slot),
                 static_cast<void*>(nullptr));
  }
}

void ReportNoInstance(int32_t target) {
  Error_Report("Unable to find any instance for object index '%d'", target);
}

// The quiet read by target number (no report).
bool ReadByTargetId(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out, bool writeMode,
                    bool grow) {
  // Self and other have no case and end in the final false. For TARGET_ALL a stopped room and an
  // empty walk both give false without the not-found mark, so the caller's report falls through to
  // the general "Variable Get" message.
  switch (target) {
    case TARGET_ALL: {
      KVObjectBase* first = g_InstanceHooks.roomRunning() ? FirstAlive(TARGET_ALL, false) : nullptr;
      return first != nullptr && Variable_GetOnObject(first, slot, arrayIndex, out, writeMode, grow);
    }
    case TARGET_NOONE:
      // Reading from noone succeeds with undefined, so it is not reported.
      RValue_InitUndefined(out);
      return true;
    case TARGET_GLOBAL:
      return Variable_GetOnObject(g_GlobalObject, slot, arrayIndex, out, writeMode, grow);
    default:
      break;
  }
  if (target >= INSTANCE_ID_BASE) {
    KVObjectBase* instance = g_InstanceHooks.findById(target);
    // A missing or gone instance counts as success, and out is not written. The caller has to give
    // out a valid value beforehand.
    if (instance == nullptr || g_InstanceHooks.isGone(instance)) return true;
    return Variable_GetOnObject(instance, slot, arrayIndex, out, writeMode, grow);
  }
  if (IsObjectIndex(target)) return Variable_GetOnObjectIndex(target, slot, arrayIndex, out, writeMode, grow);
  return false;
}

// The quiet store of a user variable into one object, on the context stack.
void StoreQuietly(KVObjectBase* object, int32_t slot, int32_t arrayIndex, const RValue* value) {
  GCContextScope context(object);
  // Goes straight to the member, creating it if absent. The built-in setters, the managed-object
  // check and inherited properties that Variable_SetOnObject handles are all bypassed, so slot
  // must be a user variable.
  Variable_StoreSlot(object->SlotRef(slot), value, object, arrayIndex);
}

// A write through a reference to an instance: the instance's full write path, or a report.
bool WriteReferencedInstance(const RValue* target, int32_t slot, int32_t arrayIndex, const RValue* value) {
  // The reference was checked by ReferencedInstance, so a null here means either no such id or an
  // instance already gone; both give the same message.
  if (KVObjectBase* instance = ReferencedInstance(target)) {
    return Variable_SetOnObject(instance, slot, arrayIndex, value);
  }
  Error_Report("Unable to find any instance for object index '%d'", RValue_ToInt32(target));
  return false;
}

// A write to the object a struct value holds; a value that holds none is reported.
bool WriteStructTarget(const RValue* target, int32_t slot, int32_t arrayIndex, const RValue* value) {
  // Checked here because Variable_SetOnObject would return false for null without any message.
  if (target->obj == nullptr) {
    Error_Report("Unable to set variable %s on object %p\n", Variable_GetName(nullptr, slot),
                 static_cast<void*>(nullptr));
    return false;
  }
  return Variable_SetOnObject(target->obj, slot, arrayIndex, value);
}

}  // namespace

// --- By target number ------------------------------------------------------------------------------

bool Variable_GetOnTargetId(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out,
                            bool writeMode, bool grow) {
  BeginAccess();
  bool read = ReadByTargetId(target, slot, arrayIndex, out, writeMode, grow);
  if (!read) ReportReadFailure(target, slot, arrayIndex);
  return read;
}

bool Variable_GetOnObjectIndex(int32_t objectIndex, int32_t slot, int32_t arrayIndex, RValue* out,
                               bool writeMode, bool grow) {
  KVObjectBase* instance = FirstAliveOfObject(objectIndex);
  // As in ReadByTargetId, out keeps its earlier content in this case.
  if (instance == nullptr) return true;
  return Variable_GetOnObject(instance, slot, arrayIndex, out, writeMode, grow);
}

// Narrows the target to one instance and reads it without write mode. Global, noone, self and
// other match no branch and end as not found. The marks are not cleared here;
// Variable_GetOnTargetIdChecked does that first and turns a false into a report.
bool Variable_GetOnInstanceTarget(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out) {
  KVObjectBase* instance = nullptr;
  if (target == TARGET_ALL) {
    instance = g_InstanceHooks.roomRunning() ? FirstAlive(TARGET_ALL, false) : nullptr;
    // Returns before the not-found mark is set, so an empty TARGET_ALL read is reported with the
    // general message.
    return instance != nullptr && Variable_GetOnObject(instance, slot, arrayIndex, out, false, false);
  }
  if (IsObjectIndex(target)) {
    instance = FirstAliveOfObject(target);
  } else if (target >= INSTANCE_ID_BASE) {
    instance = g_InstanceHooks.findById(target);
    if (instance != nullptr && g_InstanceHooks.isGone(instance)) instance = nullptr;
  }
  if (instance == nullptr) {
    g_VariableNotFound = true;
    return false;
  }
  return Variable_GetOnObject(instance, slot, arrayIndex, out, false, false);
}

bool Variable_GetOnTargetIdChecked(int32_t target, int32_t slot, int32_t arrayIndex, RValue* out) {
  BeginAccess();
  bool read = Variable_GetOnInstanceTarget(target, slot, arrayIndex, out);
  if (!read) ReportReadFailure(target, slot, arrayIndex);
  return read;
}

// The result says whether the number is a kind of target handled here, not whether anything was
// stored: object index 5 without instances gives true, while -4 gives false.
bool Variable_SetOnTargetId(int32_t target, int32_t slot, int32_t arrayIndex, const RValue* value) {
  if (target == TARGET_ALL || IsObjectIndex(target)) {
    if (target == TARGET_ALL && !g_InstanceHooks.roomRunning()) return true;
    // Queued activations are left out here, whereas Variable_SetOnTargetIdChecked passes false and
    // writes to them too.
    ForEachAlive(target, true, [&](KVObjectBase* instance) { StoreQuietly(instance, slot, arrayIndex, value); });
    return true;
  }
  if (target == TARGET_GLOBAL) {
    if (g_GlobalObject == nullptr) return false;
    StoreQuietly(g_GlobalObject, slot, arrayIndex, value);
    return true;
  }
  if (target >= INSTANCE_ID_BASE) {
    KVObjectBase* instance = g_InstanceHooks.findById(target);
    // A missing or gone instance is passed over in silence and the call still returns true.
    if (instance != nullptr && !g_InstanceHooks.isGone(instance)) StoreQuietly(instance, slot, arrayIndex, value);
    return true;
  }
  return false;
}

bool Variable_SetOnTargetIdChecked(int32_t target, int32_t slot, int32_t arrayIndex, const RValue* value) {
  // Each write overwrites this, so with three instances only the third one's result is returned;
  // it stays false when nothing was written.
  bool written = false;
  auto write = [&](KVObjectBase* instance) { written = Variable_SetOnObject(instance, slot, arrayIndex, value); };
  if (target == TARGET_ALL) {
    // A stopped room fails without a message, while a running room with no instance is reported.
    if (!g_InstanceHooks.roomRunning()) return false;
    if (ForEachAlive(TARGET_ALL, false, write) == 0) ReportNoInstance(TARGET_ALL);
    return written;
  }
  if (IsObjectIndex(target)) {
    if (ForEachAlive(target, false, write) == 0) {
      Error_Report("Unable to find any instance for object index '%d' name '%s'", target,
                   ObjectNameOrNull(target));
    }
    return written;
  }
  if (target >= INSTANCE_ID_BASE) {
    KVObjectBase* instance = g_InstanceHooks.findById(target);
    // An unknown id is reported; an instance that is found but gone is skipped without a message,
    // and the result stays false.
    if (instance == nullptr) {
      ReportNoInstance(target);
      return false;
    }
    if (!g_InstanceHooks.isGone(instance)) write(instance);
    return written;
  }
  // Built-in ids are plain members on the global object, so no setter runs. A null global object
  // gives false from Variable_SetOnObject.
  if (target == TARGET_GLOBAL) return Variable_SetOnObject(g_GlobalObject, slot, arrayIndex, value);
  if (target != TARGET_NOONE) ReportNoInstance(target);  // self and other never reach here
  return false;
}

KVObjectBase* Variable_FindTargetInstance(int32_t target) {
  KVObjectBase* instance = nullptr;
  // Only object indexes and ids can succeed. Special negative targets match neither branch and end
  // in the report.
  if (IsObjectIndex(target)) {
    instance = FirstAliveOfObject(target);
  } else if (target >= 0) {
    instance = g_InstanceHooks.findById(target);
  }
  if (instance == nullptr) {
    Error_Report("Unable to find any instance for object index '%d' name '%s'", target,
                 ObjectNameOrNull(target));
  }
  return instance;
}

const char* Variable_TargetName(KVObjectBase* self, KVObjectBase* other, int32_t target) {
  // Self and other are passed along so that the hook can resolve targets that depend on them.
  KVObjectBase* object = g_InstanceHooks.first(target, self, other);
  const char* name = nullptr;
  if (object != nullptr && object->objectKind == OBJECT_KIND_INSTANCE) {
    const int32_t objectIndex = g_InstanceHooks.objectIndex(object);
    // An instance whose object does not exist yields no name and ends as "<unknown_object>", with
    // the not-found mark set.
    name = g_InstanceHooks.objectExists(objectIndex) ? g_InstanceHooks.objectName(objectIndex) : nullptr;
  } else if (object != nullptr && object->objectKind == OBJECT_KIND_ACCESSOR) {
    name = "accessor";
  } else if (object != nullptr && object->objectKind == OBJECT_KIND_METHOD) {
    name = "function";
  } else if (object != nullptr && object->className != nullptr) {
    name = object->className;
    // Anonymous struct classes become "struct", and a script prefix is stepped over:
    // "ksl_Script_Foo" gives "Foo". That result points into className, so the caller must not free
    // it or keep it longer than the class name lives.
    if (std::strncmp(name, "___struct___", 12) == 0) name = "struct";
    else if (std::strncmp(name, "ksl_Script_", 11) == 0) name += 11;
  }
  if (name == nullptr) {
    g_VariableNotFound = true;
    return "<unknown_object>";
  }
  return name;
}

// --- By target value -------------------------------------------------------------------------------

bool Variable_GetOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex, RValue* out,
                          bool writeMode, bool grow) {
  BeginAccess();
  KVObjectBase* object = nullptr;
  // A struct value that holds no object needs no test: Variable_GetOnObject makes out unset and
  // returns false, which leads to the object report.
  if (RValue_Kind(target) == KIND_STRUCT) {
    object = target->obj;
  } else if (IsInstanceReference(target)) {
    object = ReferencedInstance(target);
    if (object == nullptr) {
      // Variable_GetOnObject is not reached on this path, so out is made unset here.
      RValue_InitUnset(out);
      ReportReadFailure(RValue_ToInt32(target), slot, arrayIndex);
      return false;
    }
  } else {
    // Plain numbers and references below 100000 are both handled as target numbers, and that call
    // makes its own report.
    return Variable_GetOnTargetId(RValue_ToInt32(target), slot, arrayIndex, out, writeMode, grow);
  }
  bool read = Variable_GetOnObject(object, slot, arrayIndex, out, writeMode, grow);
  if (!read) ReportObjectReadFailure(slot, arrayIndex);
  return read;
}

bool Variable_GetBuiltInOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex, RValue* out) {
  switch (RValue_Kind(target)) {
    case KIND_STRUCT:
      // Fails without a message, unlike the numeric kinds, whose checked read reports its own
      // failure.
      return Variable_GetOnObject(target->obj, slot, arrayIndex, out, false, false);
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF:
      return Variable_GetOnTargetIdChecked(RValue_ToInt32(target), slot, arrayIndex, out);
    // Strings, arrays and other kinds name no target: out is made unset and nothing is reported.
    default:
      RValue_InitUnset(out);
      return false;
  }
}

bool Variable_SetOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex, const RValue* value) {
  // The form of the target decides the path. A reference to instance 100005 gets the full write of
  // Variable_SetOnObject, while the number 100005 gets the quiet store of Variable_SetOnTargetId.
  if (IsInstanceReference(target)) return WriteReferencedInstance(target, slot, arrayIndex, value);
  if (RValue_Kind(target) == KIND_STRUCT) return WriteStructTarget(target, slot, arrayIndex, value);
  int32_t number = RValue_ToInt32(target);
  if (Variable_SetOnTargetId(number, slot, arrayIndex, value)) return true;
  // Writing to noone fails silently. Self, other and a missing global object are reported.
  if (number != TARGET_NOONE) ReportNoInstance(number);
  return false;
}

// Differs from Variable_SetOnTarget in the numeric case: those targets go through the checked
// write, so the built-in setters run on each instance and the failure messages come from there.
bool Variable_SetBuiltInOnTarget(const RValue* target, int32_t slot, int32_t arrayIndex,
                                 const RValue* value) {
  // Has to come before the switch, whose KIND_REF case is then left with only the references that
  // name an object index or a special target.
  if (IsInstanceReference(target)) return WriteReferencedInstance(target, slot, arrayIndex, value);
  switch (RValue_Kind(target)) {
    case KIND_STRUCT:
      return WriteStructTarget(target, slot, arrayIndex, value);
    case KIND_REF:
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
      return Variable_SetOnTargetIdChecked(RValue_ToInt32(target), slot, arrayIndex, value);
    default:
      return false;
  }
}
