// A small world for the event passes: objects with compiled events loaded from a built data file,
// the object lists built from them, sprites, a running room whose instances enter the spatial
// index, and a record of every event that ran (its type, number, self and other). A test may add
// an action that runs inside each recorded event.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Path/Path_Main.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "tests/support/TestSprites.h"

namespace pass_test {

struct Raised {
  int32_t type;
  int32_t number;
  int32_t self;   // instance id
  int32_t other;  // instance id
};

inline std::vector<Raised>& RaisedEvents() {
  static std::vector<Raised> raised;
  return raised;
}

// Runs inside every recorded event, after it is recorded.
using EventAction = std::function<void(CInstance* self, CInstance* other)>;
inline EventAction& OnEvent() {
  static EventAction action;
  return action;
}

inline int32_t IdOf(KVObjectBase* object) {
  CInstance* instance = Instance_FromObject(object);
  return instance != nullptr ? instance->id : -1;
}

// The body of every test event.
inline void Record(::ksl::Context& ksl) {
  KVObjectBase* self = ksl.self.Object();
  KVObjectBase* other = ksl.other.Object();
  RaisedEvents().push_back({g_EventState.type, g_EventState.number, IdOf(self), IdOf(other)});
  if (OnEvent()) OnEvent()(Instance_FromObject(self), Instance_FromObject(other));
}

constexpr int32_t kBlockSprite = 0;

class EventPassWorld : public object_test::ObjectFixture {
 protected:
  void SetUp() override {
    RaisedEvents().clear();
    OnEvent() = nullptr;
    InstanceTree_Reset();
    Sprite_FreeAll();
    test_sprites::OpaqueAt(kBlockSprite, 16, 16, 1);  // a block, origin top left
    Room_SetLastInstanceId(100000);
  }
  void TearDown() override {
    OnEvent() = nullptr;
    RaisedEvents().clear();
    FreeRoomInstances();
    InstanceTree_Reset();
    Sprite_FreeAll();
    Path_FreeAll();
    g_PendingRoom = kRoomChangeNone;
  }

  // Loads the objects, builds their event lists and starts the room.
  void Build(std::vector<std::optional<kvd::Object>> objects) {
    ASSERT_TRUE(Load(std::move(objects))) << Errors();
    // The load's chunk pass begins by emptying the sprite table.
    test_sprites::OpaqueAt(kBlockSprite, 16, 16, 1);  // a block, origin top left
    ObjectLists_Build();
    InstanceSeam_StartRoom();
  }

  // A new instance at (x, y), entered into the room and the spatial index; with a sprite its box
  // is computed.
  static CInstance* Create(int32_t objectIndex, float x = 0, float y = 0, int32_t sprite = -1) {
    CInstance* instance = Run_CurrentRoom->CreateInstanceAtDepth(x, y, 0, objectIndex);
    if (sprite >= 0) {
      instance->SetSpriteIndex(sprite);
      instance->Compute_BoundingBox(true);
    }
    return instance;
  }

  // How many recorded events were (type, number) on the instance.
  static int32_t Count(int32_t type, int32_t number, const CInstance* self) {
    int32_t n = 0;
    for (const Raised& r : RaisedEvents()) n += r.type == type && r.number == number && r.self == self->id;
    return n;
  }
  static int32_t CountType(int32_t type, int32_t number) {
    int32_t n = 0;
    for (const Raised& r : RaisedEvents()) n += r.type == type && r.number == number;
    return n;
  }
};

}  // namespace pass_test

// An object event whose body records itself.
#define PASS_TEST_EVENT(object, event, n) \
  KV_OBJECT_EVENT(object, event, n) { pass_test::Record(ksl); }
