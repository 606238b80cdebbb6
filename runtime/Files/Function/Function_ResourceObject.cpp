// The object built-ins: an object definition's fields read and set, parents changed (with the
// inherited events and the per-event instance lists following), definitions added and deleted.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionResource.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kDirectParentLimit = 1000000;  // parent indices below it are linked directly

// Null for an index without an object; the built-ins that use it test for that before touching a
// field.
CObjectDef* ObjectArg(RValue* args) { return Object_Get(KVGI32(args, 0)); }

// A field of the object, or `missing` when there is none.
template <typename Field>
void Answer(RValue* result, RValue* args, double missing, Field field) {
  // `field` runs only on an existing object, so the lambdas below need no null test. Index fields
  // use -1 for `missing` and yes/no fields use 0, so a missing object looks like one with nothing
  // set.
  const CObjectDef* object = ObjectArg(args);
  RValue_FromReal(result, object ? double(field(*object)) : missing);
}

void SetFlag(RValue* args, uint8_t flag) {
  CObjectDef* object = ObjectArg(args);
  if (object == nullptr) return;
  if (KVGB(args, 1)) {
    object->flags |= flag;
  } else {
    // ~ works on int, so the cast brings the mask back to 8 bits: for a flag of 2, ~2 is -3 and
    // the cast gives 0xFD, which clears that bit and keeps the other seven.
    object->flags &= uint8_t(~flag);
  }
}

KV_BUILTIN(F_ObjectExists) { RValue_FromReal(result, Object_Exists(KVGI32(args, 0)) ? 1 : 0); }
KV_BUILTIN(F_ObjectGetName) { RValue_SetString(result, Object_GetName(KVGI32(args, 0))); }
KV_BUILTIN(F_ObjectGetSprite) { Answer(result, args, -1, [](const CObjectDef& o) { return o.spriteIndex; }); }
KV_BUILTIN(F_ObjectGetSolid) { Answer(result, args, 0, [](const CObjectDef& o) { return o.IsSolid() ? 1 : 0; }); }
KV_BUILTIN(F_ObjectGetVisible) { Answer(result, args, 0, [](const CObjectDef& o) { return o.IsVisible() ? 1 : 0; }); }
KV_BUILTIN(F_ObjectGetPersistent) {
  Answer(result, args, 0, [](const CObjectDef& o) { return o.IsPersistent() ? 1 : 0; });
}
KV_BUILTIN(F_ObjectGetMask) { Answer(result, args, -1, [](const CObjectDef& o) { return o.maskIndex; }); }
// Reads the stored index and not the parent pointer, so it does not depend on the parent being
// linked directly.
KV_BUILTIN(F_ObjectGetParent) { Answer(result, args, -1, [](const CObjectDef& o) { return o.parentIndex; }); }
KV_BUILTIN(F_ObjectGetPhysics) { Answer(result, args, 0, [](const CObjectDef& o) { return o.usesPhysics ? 1 : 0; }); }

KV_BUILTIN(F_ObjectIsAncestor) {
  const CObjectDef* object = ObjectArg(args);
  // The null test comes first, so a missing object answers 0 without the ancestry being walked.
  RValue_FromReal(result, object && Object_IsAncestor(object, KVGI32(args, 1)) ? 1 : 0);
}

KV_BUILTIN(F_ObjectSetSprite) {
  // Only the definition is written here, and an unknown object is ignored without a message. The
  // mask setter works the same way.
  if (CObjectDef* object = ObjectArg(args)) object->spriteIndex = KVGI32(args, 1);
}
KV_BUILTIN(F_ObjectSetSolid) { SetFlag(args, OBJECT_FLAG_SOLID); }
KV_BUILTIN(F_ObjectSetVisible) { SetFlag(args, OBJECT_FLAG_VISIBLE); }
KV_BUILTIN(F_ObjectSetPersistent) { SetFlag(args, OBJECT_FLAG_PERSISTENT); }
KV_BUILTIN(F_ObjectSetMask) {
  if (CObjectDef* object = ObjectArg(args)) object->maskIndex = KVGI32(args, 1);
}

KV_BUILTIN(F_ObjectSetParent) {
  const int32_t index = KVGI32(args, 0);
  const int32_t parent = KVGI32(args, 1);
  CObjectDef* object = Object_Get(index);
  // An object set as its own parent is dropped silently, before any events are removed; longer
  // cycles are caught and reported further down.
  if (object == nullptr || index == parent) return;
  // Done before the link changes, so that events from the old parent do not mix with those taken
  // from the new one at the end.
  Object_RemoveInheritedEvents(object);
  InstanceTree_NoteParentChange();
  // Any negative parent means none and is stored as -1, so a script that passes -100 reads back
  // -1.
  if (parent < 0) {
    // Without a parent the link goes too, and the per-event lists are rebuilt so that the
    // object's instances leave the lists of events it no longer inherits.
    object->parentIndex = -1;
    object->parent = nullptr;
    ObjectLists_Build();
  } else if (!Object_Exists(parent)) {
    Error_Report("Setting a non-existing parent.");
  } else if (Object_IsAncestor(Object_Get(parent), index)) {
    Error_Report("Creating a cycle in the parent relation.");
  } else {
    object->parentIndex = parent;
    if (parent < kDirectParentLimit) object->parent = Object_Get(parent);
    ObjectLists_Build();
  }
  // Runs for refused parents too. The inherited events were removed at the top, and with
  // parentIndex unchanged this brings back those of the old parent; an early return from the error
  // branches would lose them.
  Object_InheritEvents(object);
}

KV_BUILTIN(F_ObjectAdd) { RValue_FromReal(result, Object_Add()); }

KV_BUILTIN(F_ObjectDelete) {
  const int32_t index = KVGI32(args, 0);
  // Tested first so that nothing is noted or deleted for an unknown index. The result tells the
  // script which happened: 0 for refused, 1 for deleted.
  if (!Object_Exists(index)) {
    Error_Report("Trying to delete non-existing object.");
    RValue_FromReal(result, 0);
    return;
  }
  InstanceTree_NoteParentChange();  // an object of the index may be an ancestor no more
  Object_Delete(index);
  RValue_FromReal(result, 1);
}

KV_BUILTIN(F_ObjectEventClear) {
  const CObjectDef* object = ObjectArg(args);
  // Event code is compiled in, so the handler stays; only the lists are rebuilt.
  if (object && Object_FindOwnEvent(object, KVGI32(args, 1), KVGI32(args, 2))) ObjectLists_Build();
}

KV_BUILTIN(F_ObjectEventAdd) {
  // The event is not added: the call only prints a notice, and only when a console exists. The row
  // stays in the table, so scripts that call it still find the name.
  if (g_DebugConsole) g_DebugConsole->Output("object_event_add :: deprecated function\n");
}

constexpr BuiltinTableEntry kObjectBuiltins[] = {
    {"object_exists", F_ObjectExists, 1},
    {"object_get_name", F_ObjectGetName, 1},
    {"object_get_sprite", F_ObjectGetSprite, 1},
    {"object_get_solid", F_ObjectGetSolid, 1},
    {"object_get_visible", F_ObjectGetVisible, 1},
    {"object_get_persistent", F_ObjectGetPersistent, 1},
    {"object_get_mask", F_ObjectGetMask, 1},
    {"object_get_parent", F_ObjectGetParent, 1},
    {"object_get_physics", F_ObjectGetPhysics, 1},
    {"object_is_ancestor", F_ObjectIsAncestor, 2},
    {"object_set_sprite", F_ObjectSetSprite, 2},
    {"object_set_solid", F_ObjectSetSolid, 2},
    {"object_set_visible", F_ObjectSetVisible, 2},
    {"object_set_persistent", F_ObjectSetPersistent, 2},
    {"object_set_mask", F_ObjectSetMask, 2},
    {"object_set_parent", F_ObjectSetParent, 2},
    {"object_add", F_ObjectAdd, 0},
    {"object_delete", F_ObjectDelete, 1},
    {"object_event_clear", F_ObjectEventClear, 3},
    {"object_event_add", F_ObjectEventAdd, 4},
};

}  // namespace

// The one external entry point; the handlers above are reached only through the rows it returns.
BuiltinRows Resource_ObjectRows() { return RowsOf(kObjectBuiltins); }
