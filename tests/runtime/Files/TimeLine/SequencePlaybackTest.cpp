// The head of a playing sequence: the wrap of each playback mode, the advance per game frame by
// speed type, finishing, pausing and script changes; the evaluation tree it builds, nested
// sequences, and a sequence that contains itself.
#include <gtest/gtest.h>

#include <cmath>

#include "SequenceTestBuild.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/TimeLine/TrackPath.h"
#include "runtime/Platform/Console.h"
#include "tests/runtime/Platform/ConsoleTestSupport.h"

namespace {

using seq_test::MakeSequence;
using seq_test::Playing;

// Drives sequences built in code through the manager's element update, one call per game frame,
// and reads the outcome from the instance and its evaluation tree. The wrap arithmetic is checked
// alone from a table of cases; the other tests build a sequence, let Playing create an instance
// and an element for it, and call Step. They share two globals: the game speed, which the fixture
// sets before each test, and the path of sequences being evaluated, which must be empty again once
// a step returns.
struct WrapCase {
  int32_t mode;
  float length, head, direction;
  float wantHead, wantDirection;
  bool wantFinished, wantWrapped;
};

TEST(SequencePlaybackTest, WrapHeadAppliesEachPlaybackMode) {
  // A row gives mode, length, head and direction, then the expected head, direction, finished and
  // wrapped. A loop shifts the head by one length and keeps the direction: -0.5 + 10 = 9.5.
  // Ping-pong reflects it and turns the direction: 10.5 is 0.5 past the end, so 10 - 0.5 = 9.5
  // with direction -1.
  const WrapCase cases[] = {
      {1, 10, 10.25f, 1, 0.25f, 1, false, true},  // loop
      {1, 10, -0.5f, -1, 9.5f, -1, false, true},
      {1, 10, 5, 1, 5, 1, false, false},
      {2, 10, 10.5f, 1, 9.5f, -1, false, true},  // ping-pong
      {2, 10, -0.5f, -1, 0.5f, 1, false, true},
      {2, 10, 25, 1, 5, 1, false, true},  // 25 / 10 = 2 reflections: forward again
      {0, 10, 10.3f, 1, 10, 1, true, true},  // once: reaching the end it moves to
      {0, 10, -0.2f, -1, 0, -1, true, true},
      {0, 10, -3, 1, 0, 1, false, false},  // moving away from the start it is clamped to
      {0, 10, 10, -1, 10, -1, false, false},
      {2, 0, 3, 1, 0, 1, false, true},  // length 0: no division by zero, the head stays 0
      {1, 0, 3, 1, 0, 1, false, true},
      {5, 10, 42, 1, 42, 1, false, false},  // an unknown mode leaves the head alone
  };
  for (const WrapCase& c : cases) {
    CSequence sequence;
    sequence.loopmode = c.mode;
    sequence.length = c.length;
    float head = c.head, direction = c.direction;
    // finished starts true, so the rows that want false prove that WrapHead writes it; wrapped
    // starts false, so there it is the rows that want true that prove a write.
    bool finished = true, wrapped = false;
    CSequence::WrapHead(&sequence, &head, &direction, &finished, &wrapped);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " length " << c.length << " head " << c.head);
    EXPECT_FLOAT_EQ(head, c.wantHead);
    EXPECT_EQ(direction, c.wantDirection);
    EXPECT_EQ(finished, c.wantFinished);
    EXPECT_EQ(wrapped, c.wantWrapped);
  }
}

// Speed type 0 is converted through the global game speed, so the expected heads hold only at 60
// frames a second. Teardown sets the rate to 0, so no later test runs at this one by accident.
class PlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override { GameSpeed_SetFPS(&g_GameSpeed, 60); }
  void TearDown() override { GameSpeed_SetFPS(&g_GameSpeed, 0); }
};

TEST_F(PlaybackTest, TheHeadAdvancesBySpeedTypeAndAPlayOnceSequenceFinishes) {
  // Speed type 0: 30 frames a second in a 60-frame game is half a frame per game frame.
  Playing perSecond(MakeSequence(1, 100, 30, 0, {}));
  perSecond.Step();
  perSecond.Step();
  EXPECT_FLOAT_EQ(perSecond.instance->headPosition, 1.0f);
  EXPECT_FLOAT_EQ(perSecond.instance->previousHead, 0.5f);

  // Speed type 1: frames per game frame, scaled by the instance's speed scale.
  Playing perFrame(MakeSequence(0, 10, 2, 1, {}));
  // The step becomes 2 * 1.5 = 3 frames: the head goes from 6 to 9, then to 12, which play-once
  // mode clamps to the length 10 and reports as finished.
  perFrame.instance->speedScale = 1.5f;
  perFrame.instance->headPosition = 6;
  perFrame.Step();
  EXPECT_FLOAT_EQ(perFrame.instance->headPosition, 9);
  EXPECT_FALSE(perFrame.instance->finished);
  perFrame.Step();
  EXPECT_FLOAT_EQ(perFrame.instance->headPosition, 10);
  EXPECT_TRUE(perFrame.instance->finished);
  EXPECT_TRUE(perFrame.instance->wrapped);
  // Had this third step been processed, previousHead would have become 10; it still holds the 9
  // from the step that finished.
  perFrame.Step();
  EXPECT_FLOAT_EQ(perFrame.instance->headPosition, 10);
  EXPECT_FLOAT_EQ(perFrame.instance->previousHead, 9) << "a finished instance is left alone";
}

TEST_F(PlaybackTest, APausedInstanceIsReevaluatedOnlyWhenItsElementChanged) {
  auto* group = Track_Create(TRACK_GROUP);
  seq_test::AddParameter(group, 14, {{0, {0, 0}}, {10, {10, 20}}});
  Playing playing(MakeSequence(1, 10, 1, 1, {group}));
  playing.Step();
  ASSERT_NE(playing.Node(), nullptr);
  // The position runs linearly from (0, 0) at frame 0 to (10, 20) at frame 10, so head 1 gives x
  // 1.
  EXPECT_FLOAT_EQ(playing.Node()->posx, 1);
  playing.instance->Pause();
  playing.Step();
  EXPECT_FLOAT_EQ(playing.instance->headPosition, 1) << "paused: not advanced";

  // A script moved the element: evaluated at the same head with the new placement.
  playing.element.x = 50;
  // The mask tells the update which part of the placement changed; setting x alone would leave it
  // empty.
  playing.element.overrides = SEQUENCE_OVERRIDE_POSITION;
  playing.Step(true);
  EXPECT_FLOAT_EQ(playing.instance->headPosition, 1);
  EXPECT_EQ(playing.element.overrides, 0u) << "the changed mask is cleared after the evaluation";
  playing.instance->Play();
  playing.Step();
  EXPECT_FLOAT_EQ(playing.instance->headPosition, 2);
}

TEST_F(PlaybackTest, AnInstanceOfNoSequenceStartsAndStaysStill) {
  CSequence* gone = MakeSequence(1, 10, 1, 1, {});
  Playing playing(gone);
  // Playing reads the sequence's index in its constructor, so the sequence can only be destroyed
  // afterwards. The instance then holds an index that leads to no sequence, and the step must
  // still mark it started and leave the path empty.
  CSequenceManager::DestroySequence(gone);
  playing.Step();
  EXPECT_TRUE(playing.instance->started);
  EXPECT_EQ(playing.instance->headPosition, 0);
  EXPECT_EQ(SequenceEvalPath.count, 0);
}

TEST_F(PlaybackTest, ChildrenInheritBlendAndGetTheParentsOriginInTheirPlace) {
  auto* parent = Track_Create(TRACK_GROUP);
  auto* tint = static_cast<CSequenceColorTrack*>(Track_Create(TRACK_COLOUR));
  tint->subType = 10;  // blend_multiply
  auto* key = new CColorTrackKey();
  // Red is the lowest byte and alpha the highest. Green 0x80 is 128, which becomes the factor 128
  // / 255, about 0.502.
  key->colour = 0xFF0000FFu | (0x80u << 8) | (0xFFu << 16);  // red 1, green 0.5, blue 1, alpha 1
  seq_test::AddKey(tint->keyframeStore, 0, 10, key);
  seq_test::AddChild(parent, tint);
  seq_test::AddParameter(parent, 16, {{0, {10, 0}}});  // origin
  auto* plain = Track_Create(TRACK_GROUP);
  auto* tinted = Track_Create(TRACK_GROUP);
  auto* ownTint = static_cast<CSequenceColorTrack*>(Track_Create(TRACK_COLOUR));
  ownTint->subType = 10;
  auto* half = new CColorTrackKey();
  half->colour = 0xFF808080u;
  seq_test::AddKey(ownTint->keyframeStore, 0, 10, half);
  seq_test::AddChild(tinted, ownTint);
  seq_test::AddChild(parent, plain);
  seq_test::AddChild(parent, tinted);
  Playing playing(MakeSequence(1, 10, 1, 1, {parent}));
  playing.Step();
  TrackEvalNode* p = playing.Node();
  ASSERT_NE(p, nullptr);
  // The colour and origin tracks act on their parent and get no node here, so the first two nodes
  // are plain and tinted, in the order they were added.
  TrackEvalNode* a = p->activeTracks;
  ASSERT_NE(a, nullptr);
  TrackEvalNode* b = a->next;
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(a->colourMultiply[1], 128 / 255.0f, 1e-6) << "taken from the parent";
  // Parent and child both hold 128 / 255 in green, so the product is about 0.252. Red is 1 in the
  // parent, which leaves only the child's factor.
  EXPECT_NEAR(b->colourMultiply[1], 128 / 255.0f * 128 / 255.0f, 1e-6) << "the product of both";
  EXPECT_NEAR(b->colourMultiply[0], 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(a->matrix[12], 10) << "shifted by the parent's origin";

  parent->traits = 1;
  playing.instance->headPosition = 3;
  playing.Step();
  // The node pointer comes from the first step, so this also relies on the tree keeping its nodes
  // from one evaluation to the next.
  EXPECT_FLOAT_EQ(a->matrix[12], 0) << "traits bit 0: no shift";
}

TEST_F(PlaybackTest, ASequenceTrackPlaysItsNestedSequenceAtTheLocalHead) {
  auto* inner = Track_Create(TRACK_GROUP);
  seq_test::AddParameter(inner, 14, {{0, {0, 0}}, {20, {20, 0}}});
  CSequence* nested = MakeSequence(1, 20, 60, 0, {inner});  // twice the parent's speed
  auto* holder = static_cast<CSequenceSequenceTrack*>(Track_Create(TRACK_SEQUENCE));
  auto* key = new CSequenceTrackKey();
  key->sequenceIndex = nested->index;
  seq_test::AddKey(holder->keyframeStore, 10, 5, key);
  Playing playing(MakeSequence(1, 30, 30, 0, {holder}));
  playing.instance->headPosition = 12.2f;  // 0.5 a frame: 12.7, inside [10, 15)
  playing.Step();
  TrackEvalNode* node = playing.Node();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->sequence, nested);
  EXPECT_EQ(node->sequenceID, nested->index);
  ASSERT_NE(node->activeTracks, nullptr);
  // The parent head 12.7 less the keyframe's start 10 is 2.7. The nested sequence runs at 60
  // against 30, so its head is 5.4, and its position track gives x equal to the frame.
  EXPECT_NEAR(node->activeTracks->posx, 2.7f * 2, 1e-4) << "local head 2.7 at twice the speed";

  playing.instance->headPosition = 20;
  playing.Step();
  // The head is now 20.5, past the keyframe's end at 15. The node stays in the tree and only its
  // sequence is cleared.
  EXPECT_EQ(node->sequence, nullptr) << "the keyframe is not under the head";
}

TEST_F(PlaybackTest, ASequenceInsideItselfIsEvaluatedAndBoundOnce) {
  auto* holder = static_cast<CSequenceSequenceTrack*>(Track_Create(TRACK_SEQUENCE));
  CSequence* self = MakeSequence(1, 30, 1, 1, {holder});
  auto* key = new CSequenceTrackKey();
  // The key needs the index of the sequence that holds its track, so it is added after
  // MakeSequence has handed the track over.
  key->sequenceIndex = self->index;
  seq_test::AddKey(holder->keyframeStore, 0, 30, key);
  auto* audio = static_cast<CSequenceAudioTrack*>(Track_Create(TRACK_AUDIO));
  auto* sound = new CAudioTrackKey();
  sound->soundIndex = 0;
  seq_test::AddKey(audio->keyframeStore, 0, 30, sound);
  seq_test::AddChild(holder, audio);
  self->name = Sequence_CopyName("seq_self");
  Playing playing(self);
  // The message comes once, during the first step, so the capture has to be in place before it.
  ConsoleCapture console(g_DebugConsole);
  playing.Step();  // returns: neither the walks nor the evaluation descend for ever
  playing.Step();
  EXPECT_EQ(console.text, "Sequence seq_self contains itself; the inner copy is not played\n") << "said once";
  // An entry left on the path by the refused inner copy would make later evaluations take this
  // sequence for one already being played.
  EXPECT_EQ(SequenceEvalPath.count, 0);
  ASSERT_NE(playing.Node(), nullptr);
  EXPECT_EQ(playing.Node()->sequence, nullptr);
  EXPECT_EQ(playing.Node()->activeTracks->track, audio) << "the audio sub-track has its one node";
  EXPECT_EQ(playing.Node()->activeTracks->next, nullptr);
}

}  // namespace
