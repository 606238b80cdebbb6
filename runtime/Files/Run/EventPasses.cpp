// The pass stamp, the listed-objects dispatch that the step and input passes share, and the alarm
// pass.
#include "runtime/Files/Run/EventPasses.h"

#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Run/EventPassWalk.h"
#include "runtime/Platform/ProfilerSections.h"

int64_t g_PassStamp = 0;

int64_t EventPass_TakeStamp() { return g_PassStamp++; }

bool EventPass_Skips(const CInstance* instance, int64_t stamp) {
  return !instance->IsAlive() || instance->creationStamp > stamp;
}

void EventPass_PerformForListed(int32_t type, int32_t number) {
  EventPass_ForEachListedInstance(type, number, EventPass_TakeStamp(), [=](CInstance* instance) {
    Event_PerformOnInstance(instance, instance, type, number);
  });
}

void HandleStep(int32_t number) {
  ProfilerMarkerScope profile(PROFILER_HANDLE_STEP);
  EventPass_PerformForListed(EVENT_STEP, number);
}

void HandleAlarm() {
  ProfilerMarkerScope profile(PROFILER_HANDLE_ALARM);
  const int64_t stamp = EventPass_TakeStamp();
  for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm) {
    const uint16_t bit = static_cast<uint16_t>(1u << alarm);
    // As the shared walk, but an object none of whose instances has this alarm counting is
    // passed over; the bit comes back as soon as one counts (SetAlarm sets it, also during
    // this walk).
    for (int32_t i = 0; i < ObjectLists_Count(EVENT_ALARM, alarm); ++i) {
      CObjectDef* object = Object_Get(ObjectLists_Objects(EVENT_ALARM, alarm)[i]);
      if (object == nullptr || (object->runningAlarms & bit) == 0) continue;
      object->runningAlarms &= static_cast<uint16_t>(~bit);
      for (SLinkedList<CInstance>::Node* node = object->ownInstances.First(); node != nullptr;) {
        CInstance* instance = node->item;
        node = node->newer;
        const int32_t left = instance->GetAlarm(alarm);
        if (left < 0) continue;  // idle
        if (EventPass_Skips(instance, stamp)) {
          object->runningAlarms |= bit;  // counts in a later pass
          continue;
        }
        instance->SetAlarm(alarm, left - 1);
        if (instance->GetAlarm(alarm) == 0) Event_PerformOnInstance(instance, instance, EVENT_ALARM, alarm);
      }
    }
  }
}
