// The event and alarm built-ins: argument reading over the dispatcher (Event.h) and the alarm
// fields of the instance.
#include "runtime/Files/Function/FunctionEvent.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"

void KVC_EventInherited(KVObjectBase* self, KVObjectBase* other) {
  const CObjectDef* running = Object_Get(g_EventState.object);
  if (running == nullptr) {
    Error_Report("Attempt to dispatch event on non-instance object");
    return;
  }
  // Every object's map already holds its nearest inherited handler, so the parent's entry is the
  // next one up the chain; a parent of -1 runs nothing.
  PerformEvent(self, other, running->parentIndex, g_EventState.type, g_EventState.number);
}

void KVC_EventPerform(KVObjectBase* self, KVObjectBase* other, int32_t type, int32_t number) {
  Event_PerformOnInstance(self, other, type, number);
}

void KVC_EventUser(KVObjectBase* self, KVObjectBase* other, int32_t n) {
  // Wraps instead of overflowing for a far-out n; such a number names no event.
  const int32_t number = static_cast<int32_t>(static_cast<uint32_t>(n) + EVENT_OTHER_USER0);
  Event_PerformOnInstance(self, other, EVENT_OTHER, number);
}

namespace event_builtins {

KV_BUILTIN(F_EventInherited) { KVC_EventInherited(self, other); }

KV_BUILTIN(F_EventPerform) {
  const int32_t type = KVGI32(args, 0);
  const int32_t number = KVGI32(args, 1);
  KVC_EventPerform(self, other, type, number);
}

KV_BUILTIN(F_EventPerformAsync) {
  const int32_t number = KVGI32(args, 0);
  const int32_t map = KVGI32(args, 1);
  AsyncEvent_PostMap(map, number);
}

KV_BUILTIN(F_EventUser) { KVC_EventUser(self, other, KVGI32(args, 0)); }

KV_BUILTIN(F_EventPerformObject) {
  const int32_t object = KVGI32(args, 0);
  const int32_t type = KVGI32(args, 1);
  const int32_t number = KVGI32(args, 2);
  PerformEvent(self, other, object, type, number);
}

KV_BUILTIN(F_AlarmSet) {
  const int32_t index = KVGI32(args, 0);
  const int32_t value = KVGI32(args, 1);
  if (CInstance* instance = Instance_FromObject(self)) instance->SetAlarm(index, value);
}

KV_BUILTIN(F_AlarmGet) {
  const int32_t index = KVGI32(args, 0);
  const CInstance* instance = Instance_FromObject(self);
  RValue_AssignReal(result, instance != nullptr ? instance->GetAlarm(index) : -1);
}

}  // namespace event_builtins
