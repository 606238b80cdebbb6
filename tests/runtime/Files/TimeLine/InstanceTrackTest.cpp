// Instance tracks: the instances a sequence spawns per track path (twice for a nested sequence
// used twice), the position, angle and scale its sub-tracks give them, overrides by object and
// by instance, and what becomes of them when the sequence finishes or is destroyed.
#include <gtest/gtest.h>

#include "SequenceTestBuild.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "tests/runtime/Files/Object/InstanceTestWorld.h"

namespace {

constexpr int32_t kActor = 0, kOther = 1;

class InstanceTrackTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    Define(kActor, "obj_actor");
    Define(kOther, "obj_other");
    GameSpeed_SetFPS(&g_GameSpeed, 60);
  }
  void TearDown() override {
    GameSpeed_SetFPS(&g_GameSpeed, 0);
    InstanceWorld::TearDown();
  }

  // An instance track placing `object` over [0, 20), with its parameter sub-tracks.
  static CSequenceInstanceTrack* ActorTrack(int32_t object = kActor) {
    auto* track = static_cast<CSequenceInstanceTrack*>(Track_Create(TRACK_INSTANCE));
    auto* key = new CInstanceTrackKey();
    key->objectIndex = object;
    seq_test::AddKey(track->keyframeStore, 0, 20, key);
    return track;
  }

  // The instances of the object not destroyed.
  static int32_t CountOf(int32_t object) {
    int32_t n = 0;
    for (auto* node = Object_Get(object)->ownInstances.First(); node != nullptr; node = node->newer) {
      n += (node->item->instanceFlags & INSTANCE_DESTROYED) == 0;
    }
    return n;
  }
};

TEST_F(InstanceTrackTest, TheTrackDrivesPositionAngleAndScaleOfItsInstance) {
  CSequenceInstanceTrack* track = ActorTrack();
  seq_test::AddParameter(track, 14, {{0, {0, 10}}, {20, {100, 50}}});  // position
  seq_test::AddParameter(track, 8, {{0, {0}}, {20, {90}}});            // rotation
  seq_test::AddParameter(track, 15, {{0, {2, 3}}});                   // scale
  seq_test::Playing playing(seq_test::MakeSequence(0, 20, 1, 1, {track}));
  playing.instance->headPosition = 9;
  playing.Step();  // head 10
  ASSERT_EQ(playing.instance->instanceMap.Count(), 1);
  CInstance* actor = Instance_FindById(playing.Node()->instanceID);
  ASSERT_NE(actor, nullptr);
  EXPECT_FLOAT_EQ(actor->x, 50);
  EXPECT_FLOAT_EQ(actor->y, 30);
  EXPECT_NEAR(actor->image_angle, 45, 1e-4);
  EXPECT_NEAR(actor->image_xscale, 2, 1e-5);
  EXPECT_NEAR(actor->image_yscale, 3, 1e-5);
  EXPECT_EQ(actor->instanceFlags & (INSTANCE_IN_SEQUENCE | INSTANCE_MADE_BY_SEQUENCE | INSTANCE_VISIBLE),
            INSTANCE_IN_SEQUENCE | INSTANCE_MADE_BY_SEQUENCE | INSTANCE_VISIBLE);
  EXPECT_EQ(actor->sequenceInstance, playing.instance);

  // Placed by the element and its sequence's origin too.
  playing.element.x = 1000;
  playing.element.overrides = SEQUENCE_OVERRIDE_POSITION;
  playing.Step();  // head 11
  EXPECT_NEAR(actor->x, 1055, 1e-3);

  // The play-once sequence ends: the instance leaves the sequence but lives on.
  playing.instance->headPosition = 19.5f;
  playing.Step();
  EXPECT_TRUE(playing.instance->finished);
  EXPECT_EQ(actor->instanceFlags & INSTANCE_IN_SEQUENCE, 0u);
  EXPECT_EQ(actor->sequenceInstance, nullptr);
  EXPECT_EQ(CountOf(kActor), 1);
}

TEST_F(InstanceTrackTest, AnInstanceOffItsKeyframeIsHiddenButStaysBound) {
  CSequenceInstanceTrack* track = ActorTrack();
  seq_test::Playing playing(seq_test::MakeSequence(1, 40, 1, 1, {track}));
  playing.instance->headPosition = 25;
  playing.Step();
  ASSERT_EQ(CountOf(kActor), 1);
  EXPECT_EQ(playing.Node()->instanceID, -4) << "no instance under the head";
  playing.instance->instanceMap.ForEach([](SequenceInstanceBinding& b) {
    CInstance* actor = Instance_FindById(b.instanceId);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->instanceFlags & INSTANCE_VISIBLE, 0u);
    EXPECT_TRUE(b.owned);
  });
}

TEST_F(InstanceTrackTest, ANestedSequenceUsedTwiceSpawnsOneInstancePerPath) {
  CSequence* nested = seq_test::MakeSequence(1, 20, 1, 1, {ActorTrack()});
  auto* holder = static_cast<CSequenceSequenceTrack*>(Track_Create(TRACK_SEQUENCE));
  for (float frame : {0.0f, 20.0f}) {
    auto* key = new CSequenceTrackKey();
    key->sequenceIndex = nested->index;
    seq_test::AddKey(holder->keyframeStore, frame, 20, key);
  }
  {
    seq_test::Playing playing(seq_test::MakeSequence(1, 40, 1, 1, {holder}));
    playing.Step();
    EXPECT_EQ(playing.instance->instanceMap.Count(), 2);
    EXPECT_EQ(CountOf(kActor), 2);
  }
  UpdateActiveLists();
  EXPECT_EQ(CountOf(kActor), 0) << "destroying the sequence instance destroyed both";
}

TEST_F(InstanceTrackTest, OverridesReplaceTheSpawnedInstance) {
  CInstance* mine = Spawn(kOther, 5, 5);
  {
    seq_test::Playing playing(seq_test::MakeSequence(1, 20, 1, 1, {ActorTrack()}));
    playing.Step();
    ASSERT_EQ(CountOf(kActor), 1);
    CSequence* sequence = CSequenceManager::GetSequence(playing.instance->sequenceIndex);
    // An instance id takes the key's place: the spawned one is destroyed, this one is not owned.
    Sequence_PushDrawStack(sequence);
    playing.instance->BindInstances(sequence->firstTrack, kActor, mine->id, -1);
    Sequence_PopDrawStack();
    UpdateActiveLists();
    EXPECT_EQ(CountOf(kActor), 0);
    playing.Step();
    EXPECT_EQ(playing.Node()->instanceID, mine->id);
    EXPECT_NE(mine->instanceFlags & INSTANCE_IN_SEQUENCE, 0u);
  }
  UpdateActiveLists();
  ASSERT_EQ(Instance_FindById(mine->id), mine) << "taken over, not owned: it survives the sequence";
  EXPECT_EQ(mine->instanceFlags & (INSTANCE_IN_SEQUENCE | INSTANCE_MADE_BY_SEQUENCE), 0u);
  EXPECT_EQ(mine->sequenceInstance, nullptr);

  {
    // An object index: no instance until the next binding walk makes one of it.
    seq_test::Playing playing(seq_test::MakeSequence(1, 20, 1, 1, {ActorTrack()}));
    playing.Step();
    CSequence* sequence = CSequenceManager::GetSequence(playing.instance->sequenceIndex);
    Sequence_PushDrawStack(sequence);
    playing.instance->BindInstances(sequence->firstTrack, -3, kOther, -1);
    UpdateActiveLists();
    EXPECT_EQ(CountOf(kActor), 0);
    EXPECT_EQ(CountOf(kOther), 1) << "only `mine`";
    playing.instance->BindInstances(sequence->firstTrack, -1, -1, -1);
    Sequence_PopDrawStack();
    EXPECT_EQ(CountOf(kOther), 2);
  }
  UpdateActiveLists();
  EXPECT_EQ(CountOf(kOther), 1);
}

}  // namespace
