// PerformEvent and its wrappers. The depth and the current event are held by scopes, so a script
// exception that unwinds through a handler leaves them as they were before it ran.
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Files/TimeLine/TimeLine_Main.h"

EventDispatchState g_EventState;

namespace {

// One level of nesting, for as long as the dispatch runs.
class DepthScope {
 public:
  DepthScope() { ++g_EventState.depth; }
  ~DepthScope() { --g_EventState.depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
};

// Makes a handler the current event (and the error context's event) and restores the outer one.
class CurrentEventScope {
 public:
  CurrentEventScope(int32_t object, int32_t type, int32_t number)
      : state_(object, type, number), errorContext_(type, number, object) {}

 private:
  EventStateScope state_;
  ErrorContextScope errorContext_;
};

bool RoomChangePending() { return g_PendingRoom != kRoomChangeNone; }

// While a room change is pending only persistent instances, or any instance of a persistent
// room, take creation, destruction, alarm and other events; Clean Up waits for a silenced error.
bool GateOpen(KVObjectBase* instance, int32_t type) {
  if (type == EVENT_CLEANUP) return !g_SilencedErrorOccurred;
  if (!RoomChangePending()) return true;
  CInstance* asInstance = Instance_FromObject(instance);
  bool persistent = (asInstance != nullptr && (asInstance->instanceFlags & INSTANCE_PERSISTENT) != 0) ||
                    Run_CurrentRoom->persistent;
  if (!persistent) return false;
  return type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM || type == EVENT_OTHER ||
         type == EVENT_PRECREATE;
}

}  // namespace

void Event_PerformUnchecked(KVObjectBase* self, KVObjectBase* other, int32_t objectIndex, int32_t type,
                            int32_t number) {
  CEvent* event = Object_FindEvent(Object_Get(objectIndex), type, number);
  if (event == nullptr) return;
  DepthScope depth;
  if (g_EventState.depth > EVENT_MAX_DEPTH) {
    Error_Report("PerformEvent recursion depth failure - check for infinite loops, check objects for parenting");
    return;
  }
  CurrentEventScope current(event->owner, type, number);
  event->Execute(self, other);
}

void PerformEvent(KVObjectBase* instance, KVObjectBase* other, int32_t objectIndex, int32_t type, int32_t number) {
  if (instance == nullptr || instance->objectKind != OBJECT_KIND_INSTANCE) {
    Error_Report("Attempt to dispatch event on non-instance object");
    if (instance == nullptr) return;  // nothing to run the handler for
  }
  if (Run_CurrentRoom == nullptr || !GateOpen(instance, type)) return;
  Event_PerformUnchecked(instance, other, objectIndex, type, number);
}

// A script error that escapes the event goes on to the frame's (or start-up's) handler, which ends
// the game in order: ending the process here, inside the event, would pull the runtime from under
// its running threads.
void Event_PerformOnInstance(KVObjectBase* self, KVObjectBase* other, int32_t type, int32_t number) {
  CInstance* instance = Instance_FromObject(self);
  if (self == nullptr) return;
  PerformEvent(self, other, instance != nullptr ? instance->object_index : -1, type, number);
}

void Event_PerformAll(int32_t type, int32_t number) {
  if (RoomChangePending() || Run_CurrentRoom == nullptr) return;
  for (CInstance* instance = Run_CurrentRoom->activeFirst; instance != nullptr;) {
    CInstance* next = instance->roomNext;  // the handler may move or destroy this one
    if (instance->IsAlive()) PerformEvent(instance, instance, instance->object_index, type, number);
    instance = next;
  }
}

void Event_PerformTimelineMoment(KVObjectBase* self, KVObjectBase* other, int32_t timeline, int32_t moment) {
  if (RoomChangePending()) return;
  CTimeLine* line = TimeLine_Get(timeline);
  if (line == nullptr) return;
  const uintptr_t word = line->GetMomentEvent(moment);
  if (word == 0) return;
  CurrentEventScope current(timeline, EVENT_TIMELINE_MOMENT, line->GetMomentTime(moment));
  if ((word & 1) != 0) {
    ScopedValue scratch;  // a result nobody reads
    Script_Perform(static_cast<int32_t>(word >> 1), self, other, 0, scratch.Get(), nullptr);
  } else {
    reinterpret_cast<CEvent*>(word)->Execute(self, other);
  }
}
