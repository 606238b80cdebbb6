// The script class of sequence instances ("SequenceInstance", eleven properties): the sequence
// played, the head and its direction, speed and volume, the state flags, the evaluation nodes,
// the id of the room element that plays it, and the runtime's current event maps.
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/NativeClass.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SequencePropertySupport.h"
#include "runtime/Files/TimeLine/SequenceScriptClasses.h"
#include "runtime/Files/TimeLine/TrackEval.h"
#include "runtime/Files/Variable/VariableSeams.h"
#include "runtime/Platform/Console.h"

namespace {

// Lets scripts read and steer a playing sequence instance. The sequence is held as an index and
// looked up in the manager when needed, so the code has to cope with an index that finds nothing.
// Setters bring the head, direction and volume into range before storing them, and the element id
// is found by searching the current room and then kept on the instance. The two event maps are
// globals, the same for every instance.
CSequenceInstance* Self(KVObjectBase* self) { return static_cast<CSequenceInstance*>(self); }

RValue* GetSequence(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (!SequenceProperty_Whole(index)) return result;
  const int32_t sequenceIndex = Self(self)->sequenceIndex;
  // When the index finds no sequence, the script gets the bare number instead of an object.
  if (CSequence* sequence = CSequenceManager::GetSequence(sequenceIndex)) RValue_FromObject(result, sequence);
  else RValue_FromReal(result, sequenceIndex);
  return result;
}

// Refusals go to the debug console only; the instance keeps its sequence.
RValue* SetSequence(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  CSequence* sequence = nullptr;
  // A sequence can be given as an object or as a number. The object's kind is checked before the
  // cast below, which would otherwise treat an unrelated object as a sequence.
  if (RValue_Kind(args[0]) == KIND_STRUCT) {
    if (args[0]->obj == nullptr) {
      g_DebugConsole->Output("sequence property - invalid sequence specified\n");
      return result;
    }
    if (args[0]->obj->objectKind != OBJECT_KIND_SEQUENCE) {
      g_DebugConsole->Output("sequence property - specified object is not a sequence\n");
      return result;
    }
    sequence = static_cast<CSequence*>(args[0]->obj);
  } else {
    sequence = CSequenceManager::GetSequence(RValue_ToInt32(args[0]));
    if (sequence == nullptr) {
      g_DebugConsole->Output("sequence property - specified sequence does not exist\n");
      return result;
    }
  }
  // Only the index is stored, yet the write barrier still reports the sequence to the collector as
  // reached from this instance. The head, direction and flags stay as they were, so a switch does
  // not restart playback.
  Self(self)->sequenceIndex = sequence->index;
  GC_WriteBarrier(self, sequence);
  g_DebugConsole->Output("setting sequence ID %d!!!\n", sequence->index);
  return result;
}

// Clamped to [0, the sequence's length]; the previous head follows, so no keys fire for the jump.
RValue* SetHeadPosition(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  CSequenceInstance* instance = Self(self);
  float head = float(RValue_AsReal(args[0]));
  // The negated tests also catch NaN, which fails every comparison and so becomes 0. With a length
  // of 60, -3 gives 0 and 75 gives 60; if no sequence is found, only the lower bound applies.
  if (!(head > 0)) head = 0;
  if (const CSequence* sequence = CSequenceManager::GetSequence(instance->sequenceIndex)) {
    if (!(head < sequence->length)) head = sequence->length;
  }
  instance->headPosition = head;
  instance->previousHead = head;
  return result;
}

RValue* SetHeadDirection(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  const float v = float(RValue_AsReal(args[0]));
  // Only the sign counts: 2.5 gives 1 and -0.1 gives -1. Zero and NaN match neither test and keep
  // the current direction.
  if (v > 0) Self(self)->headDirection = 1;
  else if (v < 0) Self(self)->headDirection = -1;
  return result;
}

RValue* SetVolume(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t, RValue** args) {
  if (!SequenceProperty_Whole(SequenceProperty_SetterIndex(args))) return result;
  const float v = float(RValue_AsReal(args[0]));
  // Negative values and NaN become 0; there is no upper limit.
  Self(self)->volume = v > 0 ? v : 0;
  return result;
}

RValue* GetActiveTracks(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  SequenceProperty_ReadLinked(result, Self(self)->activeTracks, &TrackEvalNode::next, index);
  return result;
}

bool Plays(const CLayerElement* element, const CSequenceInstance* instance) {
  // The null test lets a failed lookup be passed straight in, and the kind test must come before
  // the cast, since only sequence elements have a sequenceInstance.
  return element != nullptr && element->kind == LAYER_ELEMENT_SEQUENCE &&
         static_cast<const CLayerSequenceElement*>(element)->sequenceInstance == instance->index;
}

}  // namespace

// The cache is an element id, looked up again on every read: an element removed since answers -1.
int32_t SequenceInstance_ElementId(CSequenceInstance* instance) {
  CRoom* room = Run_CurrentRoom;
  // A cached id counts only if the current room still has that element and it still plays this
  // instance, so a room change or a reused element cannot give a wrong answer.
  if (room != nullptr && instance->elementID != -1 && Plays(Layer_FindElement(room, instance->elementID), instance)) {
    return instance->elementID;
  }
  // Cleared before the search, so a miss or an absent room leaves no old id behind.
  instance->elementID = -1;
  if (room == nullptr) return -1;
  for (CLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
    for (CLayerElement* e = layer->elements.first; e != nullptr; e = e->next) {
      // The first match in layer order wins and is cached. A miss is not remembered, so each read
      // of an instance that no element plays walks every layer again.
      if (Plays(e, instance)) return instance->elementID = e->id;
    }
  }
  return -1;
}

namespace {

RValue* GetElementId(KVObjectBase* self, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, SequenceInstance_ElementId(Self(self)));
  return result;
}

// The template argument is the address of the global, so the map id is read at the time of the
// call and not when the table is built.
template <int32_t* Map>
RValue* GetCurrentMap(KVObjectBase*, KVObjectBase*, RValue* result, int32_t index, RValue**) {
  if (SequenceProperty_Whole(index)) RValue_FromReal(result, *Map);
  return result;
}

template <auto Field>
constexpr NativeAccessorEntry ReadOnly(const char* name) {
  return {name, SequenceProperty_GetNumber<Field>, nullptr};
}

// The row count, 11, is passed by hand in the init function below and must follow any change to
// this table.
constexpr NativeAccessorEntry kInstanceAccessors[] = {
    {"sequence", GetSequence, SetSequence},
    {"headPosition", SequenceProperty_GetNumber<&CSequenceInstance::headPosition>, SetHeadPosition},
    {"headDirection", SequenceProperty_GetNumber<&CSequenceInstance::headDirection>, SetHeadDirection},
    {"speedScale", SequenceProperty_GetNumber<&CSequenceInstance::speedScale>,
     SequenceProperty_SetNumber<&CSequenceInstance::speedScale>},
    {"volume", SequenceProperty_GetNumber<&CSequenceInstance::volume>, SetVolume},
    ReadOnly<&CSequenceInstance::paused>("paused"),
    ReadOnly<&CSequenceInstance::finished>("finished"),
    {"activeTracks", GetActiveTracks, nullptr},
    {"elementID", GetElementId, nullptr},
    {"async_load", GetCurrentMap<&g_AsyncLoad>, nullptr},
    {"event_data", GetCurrentMap<&Event_DataMap>, nullptr},
};

NativeClassHolder g_InstancePrototype;

}  // namespace

void SequenceInstance_InitNativeClass(CSequenceInstance* instance) {
  instance->InitNativeClass(&g_InstancePrototype.prototype, "SequenceInstance", "SequenceInstancePrototype",
                            kInstanceAccessors, 11);
}
