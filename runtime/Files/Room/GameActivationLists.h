// The two cached room lists that the activation built-ins walk: the alive instances of the room
// (active-instance list) and the deactivated ones (deactivated-instance list). Each is rebuilt
// only when its stale switch is set; every activation change, destroy, room change and instance
// creation sets the switches, so a walk never misses an instance that entered or changed state
// since the last rebuild.
#pragma once
#include "runtime/Platform/PointerList.h"

class CInstance;

void Room_FlagActiveInstancesStale();
void Room_FlagDeactivatedInstancesStale();

// The alive instances of the room's active list and, while activations are queued, the alive
// ones still in its deactivated list; rebuilt when stale.
PointerList<CInstance>& Room_ActiveInstances();
// The instances whose only alive-mask bit is deactivated: those still in the room's active list
// (while activations are queued), then those of the deactivated list; rebuilt when stale or when
// a visit callback is given, which sees each before it is appended.
using DeactivatedVisit = void (*)(CInstance* instance);
PointerList<CInstance>& Room_DeactivatedInstances(DeactivatedVisit visit = nullptr);
