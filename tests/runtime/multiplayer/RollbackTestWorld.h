// The instance world of the rollback tests: managed instances of one object in the running room,
// and the room's image written and restored through buffers of alignment 1.
#pragma once
#include <vector>

#include "RollbackImageBytes.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/multiplayer/RollbackDeserializer.h"
#include "runtime/multiplayer/RollbackSerializer.h"

namespace rollback_test {

// Gives the tests three member slots and helpers that turn the room into bytes and back;
// WriteRoom's id list goes with its image into Restore.
constexpr int32_t kSlotA = 100000;
constexpr int32_t kSlotB = 100001;
constexpr int32_t kSlotC = 100002;

class RollbackWorld : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    // Managed spawns object 0, so it must be defined first.
    Define(0, "obj_player");
  }

  static CInstance* Managed(float x, float y) {
    CInstance* instance = Spawn(0, x, y);
    instance->instanceFlags |= INSTANCE_MANAGED;
    return instance;
  }
  static void Set(CInstance* instance, int32_t slot, const RValue* value) {
    RValue_Assign(instance->SlotRef(slot), value);
  }
  static std::vector<uint8_t> WriteRoom(std::vector<int32_t>* ids) {
    // Alignment 1 puts no padding between values, so images can be compared byte for byte.
    IBuffer buffer(16, buffer_grow, 1);
    EXPECT_TRUE(Rollback_WriteInstances(&buffer, ids));
    return Written(buffer);
  }
  static bool Restore(const std::vector<uint8_t>& image, const std::vector<int32_t>* ids) {
    // The extra byte keeps the size above zero for an empty image.
    IBuffer buffer(static_cast<int32_t>(image.size()) + 1, buffer_grow, 1);
    buffer.WriteBytes(image.data(), static_cast<int32_t>(image.size()), 1);
    // Writing leaves the position at the end; reading has to start from 0.
    buffer.Seek(0, 0);
    return Rollback_ReadInstances(&buffer, ids);
  }
};

}  // namespace rollback_test
