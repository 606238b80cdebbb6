// The sound test's player at a track's end, its scrollbar by the mouse and the pad's drum kit.
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

// The next-track key pressed on row 30 wraps round to row 0, which the first test uses to reach
// row 0 by a track change.
constexpr int32_t kNoIntroRow = 0, kIntroRow = 1, kLastOpenRow = 30;
constexpr int32_t kPadSelect = 0x8009, kPadStart = 0x800A, kPadFace1 = 0x8001;

// Frames until the condition holds; -1 after the limit.
template <typename Done>
int32_t FramesUntil(game_test::GameRun& run, Done done, int32_t limit) {
  // The condition is tested before each frame, so 0 means it held already and n means it held
  // after n frames. The state after the last allowed frame is not tested: with a limit of 3, a
  // condition that first holds after the third frame still gives -1.
  for (int32_t n = 0; n < limit; ++n) {
    if (done()) return n;
    run.Frames(1);
  }
  return -1;
}

TEST_F(SoundTestRun, ATrackWithoutIntroMovesOnAtItsEndUnlessRepeatIsOn) {
  const struct {
    bool repeat;
  } kCases[] = {{false}, {true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.repeat);
    Start({.mix = true, .drawFramesKept = 1});  // the playing position keeps pace with the frames; no draw read
    Open();
    // Set directly, so that one press of the next key starts row 0 from its beginning.
    Set("track_cur", kLastOpenRow);
    Tap(kKeyS);
    ASSERT_EQ(Var("track_cur").Real(), kNoIntroRow);
    if (c.repeat) Tap(kKeyEnter);
    EXPECT_EQ(Var("mus_repeat").Truth(), c.repeat);
    const double loop = Var("mus_len_loop").Real();
    // The limit is one second past the loop's end at 60 frames a second: a loop of 10 s allows 660
    // frames, so -1 means the track outlived its end.
    const int32_t moved = FramesUntil(*run, [&] { return Var("track_cur").Real() != kNoIntroRow; }, int32_t(loop * 60) + 60);
    if (c.repeat) {
      EXPECT_EQ(moved, -1) << "repeat keeps the track";
      EXPECT_TRUE(Var("mus_is_playing").Truth());
    } else {
      EXPECT_NEAR(moved, loop * 60 - 3, 6) << "within three frames of its end";
      EXPECT_EQ(Var("track_cur").Real(), kNoIntroRow + 1);
    }
    // Each case has a run of its own; this one ends before the next pass starts another.
    run.reset();
  }
}

// Intro, two loops, a fade to silence, then 120 steps before the next row.
TEST_F(SoundTestRun, ATrackWithAnIntroFadesAfterTwoLoopsAndMovesOnAfterTheWait) {
  Start({.mix = true, .drawFramesKept = 1});  // no draw read over the track's minutes
  Open();
  Tap(kKeyDown);
  Tap(kKeyZ);
  ASSERT_EQ(Var("track_cur").Real(), kIntroRow);
  ASSERT_GT(Var("mus_len_open").Real(), 0);
  EXPECT_DOUBLE_EQ(Var("mus_len_full").Real(), Var("mus_len_open").Real() + 2 * Var("mus_len_loop").Real());
  const int32_t limit = int32_t(Var("mus_len_full").Real() * 60) + 120;
  // Running out of frames gives -1, which fails here, so the count below starts at the second
  // loop's end.
  ASSERT_GE(FramesUntil(*run, [&] { return Var("mus_loop_count").Real() >= 2; }, limit), 0);
  const int32_t moved = FramesUntil(*run, [&] { return Var("track_cur").Real() != kIntroRow; }, 800);
  // The fade's length is left open: any count from 120 up to the limit passes, and -1 fails.
  EXPECT_GE(moved, 120) << "faded, then waited";
  EXPECT_EQ(Var("track_cur").Real(), kIntroRow + 1);
}

TEST_F(SoundTestRun, TheThumbDraggedToTheBottomShowsTheLastRowsRoundedOnRelease) {
  Start();
  Open();
  run->Frames(2);
  // The thumb's top edge is read from the screen's button table, and the press lands 5 pixels
  // below it.
  const double top = Element(At("st_mouse_btn", 13), 2).Real();
  run->MouseMove(453, int32_t(top) + 5);
  run->Frames(2);
  run->MousePress();
  run->Frames(1);
  // The drag goes down 20 pixels a frame, so its last stop lies between 243 and 262.
  for (int32_t y = int32_t(top) + 5; y <= 262; y += 20) {
    run->MouseMove(453, y);
    run->Frames(1);
  }
  EXPECT_TRUE(Var("playlist_lerp_bypass").Truth()) << "dragging";
  run->MouseRelease();
  run->Frames(2);
  // With 40 rows and 13 in view, the last full view starts at row 27, a whole number once the drag
  // ends.
  EXPECT_EQ(Var("playlist_start_pos").Real(), 40 - 13);
  EXPECT_EQ(Var("scrollbar_yselection").Real(), -1);
}

TEST_F(SoundTestRun, SelectAndStartHeldTurnOnThePadsDrumKit) {
  Start({.padsAtStart = 1});
  run->SetGlobal("g_gamepad_mode_enabled", true);
  Open();
  run->PadButton(0, kPadSelect, true);
  run->PadButton(0, kPadStart, true);
  run->Frames(2);
  run->PadButton(0, kPadSelect, false);
  run->PadButton(0, kPadStart, false);
  run->Frames(1);
  ASSERT_TRUE(Var("drumkit_mode").Truth());
  EXPECT_TRUE(Var("ui_is_shown").Truth());
  EXPECT_FALSE(Var("mus_repeat").Truth()) << "the start button's repeat toggle is undone";
  run->PadButton(0, kPadFace1, true);
  run->Frames(1);
  run->PadButton(0, kPadFace1, false);
  run->Frames(1);
  EXPECT_NE(At("arr_rhythm_snd", 0).Real(), -1) << "face button 1 plays pad 0";
  EXPECT_FALSE(Var("mus_is_playing").Truth()) << "and does not play the track";
  run->PadButton(0, kPadStart, true);
  run->Frames(1);
  run->PadButton(0, kPadStart, false);
  run->Frames(1);
  EXPECT_FALSE(Var("drumkit_mode").Truth()) << "start leaves the drum kit";
}

}  // namespace
}  // namespace soundtest_test
