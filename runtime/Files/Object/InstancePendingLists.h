// The three lists of instance work that the frame applies after each group of events: the
// activation-change list (instances whose deactivated flag no longer matches the room list they
// sit in), the layer re-sync list (instances that must move to the layer of their new depth) and
// the object-change list (instances rebound by instance_change). Each is a PointerList made on
// first use with room for 32 entries; an instance appears at most once in each (AddUnique),
// except where instance_activate_all appends without the check.
#pragma once
#include "runtime/Platform/PointerList.h"

class CInstance;

using PendingInstanceList = PointerList<CInstance>;

PendingInstanceList& Instance_ActivationChangeList();
PendingInstanceList& Instance_LayerResyncList();
PendingInstanceList& Instance_ObjectChangeList();
