// Sprites that take their frames from a sequence: the frame the frame track shows at a position,
// and an instance whose image index a script set going on from the matching position.
#include <gtest/gtest.h>

#include "SequenceTestBuild.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/TimeLine/SpriteSequence.h"
#include "tests/runtime/Files/Object/InstanceTestWorld.h"

namespace {

// A looping sequence of `length` whose first track holds (frame, length, image) keys.
CSequence* FramesSequence(float length, std::initializer_list<std::array<float, 3>> keys) {
  auto* track = static_cast<CSequenceSpriteFramesTrack*>(Track_Create(TRACK_SPRITE_FRAMES));
  for (const auto& k : keys) {
    auto* key = new CSpriteFramesTrackKey();
    key->imageIndex = int32_t(k[2]);
    seq_test::AddKey(track->keyframeStore, k[0], k[1], key);
  }
  return seq_test::MakeSequence(1, length, 1, 1, {track});
}

TEST(SpriteSequenceTest, TheFrameAtAPositionBlendsTowardsTheNextKey) {
  CSequence* sequence = FramesSequence(8, {{0, 1, 0}, {4, 2, 2}});
  struct Case {
    float x, want;
  };
  for (const Case& c : {Case{0, 0}, Case{0.5f, 0.25f}, Case{4, 2}, Case{5, 2.5f}, Case{3, 2}, Case{-1, 0}}) {
    EXPECT_FLOAT_EQ(Sequence_SpriteFrameAt(sequence, c.x), c.want) << "x " << c.x;
  }
  EXPECT_EQ(Sequence_SpriteFrameAt(FramesSequence(8, {}), 1), -1);
  EXPECT_EQ(Sequence_SpriteFrameKeyAt(sequence, 4.5f), 2);
  EXPECT_EQ(Sequence_SpriteFrameKeyAt(sequence, 2), -1);
}

class SpriteSequenceInstanceTest : public instance_test::InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    GameSpeed_SetFPS(&g_GameSpeed, 60);
    LayoutGeneration2 = true;
  }
  void TearDown() override {
    LayoutGeneration2 = false;
    GameSpeed_SetFPS(&g_GameSpeed, 0);
    InstanceWorld::TearDown();
  }
};

TEST_F(SpriteSequenceInstanceTest, AnImageIndexSetByAScriptMovesTheSequencePosition) {
  CSprite* sprite = test_sprites::OpaqueAt(0, 4, 4, 4);
  sprite->sequence = FramesSequence(4, {{0, 1, 0}, {1, 1, 1}, {2, 1, 2}, {3, 1, 3}});
  sprite->hasSequenceFrames = true;
  Define(0, "obj_spin")->spriteIndex = 0;
  CInstance* spinner = Spawn(0, 0, 0);
  spinner->image_speed = 0.5f;
  spinner->AdvanceImage();
  EXPECT_FLOAT_EQ(spinner->sequenceHead, 0.5f);
  EXPECT_FLOAT_EQ(spinner->image_index, 0.5f);

  spinner->image_index = 2;  // a script: the position of frame 2, then the step
  spinner->AdvanceImage();
  EXPECT_FLOAT_EQ(spinner->sequenceHead, 2.5f);
  EXPECT_FLOAT_EQ(spinner->image_index, 2.5f);
  sprite->sequence = nullptr;  // the sequence is the collector's
  sprite->hasSequenceFrames = false;
}

}  // namespace
