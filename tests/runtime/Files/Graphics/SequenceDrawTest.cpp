// Which frame a graphic track of a sequence shows, and how fast a sprite plays inside a sequence.
#include <gtest/gtest.h>

#include "runtime/Files/Graphics/SequenceDraw.h"
#include "runtime/Files/TimeLine/Sequence.h"

namespace {

// The time since the key's start is held between 0 and the key's length, multiplied by the speed,
// cut to a whole frame and wrapped into the frame count. At half speed 7 becomes 3.5 and shows
// frame 3; at full speed 7 of five frames wraps to 2. A script's index is clamped instead, so 9
// gives frame 4.
TEST(SequenceDrawTest, AGraphicTrackPicksItsFrameFromTheTimeInsideItsKey) {
  struct Case {
    const char* what;
    int32_t frames;
    float head, keyFrame, keyLength, speed;
    bool indexOverride;
    // A played value of -1 leaves the time in charge. With 6 played frames at speed 0.5 the result
    // is 3, whatever the head says.
    float imageIndex, played;
    float expected;
  } cases[] = {
      {"one frame always shows frame 0", 1, 7, 0, 10, 1, false, 0, -1, 0},
      {"the time since the key's start", 5, 13, 10, 10, 1, false, 0, -1, 3},
      {"before its key the track shows its first frame", 5, 3, 10, 10, 1, false, 0, -1, 0},
      {"past the key's end the time stops", 5, 30, 10, 4, 1, false, 0, -1, 4},
      {"frames wrap past the last", 5, 7, 0, 20, 1, false, 0, -1, 2},
      {"half speed", 5, 7, 0, 20, 0.5f, false, 0, -1, 3},
      {"position -1 of five frames is frame 4", 5, 1, 0, 20, -1, false, 0, -1, 4},
      {"position -5 of five frames is frame 0", 5, 5, 0, 20, -1, false, 0, -1, 0},
      {"a script's index is truncated", 5, 1, 0, 20, 1, true, 2.7f, -1, 2},
      {"a script's index is kept to the frames", 5, 1, 0, 20, 1, true, 9, -1, 4},
      {"a negative index is frame 0", 5, 1, 0, 20, 1, true, -3, -1, 0},
      {"played image-speed frames replace the time", 5, 1, 0, 20, 0.5f, false, 0, 6, 3},
  };
  for (const Case& c : cases) {
    GraphicFrameInput in{};
    in.frameCount = c.frames;
    // Both heads are equal, so no row depends on a step between two frames.
    in.head = in.previousHead = c.head;
    in.keyFrame = c.keyFrame;
    in.keyLength = c.keyLength;
    in.speedFactor = c.speed;
    in.indexOverride = c.indexOverride;
    in.imageIndex = c.imageIndex;
    in.playedFrames = c.played;
    EXPECT_FLOAT_EQ(Sequence_GraphicFrame(in), c.expected) << c.what;
  }
}

// The first argument says how the second is read: 0 is frames per second, divided by the owner's
// 30, and 1 is taken as it stands.
TEST(SequenceDrawTest, ASpritesSpeedIsMeasuredInFramesOfTheSequenceShowingIt) {
  CSequence owner, frames, framesPerGameFrame;
  owner.playbackSpeed = 30;
  frames.playbackSpeed = 15;
  framesPerGameFrame.playbackSpeed = 2;
  framesPerGameFrame.playbackSpeedType = 1;
  EXPECT_FLOAT_EQ(Sequence_SpriteSpeedFactor(0, 0, nullptr, &owner), 1) << "speed 0 keeps step with the sequence";
  EXPECT_FLOAT_EQ(Sequence_SpriteSpeedFactor(0, 15, nullptr, &owner), 0.5f) << "frames per second over the sequence's";
  EXPECT_FLOAT_EQ(Sequence_SpriteSpeedFactor(1, 2, nullptr, &owner), 2) << "frames per game frame";
  // The frame sequence's own 15 replaces the 60 passed in: 15 / 30 = 0.5, not 2.
  EXPECT_FLOAT_EQ(Sequence_SpriteSpeedFactor(0, 60, &frames, &owner), 0.5f) << "the sprite's frame sequence decides";
  CSequence still;
  still.playbackSpeed = 0;
  EXPECT_FLOAT_EQ(Sequence_SpriteSpeedFactor(0, 15, &frames, &still), 1) << "a sequence of speed 0 divides by nothing";
  EXPECT_FLOAT_EQ(Sequence_SpriteSpeedFactor(0, 15, nullptr, &still), 1);
}

}  // namespace
