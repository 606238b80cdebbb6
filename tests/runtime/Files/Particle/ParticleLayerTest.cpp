// Systems on room layers: the element a system gets, the layer it follows by name into the next
// room, the systems that end with their room, clearing with reset and the deferred depth change.
#include "runtime/Files/Particle/Particle.h"
#include "runtime/Files/Room/LayerTestSupport.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

using namespace layer_test;

class ParticleLayerTest : public LayerFixture {
 protected:
  void SetUp() override {
    Particle_Reset();
    kvd::Room first, second;
    first.name = "rm_first";
    first.layers = {MakeLayer("Effects", 10, 1, 300), MakeLayer("Instances", 11, 2, 0)};
    second.name = "rm_second";
    second.layers = {MakeLayer("Instances", 20, 2, 0)};
    ASSERT_TRUE(LoadRooms({first, second}, WAD_FV_CURRENT, {0, 1})) << Errors();
    ASSERT_TRUE(LayoutGeneration2);
    room = Enter(0);
  }
  void TearDown() override { Particle_Reset(); }

  // The layer holding the system's element in the current room.
  const CLayer* LayerOf(int32_t system) { return Layer_Find(Run_CurrentRoom, ParticleSystem_GetLayer(system)); }

  CRoom* room = nullptr;
};

TEST_F(ParticleLayerTest, ANamedLayerSystemFollowsItsLayerAndANonPersistentOneEndsWithTheRoom) {
  const int32_t kept = ParticleSystem_Create(10, true);
  const int32_t ended = ParticleSystem_Create(10, false);
  const int32_t automatic = ParticleSystem_Create(-1, true);
  ASSERT_GE(kept, 0);
  EXPECT_EQ(ParticleSystem_Find(kept)->depth, 300.0f);
  EXPECT_EQ(ParticleSystem_GetLayer(kept), 10);
  ASSERT_NE(LayerOf(automatic), nullptr);
  EXPECT_TRUE(LayerOf(automatic)->automatic);
  EXPECT_EQ(ParticleSystem_Create(999, true), -1);  // no such layer

  ParticleSystem_LeaveRoom();
  EXPECT_EQ(ParticleSystem_Find(ended), nullptr);
  room = Enter(1);
  ParticleSystem_EnterRoom();
  const CLayer* follow = LayerOf(kept);
  ASSERT_NE(follow, nullptr);
  EXPECT_STREQ(follow->name, "Effects");  // made at the system's depth, as the room had none
  EXPECT_EQ(follow->depth, 300);
  EXPECT_FALSE(follow->automatic);
  ASSERT_NE(LayerOf(automatic), nullptr);
  EXPECT_TRUE(LayerOf(automatic)->automatic);
  EXPECT_EQ(LayerOf(automatic)->depth, 0);
}

TEST_F(ParticleLayerTest, ClearWithResetAndTheDeferredDepthChangeMoveTheElement) {
  const int32_t s = ParticleSystem_Create(10, true);
  ParticleSystem_Clear(s, true);
  ASSERT_NE(LayerOf(s), nullptr);
  EXPECT_TRUE(LayerOf(s)->automatic);
  EXPECT_EQ(LayerOf(s)->depth, 0);
  const int32_t element = ParticleSystem_Find(s)->layerElementId;
  ParticleSystem_Clear(s, true);  // already on a layer of depth 0: stays
  EXPECT_EQ(ParticleSystem_Find(s)->layerElementId, element);

  ParticleSystem_SetDepth(s, 12.7f);
  EXPECT_EQ(LayerOf(s)->depth, 0);  // until the frame applies the change
  ParticleSystem_ApplyDepth(s);
  EXPECT_EQ(LayerOf(s)->depth, 12);
  EXPECT_TRUE(LayerOf(s)->automatic);

  ParticleSystem_SetLayer(s, 10);
  EXPECT_EQ(ParticleSystem_GetLayer(s), 10);
  EXPECT_EQ(ParticleSystem_Find(s)->depth, 300.0f);
  ParticleSystem_Destroy(s);
  EXPECT_EQ(ParticleSystem_GetLayer(s), -1);
}

}  // namespace
