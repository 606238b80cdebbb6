// The asynchronous-event pass: the list's delivery (AsyncEvent_Deliver) walks the entries under
// "HttpMutex" and "DsMutex" and hands every event to Async_Dispatch, which raises it on the
// instances. Both locks are scope-held by the delivery, so a script error that leaves a handler
// releases them on its way to the tick; request threads, which take the same locks in the same
// order, then go on.
#include "runtime/Files/IO/AsyncEventList.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Run/EventPassWalk.h"

namespace {

void RaiseAsyncEvent(int32_t number, void*) { Async_Dispatch(number); }

}  // namespace

void HandleAsync() { AsyncEvent_Deliver(RaiseAsyncEvent, nullptr); }

void Async_Dispatch(int32_t number) {
  if (!AsyncEvent_IsDeliverable(number)) return;
  // The room's sequences get the event first once sequences exist.
  EventPass_ForEachListedInstance(EVENT_OTHER, number, EventPass_TakeStamp(), [=](CInstance* instance) {
    Event_PerformUnchecked(instance, instance, instance->object_index, EVENT_OTHER, number);
  });
}
