// The instance work that events queue during a group of the update and that the frame applies
// between groups, so that the room's lists change only between passes: activation changes, object
// changes, depth changes and particle-system depth changes.
//
// The queues are the instance code's activation and object-change lists (InstancePendingLists.h),
// the depth-change list of the `depth` variable (Variable_BuiltIn.h) with the layer re-sync list
// of object changes, and the particle depth list kept here. Main thread only.
#pragma once
#include <cstdint>

class CInstance;

// Applies every queue: activation (the room syncs its two lists), object changes (items added
// meanwhile included), depth changes, particle depth changes; then the audio-group load step.
void UpdateActiveLists();
// Empties the depth queue: version-1 data re-sorts the room's active list by the new depths (all
// queued instances unlinked first, then each inserted again); version-2 data places each again
// on the layer of its depth.
void Run_ApplyDepthChanges();
// The room syncs its lists to the deactivated flags; the activation queue is emptied.
void Run_ApplyActivation();
// Empties the object-change and depth queues (start-up).
void Run_ClearChangeQueues();
// A particle system whose depth changed goes to the layer of its new depth at the next boundary.
void Run_QueueParticleDepthChange(int32_t system);

// Takes an instance out of every queue (it is being freed); its room unlinks it afterwards.
void Run_RemoveFromPendingLists(CInstance* instance);

