/*
 * Turns the movement of playing heads into script calls in two stages. Collect works out which
 * keyframes a step crossed and appends them to one of three file-level lists; later Dispatch or
 * Sequence_CallMoments walks a copy of a list and runs the handlers. Walking doesn't empty a list,
 * so the frame code has to clear, collect and dispatch in step, or old entries are raised again.
 * Plain events take a shorter path: a type and number become a member name, and the method held
 * under that name is called with the sequence instance as self.
 */
#include "runtime/Files/TimeLine/SequenceEvents.h"

#include <vector>

#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Support/DSMap.h"
#include "runtime/Files/Support/DSTables.h"
#include "runtime/Files/TimeLine/SequenceManager.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"
#include "runtime/Files/TimeLine/Tracks.h"
#include "runtime/Files/Variable/VariableSeams.h"

namespace {

// The keyframe is a bare pointer, so it must still exist when the list is walked. Its key type
// isn't recorded: the list it sits in decides the cast, CMomentEventKey for g_Moments and
// CMessageEventKey for the other two.
struct Collected {
  KeyframeBase* keyframe;
  int32_t id;                   // element id (messages) or sprite id
  CSequenceInstance* instance;  // moments
};

std::vector<Collected> g_Messages;
std::vector<Collected> g_Moments;
std::vector<Collected> g_SpriteMessages;

// Calls a method value held in `value` with `self` as self (its bound self cleared first).
void CallMethodMember(RValue* value, KVObjectBase* self) {
  if (value == nullptr || RValue_Kind(value) != KIND_STRUCT || value->obj == nullptr ||
      value->obj->objectKind != OBJECT_KIND_METHOD) {
    return;
  }
  auto* method = static_cast<CScriptRef*>(value->obj);
  // Any old bound self is released before being overwritten with 0. This changes the method object
  // itself and isn't undone after the call.
  RValue_FreeIfRef(&method->boundSelf);
  RValue_FromReal(&method->boundSelf, 0);
  RValue result;
  RValue_InitUndefined(&result);
  Method_CallIfCallable(self, &result, value, 0, nullptr);
  // The return value is unused but may hold a reference, so it still has to be freed.
  RValue_FreeIfRef(&result);
}

// The keyframes the head met in the instance's last step, appended in the order of travel.
void Collect(std::vector<Collected>& list, IKeyframeStore* store, const CSequence* sequence, float speedScale,
             float direction, float from, float to, bool wrapped, double fps, int32_t id, CSequenceInstance* instance) {
  if (store == nullptr || store->GetCount() == 0) return;
  double v = sequence->playbackSpeed;
  // Speed type 0 is per second and is turned into a per-step speed: 30 at 60 fps gives 0.5. Other
  // types are used as they are, and an fps of 0 gives 0 instead of dividing by it.
  if (sequence->playbackSpeedType == 0) v = fps != 0 ? v / fps : 0;
  // A scale of 0 is not applied, so the speed stays unscaled.
  if (speedScale != 0) v *= speedScale;
  float d = direction;
  // A negative speed becomes a positive one with the direction flipped: speed -2 with direction 1
  // continues as 2 and -1.
  if (v < 0) v = -v, d = -d;
  int32_t starts[2], ends[2];
  if (!store->FindKeysInRange(sequence->loopmode, v != 0 ? float(1 / v) : 0, sequence->length, from, to, d, starts,
                              ends, true, wrapped)) {
    return;
  }
  // The search fills up to two index ranges, and a negative start marks one that isn't used.
  for (int32_t r = 0; r < 2; ++r) {
    if (starts[r] < 0) continue;
    // Both ends are included and the step follows their order: 5 to 3 appends keys 5, 4, 3, and 4
    // to 4 appends key 4 once.
    const int32_t step = ends[r] >= starts[r] ? 1 : -1;
    for (int32_t i = starts[r];; i += step) {
      list.push_back({store->At(i), id, instance});
      if (i == ends[r]) break;
    }
  }
}

// Raises one broadcast per message text, to the sequences first and then to the listed objects.
// Just the first channel of a keyframe is read.
void Dispatch(std::vector<Collected>& list, const char* eventType) {
  // A handler may collect again: walk a copy.
  const std::vector<Collected> pending = list;
  for (const Collected& c : pending) {
    auto* keyframe = static_cast<Keyframe<CMessageEventKey>*>(c.keyframe);
    auto* first = keyframe->GetFirstChannel();
    CMessageEventKey* key = first != nullptr ? first->value : nullptr;
    if (key == nullptr) continue;
    for (int32_t i = 0; i < key->eventCount; ++i) {
      // Each entry is a name, a number and a text; the element id is passed as a number with a
      // null text. A null message becomes an empty string.
      const int32_t map = DS_CreateMapFromPairs(3, "event_type", 0.0, eventType, "element_id", double(c.id), nullptr,
                                                "message", 0.0, key->events[i] != nullptr ? key->events[i] : "");
      Event_DataMap = map;
      CSequenceManager::BroadcastEvent(Run_CurrentRoom, 7, EVENT_OTHER_BROADCAST);
      EventPass_PerformForListed(EVENT_OTHER, EVENT_OTHER_BROADCAST);
      // The map is destroyed once both broadcasts are done, and the global goes back to -1 so that
      // later code doesn't see the index of a destroyed map.
      DS_MapDestroyIndex(map);  // under "DsMutex"
      Event_DataMap = -1;
    }
  }
}

}  // namespace

const char* Sequence_EventName(int32_t type, int32_t number) {
  switch (type) {
    case 0: return "event_create";
    case 1: return "event_destroy";
    case 12: return "event_clean_up";
    case 3:
      return number == 0 ? "event_step" : number == 1 ? "event_step_begin" : number == 2 ? "event_step_end" : nullptr;
    case 7:
      // "event_broadcast_message" is not among the member names that Sequence_BindEventFunctions
      // fills from the data file, so that binding step never sets it.
      return number == 75 ? "event_async_system" : number == 76 ? "event_broadcast_message" : nullptr;
    default: return nullptr;
  }
}

void Sequence_CallEventMethod(CSequence* sequence, CSequenceInstance* instance, const char* name) {
  if (sequence == nullptr || instance == nullptr || name == nullptr) return;
  CallMethodMember(sequence->FindOwnMemberByName(name), instance);
}

// Doesn't look at the paused or finished flags, which BroadcastEvent does.
void CSequenceManager::CallInstanceEvent(CSequenceInstance* instance, int32_t type, int32_t number) {
  if (instance == nullptr) return;
  Sequence_CallEventMethod(GetSequence(instance->sequenceIndex), instance, Sequence_EventName(type, number));
}

void CSequenceManager::BroadcastEvent(CRoom* room, int32_t type, int32_t number) {
  const char* name = Sequence_EventName(type, number);
  if (room == nullptr || name == nullptr) return;
  for (int32_t i = 0; i < room->sequenceElementCount; ++i) {
    // Elements are found again by id on each turn, and ids that no longer lead to a sequence
    // element are passed over.
    CLayerElement* element = Layer_FindElement(room, int32_t(room->sequenceElementIds[i]));
    if (element == nullptr || element->kind != LAYER_ELEMENT_SEQUENCE) continue;
    CSequenceInstance* instance = GetInstance(static_cast<CLayerSequenceElement*>(element)->sequenceInstance);
    if (instance == nullptr || instance->paused || instance->finished) continue;
    Sequence_CallEventMethod(GetSequence(instance->sequenceIndex), instance, name);
  }
}

// The sprite messages are left alone here; they have their own clear, called after their dispatch.
void Sequence_ClearCollected() {
  g_Messages.clear();
  g_Moments.clear();
}

void Sequence_CollectMessages(CSequenceInstance* instance, CSequence* sequence, int32_t elementId, double fps) {
  Collect(g_Messages, static_cast<IKeyframeStore*>(sequence->messageEventKeyframes), sequence, instance->speedScale,
          instance->headDirection, instance->previousHead, instance->headPosition, instance->wrapped, fps, elementId,
          nullptr);
}

// Takes the same step data as the messages but stores the instance, which CallMoments passes as
// self; the element id isn't needed.
void Sequence_CollectMoments(CSequenceInstance* instance, CSequence* sequence, int32_t, double fps) {
  Collect(g_Moments, static_cast<IKeyframeStore*>(sequence->momentKeyframes), sequence, instance->speedScale,
          instance->headDirection, instance->previousHead, instance->headPosition, instance->wrapped, fps, -1,
          instance);
}

void Sequence_DispatchMessages() { Dispatch(g_Messages, "sequence event"); }

void Sequence_CallMoments() {
  // Copied because a moment function may cause the list to change while it is being walked.
  const std::vector<Collected> pending = g_Moments;
  for (const Collected& c : pending) {
    if (c.instance == nullptr) continue;
    auto* first = static_cast<Keyframe<CMomentEventKey>*>(c.keyframe)->GetFirstChannel();
    CMomentEventKey* key = first != nullptr ? first->value : nullptr;
    if (key != nullptr) CallMethodMember(key->FindOwnMemberByName("event"), c.instance);
  }
}

// The caller gives the head's range directly, and the step is treated as one that did not wrap.
void Sequence_CollectSpriteMessages(const CSequence* sequence, int32_t id, double fps, float speedMultiplier,
                                    float direction, float from, float to) {
  Collect(g_SpriteMessages, static_cast<IKeyframeStore*>(sequence->messageEventKeyframes), sequence, speedMultiplier,
          direction, from, to, false, fps, id, nullptr);
}

void Sequence_DispatchSpriteMessages() { Dispatch(g_SpriteMessages, "sprite event"); }
void Sequence_ClearSpriteMessages() { g_SpriteMessages.clear(); }
