/*
 * Creates instances in the current room by depth, layer id or layer name, and copies a struct's
 * members into an instance. The three creation forms share one path: CanCreate refuses before the
 * room is touched, the form looks up its layer if it needs one, the room makes the instance, and
 * FinishCreation links the owner and runs the events. The struct's variables go in between the two
 * events, so they overwrite what Pre-Create set and are in place when Create runs.
 */
#include "runtime/Files/Run/RunCommandInstance.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr uint32_t kMadeBySequence = INSTANCE_SEQUENCE_CREATED | INSTANCE_IN_SEQUENCE | INSTANCE_MADE_BY_SEQUENCE;

// Answers the method only when the value is a method whose bound self is this very object. Any
// other value, a method bound elsewhere included, gives null, and the caller then assigns it
// unchanged.
CScriptRef* MethodBoundTo(const RValue* value, const KVObjectBase* self) {
  KVObjectBase* object = RValue_AsObject(value);
  if (object == nullptr || object->objectKind != OBJECT_KIND_METHOD) return nullptr;
  auto* method = static_cast<CScriptRef*>(object);
  return RValue_AsObject(&method->boundSelf) == self ? method : nullptr;
}

// A new method value running the same function, bound to `self`.
CScriptRef* CopyBoundTo(const CScriptRef* method, KVObjectBase* self) {
  CScriptRef* copy = ScriptRef_Create();
  copy->script = method->script;
  copy->builtinFunction = method->builtinFunction;
  copy->builtinId = method->builtinId;
  copy->compiledFunction = method->compiledFunction;
  RValue_Assign(&copy->methodContext, &method->methodContext);
  copy->statics = method->statics;
  copy->hasInstance = method->hasInstance;
  copy->construct = method->construct;
  RValue_FromObject(&copy->boundSelf, self);
  GC_WriteBarrier(copy, self);
  return copy;
}

}  // namespace

void Instance_ApplyVarStruct(CInstance* instance, KVObjectBase* variables) {
  if (variables == nullptr) return;
  const MemberMap::Cell* cells = variables->members.Cells();
  for (int32_t i = 0; i < variables->members.Capacity(); ++i) {
    // The walk goes over the table's capacity, not its member count; a zero hash marks an unused
    // cell, which has no member to copy.
    if (cells[i].hash == 0) continue;
    RValue* value = cells[i].value;
    RValue* slot = instance->ResolveMemberForWrite(cells[i].key);
    if (CScriptRef* method = MethodBoundTo(value, variables)) {
      RValue bound;
      RValue_FromObject(&bound, CopyBoundTo(method, instance));
      RValue_Assign(slot, &bound);
      // The struct's own method is rebound too, after the copy was taken. MethodBoundTo then no
      // longer matches it, so applying the same struct a second time assigns this method as it
      // stands, still bound to the first instance.
      RValue_FromObject(&method->boundSelf, instance);
      GC_WriteBarrier(method, instance);
    } else {
      RValue_Assign(slot, value);
    }
    // The slot is read back after the assignment, so one barrier serves both branches; a slot
    // holding no object needs none.
    if (KVObjectBase* target = RValue_AsObject(slot)) GC_WriteBarrier(instance, target);
  }
}

namespace {

// The object check that every creation form makes first.
bool CanCreate(int32_t objectIndex) {
  // Having no current room is a quiet refusal, while a missing object is reported.
  if (Run_CurrentRoom == nullptr) return false;
  if (!Object_Exists(objectIndex)) {
    Error_Report("Creating instance for non-existing object: %d", objectIndex);
    return false;
  }
  return true;
}

// The owner link, then Pre-Create, the struct's variables, Create and the created flag.
CInstance* FinishCreation(CInstance* instance, KVObjectBase* owner, KVObjectBase* variables) {
  // The owner is linked before the first event, so Pre-Create and Create already run with the
  // sequence flags and link in place.
  if (owner != nullptr) {
    instance->instanceFlags |= kMadeBySequence;
    instance->sequenceInstance = owner;
    GC_WriteBarrier(instance, owner);
  }
  Event_PerformOnInstance(instance, instance, EVENT_PRECREATE, 0);
  Instance_ApplyVarStruct(instance, variables);
  Event_PerformOnInstance(instance, instance, EVENT_CREATE, 0);
  // Set here only after Create has returned, so it marks an instance whose creation events have
  // both been through the dispatcher.
  instance->instanceFlags |= INSTANCE_CREATED;
  return instance;
}

}  // namespace

CInstance* Command_InstanceCreateDepth(int32_t objectIndex, float x, float y, int32_t depth,
                                       KVObjectBase* owner, KVObjectBase* variables) {
  if (!CanCreate(objectIndex)) return nullptr;
  CInstance* instance = Run_CurrentRoom->CreateInstanceAtDepth(x, y, static_cast<float>(depth), objectIndex);
  return FinishCreation(instance, owner, variables);
}

CInstance* Command_InstanceCreateLayer(int32_t objectIndex, float x, float y, int32_t layerId,
                                       KVObjectBase* owner, KVObjectBase* variables) {
  if (!CanCreate(objectIndex)) return nullptr;
  void* layer = Layer_Find(Run_CurrentRoom, layerId);
  if (layer == nullptr) {
    if (g_DebugConsole) g_DebugConsole->Output("Specified layer does not exist\n");
    return nullptr;
  }
  return FinishCreation(Run_CurrentRoom->CreateInstanceOnLayer(x, y, layer, objectIndex), owner, variables);
}

CInstance* Command_InstanceCreateLayerName(int32_t objectIndex, float x, float y, const char* layerName,
                                           KVObjectBase* owner, KVObjectBase* variables) {
  if (!CanCreate(objectIndex)) return nullptr;
  void* layer = Layer_FindByName(Run_CurrentRoom, layerName);
  if (layer == nullptr) {
    // A null name is printed as an empty one, because %s needs a valid string.
    Error_Report("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
    return nullptr;
  }
  return FinishCreation(Run_CurrentRoom->CreateInstanceOnLayer(x, y, layer, objectIndex), owner, variables);
}
