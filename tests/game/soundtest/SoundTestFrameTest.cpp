// The sound test's frame as its Draw End draws it: the panels' slide, the backdrop obj_bg is
// given, and the black cover of the backdrop fade and the dark mode.
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

constexpr int32_t kObjBg = 93, kSprPixel = 1074;

Value BgVar(const char* name) { return Builtin("variable_instance_get", {Builtin("instance_find", {kObjBg, 0}), name}); }

TEST_F(SoundTestRun, ThePanelsSlideInOverTwentyThreeFramesAndOutUntilTheInstanceGoes) {
  Start();
  run->Frames(5);
  run->SetGlobal("g_menu_current", kPageOptions);
  Builtin("instance_create_depth", {0, 0, 0, kObjSoundtest});
  const double kIn[] = {320, 256, 204, 163, 130, 104, 83, 66, 52, 41, 32, 25, 20, 16, 12, 9, 7, 5, 4, 3, 2, 1, 0, 0};
  for (double offset : kIn) {
    run->Frames(1);
    EXPECT_EQ(Var("intro_offset").Real(), offset);
  }
  Tap(kKeyX);  // the press's frame slides to 1, the release's to 2
  const double kOut[] = {2, 3, 4, 6, 8, 11, 14, 18, 23, 29, 37, 47, 59, 74, 93, 117, 147, 184, 231, 289, 362};
  for (double offset : kOut) {
    ASSERT_EQ(run->Instances(kObjSoundtest).size(), 1u);
    EXPECT_EQ(Var("intro_offset").Real(), offset);
    run->Frames(1);
  }
  EXPECT_TRUE(run->Instances(kObjSoundtest).empty()) << "gone in the frame that would pass 400";
}

TEST_F(SoundTestRun, EachBackdropNumberGivesTheSceneItsPicture) {
  Start();
  Open();
  const struct {
    double scene;
    int32_t backdrop;
  } kCases[] = {{0, 1067}, {1, 251}, {2, 127}, {3, 1043}, {4, 953}, {5, 167}, {6, 984}, {9, 1067}};
  for (const auto& c : kCases) {
    Set("bg_cur", c.scene);
    Set("bg_next_song", c.scene);
    Set("bg_def", c.scene);
    run->Frames(1);
    EXPECT_EQ(BgVar("ext_bg").Real(), c.backdrop) << c.scene;
  }
}

TEST_F(SoundTestRun, TheBackdropFadeAndTheDarkModeDrawOneCoverOfTheirSum) {
  Start();
  Open();
  Tap(kKeyBackspace);  // the miniplayer: the dark mode may rise
  Set("dark_mode", true);
  Set("dark_mode_alpha", 0.775);
  Set("bg_fade", 0.525);
  Set("bg_cur", 5);
  Set("bg_next_song", 4);
  Set("bg_fade_wait", 0);
  run->Frames(1);
  // bg_fade rises to 0.55 towards the next backdrop, the dark mode to 0.8.
  double cover = 0;
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    if (d.record.sprite == kSprPixel && d.record.xScale == 480 && d.record.alpha > 1) cover = d.record.alpha;
  }
  EXPECT_NEAR(cover, 1.35, 1e-6);
}

}  // namespace
}  // namespace soundtest_test

namespace soundtest_test {
namespace {

constexpr int32_t kSprBlock = 25;

// Row 6 asks for the first scene backdrop: hidden panels fade it in and leave the mini-player.
TEST_F(SoundTestRun, HidingThePanelsBringsTheTracksBackdropAndTheMiniPlayer) {
  Start({.mix = true});
  Open();
  for (int32_t row = 0; row < 6; ++row) Tap(kKeyDown);
  Tap(kKeyZ);
  ASSERT_EQ(Var("track_cur").Real(), 6);
  Tap(kKeyBackspace);
  run->Frames(120);
  EXPECT_EQ(Var("bg_cur").Real(), 1);
  EXPECT_EQ(Builtin("variable_instance_get", {Builtin("instance_find", {93, 0}), "ext_bg"}).Real(), 251);
  int32_t meter = 0;
  for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
    if (d.record.sprite == kSprBlock && d.record.x >= 413 && d.record.alpha == 1) ++meter;
  }
  EXPECT_GE(meter, 2) << "the mini meter's bars, fully shown";
}

}  // namespace
}  // namespace soundtest_test
