// The event and alarm built-ins of the miscellaneous module: raising events by hand on `self`
// (event_perform, event_user, event_inherited, event_perform_object), queueing an asynchronous
// event (event_perform_async), and reading and setting the alarms of `self`. Compiled code calls
// three of them through the direct entry points below, which behave exactly as the built-ins.
//
// The handlers keep no state; the current event that event_inherited climbs from is the
// dispatcher's (Event.h).
#pragma once
#include <cstdint>

#include "runtime/Files/Function/FunctionTable.h"

namespace event_builtins {

KV_BUILTIN(F_EventInherited);
KV_BUILTIN(F_EventPerform);
KV_BUILTIN(F_EventPerformAsync);
KV_BUILTIN(F_EventUser);
KV_BUILTIN(F_EventPerformObject);
KV_BUILTIN(F_AlarmSet);
KV_BUILTIN(F_AlarmGet);

}  // namespace event_builtins

// The running event's handler in the parent of the running object, for self and other.
void KVC_EventInherited(KVObjectBase* self, KVObjectBase* other);
// Event (type, number) of self's own object, run for self.
void KVC_EventPerform(KVObjectBase* self, KVObjectBase* other, int32_t type, int32_t number);
// User event n: Other event 10 + n.
void KVC_EventUser(KVObjectBase* self, KVObjectBase* other, int32_t n);

// The first block of the miscellaneous module (its ids follow that order): event_inherited,
// event_perform, event_perform_async, event_user, event_perform_object.
void FunctionEvent_Register();
