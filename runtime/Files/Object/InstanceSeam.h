// What variable access needs from the room, the object table and the instance lists: the
// instance with an id, object names and existence, and the walk over the instances a target
// names. The room, object and instance code replace the bodies in InstanceSeam.cpp, which keep a
// small world of their own (one room with an active and a deactivated list, objects with parents,
// the object-change and activation-change lists) that tests fill through InstanceSeam_*.
#pragma once
#include <cstdint>

class CInstance;
class KVObjectBase;
struct CRoom;

// The running room; null before the first room.
extern CRoom* Run_CurrentRoom;

// The instance with that id in any state (callers test the flags), or null.
CInstance* Instance_FindById(int32_t id);
// The object's name; "<undefined>" when the index names no object.
const char* Object_GetName(int32_t objectIndex);
bool Object_Exists(int32_t objectIndex);

// Visits the instances a target number names: -1 self, -2 other, -5 the global object (one object
// each), -3 the room's active list, an object index its all-instances list (own and descendants',
// oldest first), then the queued object changes and the queued activations that match, an
// instance id that instance. It does not skip destroyed instances: callers test the flags.
struct InstanceIterator {
  static constexpr int32_t STAGE_SINGLE = -1;
  static constexpr int32_t STAGE_ROOM = -2;
  static constexpr int32_t STAGE_OBJECT_LIST = 0;
  static constexpr int32_t STAGE_OBJECT_CHANGES = 1;
  static constexpr int32_t STAGE_ACTIVATIONS = 2;
  static constexpr int32_t STAGE_DEACTIVATED = 3;
  static constexpr int32_t STAGE_DONE = 4;

  void Begin(int32_t target, KVObjectBase* self, KVObjectBase* other, bool includeDeactivated);
  // The object at the cursor, or null when the walk is over.
  KVObjectBase* Current();
  void Next();

  int32_t node = 0;  // position in the object's all-instances list
  CInstance* roomCursor = nullptr;
  CInstance* deactivatedCursor = nullptr;
  int32_t objectIndex = -1;
  KVObjectBase* single = nullptr;
  int32_t target = 0;
  int32_t stage = STAGE_DONE;
  int32_t index = 0;  // position in a pending list
  bool includeDeactivated = false;
};

// --- The stand-in world (goes with the stand-in) ------------------------------------------------

// No room, no objects, empty lists; instances are left to the collector.
void InstanceSeam_Reset();
// Object `index` (below 64) with a name and a parent (-1 none).
void InstanceSeam_DefineObject(int32_t index, const char* name, int32_t parent);
// A room runs, with no instances yet.
void InstanceSeam_StartRoom();
// Enters an instance into the room's active list and the lists of its object and ancestors.
void InstanceSeam_AddToRoom(CInstance* instance);
// Moves an instance to the deactivated list (flags 0x2 and 0x80000).
void InstanceSeam_Deactivate(CInstance* instance);
// instance_change before the frame applies it: the object-change list, flag 0x40000, new index.
void InstanceSeam_QueueObjectChange(CInstance* instance, int32_t objectIndex);
// instance_activate of an instance in the deactivated list, before the frame moves it.
void InstanceSeam_QueueActivation(CInstance* instance);
