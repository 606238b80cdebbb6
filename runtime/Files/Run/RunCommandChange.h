// instance_change's core, shared by instance_change and position_change. The destroy with events
// that goes with it is CInstance::DestroyWithEvents (RunCommandChange.cpp).
#pragma once
#include <cstdint>

class KVObjectBase;

// Changes the instance into the object: "Asking to change into non-existing object: " for a
// missing object, "not an instance" for a non-instance, nothing for the same object. With perform,
// Destroy and Clean Up run first (unless Destroy has begun) and Pre-Create and Create after.
void Command_InstanceChange(KVObjectBase* instance, int32_t objectIndex, bool perform);
