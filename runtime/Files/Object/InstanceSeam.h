// The running room pointer, and a small world for tests: objects defined by index in the real
// object table, one room whose lists they fill, and the pending lists of the instance code.
// The room code takes over Run_CurrentRoom; the InstanceSeam_* helpers stay for tests.
#pragma once
#include <cstdint>

#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstanceIterator.h"
#include "runtime/Files/Object/Object_Main.h"

class CInstance;
struct CRoom;

// The running room; null before the first room.
extern CRoom* Run_CurrentRoom;

// --- The test world -------------------------------------------------------------------------------

// No room, no objects (the object table is freed), empty pending lists and id map; instances are
// left to the collector.
void InstanceSeam_Reset();
// Object `index` with a name and a parent (-1 none), linked to its parent when that exists.
void InstanceSeam_DefineObject(int32_t index, const char* name, int32_t parent);
// A room runs, with no instances yet.
void InstanceSeam_StartRoom();
// Enters an instance into the room's active list, the id map and the lists of its object and
// ancestors.
void InstanceSeam_AddToRoom(CInstance* instance);
// Moves an instance to the deactivated list (flags 0x2 and 0x80000), out of its object's lists.
void InstanceSeam_Deactivate(CInstance* instance);
// instance_change before the frame applies it: the object-change list, flag 0x40000, new index.
void InstanceSeam_QueueObjectChange(CInstance* instance, int32_t objectIndex);
// instance_activate of an instance in the deactivated list, before the frame moves it.
void InstanceSeam_QueueActivation(CInstance* instance);
