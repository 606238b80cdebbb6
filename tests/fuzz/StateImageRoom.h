// The room of the state-image target and its seeds: managed instances of one object in the
// running room, the first holding a struct (that holds itself), an array with a text and a ref
// to the second. Freed with everything the instance code keeps when it goes.
#pragma once
#include <cstdint>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/GameActivationLists.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/multiplayer/RollbackSerializer.h"
#include "tests/runtime/Files/Object/RoomInstancesTestSupport.h"

namespace state_image_room {

constexpr int32_t kSlotA = 100000;
constexpr int32_t kSlotB = 100001;
constexpr int32_t kSlotC = 100002;

class Room {
 public:
  Room() {
    InstanceSeam_Reset();
    InstanceTree_Reset();
    InstanceSeam_StartRoom();
    Room_SetLastInstanceId(100000);
    Room_FlagActiveInstancesStale();
    Room_FlagDeactivatedInstancesStale();
    InstanceSeam_DefineObject(0, "obj_player", -1);
  }
  ~Room() {
    instance_test::FreeRoomInstances();
    InstanceTree_Reset();
    InstanceSeam_Reset();
  }

  // The two instances and their members; `ids` gets the id list of the room's image, and the
  // image itself is returned.
  std::vector<uint8_t> Build(std::vector<int32_t>* ids) {
    CInstance* first = Managed(10, 20);
    CInstance* second = Managed(30, 40);
    first->SetAlarm(3, 7);
    RValue shared{};
    RValue_NewStruct(&shared);
    RValue_Assign(shared.obj->SlotRef(kSlotA), &shared);
    RValue array{};
    array.arr = Array_CreateEmpty();
    array.kind = KIND_ARRAY;
    array.arr->Grow(2);
    RValue text{};
    RValue_InitString(&text, "loot");
    RValue_Assign(array.arr->ElementAt(1), &text);
    RValue ref{};
    RValue_FromInt32(&ref, second->id);
    ref.kind = KIND_REF;
    RValue_Assign(first->SlotRef(kSlotA), &shared);
    RValue_Assign(first->SlotRef(kSlotB), &array);
    RValue_Assign(first->SlotRef(kSlotC), &ref);
    RValue_Assign(second->SlotRef(kSlotA), &shared);
    RValue_FreeIfRef(&shared);
    RValue_FreeIfRef(&array);
    RValue_FreeIfRef(&text);
    IBuffer buffer(16, buffer_grow, 1);
    Rollback_WriteInstances(&buffer, ids);
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.UsedSize());
  }

 private:
  static CInstance* Managed(float x, float y) {
    CInstance* instance = Run_CurrentRoom->CreateInstanceAtDepth(x, y, 0, 0);
    instance->instanceFlags |= INSTANCE_MANAGED;
    return instance;
  }
};

}  // namespace state_image_room
