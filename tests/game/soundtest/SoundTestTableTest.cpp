// The sound test's track table and its channel set-up: forty rows however often it is built, the
// lengths compared to hundredths, the channels of each chip, and the unlocks with saving off.
#include "game/soundtest/SoundTest.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/soundtest/SoundTestSupport.h"

KV_FUNCTION(event_user);

namespace soundtest_test {
namespace {

// Raises a user event of the screen, as its own code raises it.
void UserEvent(game_test::GameRun& run, int32_t n) {
  CInstance* screen = run.Instances(kObjSoundtest).at(0);
  ksl::Context ksl(screen, screen);
  ksl.Call(f_event_user, n);
}

TEST(SoundTestLengths, AreComparedCutDownToHundredths) {
  const struct {
    double seconds;
    bool matches;  // against a stored 57.18
  } kCases[] = {{57.189, true}, {57.18, true}, {57.179, false}, {57.19, false}};
  for (const auto& c : kCases) EXPECT_EQ(soundtest::Hundredths(c.seconds) == 57.18, c.matches) << c.seconds;
}

TEST_F(SoundTestRun, TheTableHoldsFortyRowsAfterEverySecondBuildToo) {
  Start();
  Open();
  for (int32_t build = 0; build < 2; ++build) {
    if (build == 1) UserEvent(*run, 11);
    for (const char* column : {"volmap_name", "volmap_mus", "volmap_bg", "volmap_input", "volmap_a", "volmap_o",
                               "volmap_v", "arr_len"}) {
      EXPECT_EQ(game_test::ArrayLength(Var(column)), 40) << column << " after build " << build + 1;
    }
  }
  // Every row's envelope fits its sounds: each row's text is its own, not the all-off one.
  for (int32_t row = 0; row < 40; ++row) EXPECT_STRNE(At("volmap_input", row).Text(), soundtest::kAllOff) << row;
}

TEST_F(SoundTestRun, ChipZeroHasSixteenChannelsAndAnyOtherNone) {
  Start();
  Open();
  const struct {
    double chip;
    double channels;
  } kCases[] = {{0, 16}, {1, 0}};
  for (const auto& c : kCases) {
    Set("vis_soundchip", c.chip);
    UserEvent(*run, 10);
    EXPECT_EQ(Var("vis_channel_count").Real(), c.channels);
    EXPECT_EQ(game_test::ArrayLength(Var("arr_vis_channels_enabled")), c.channels);
  }
  run->Frames(2);  // a chip without channels draws its bars off
}

TEST_F(SoundTestRun, WithSavingOffTheOpeningUnlocksEveryRow) {
  Start();
  Builtin("variable_instance_set", {Builtin("instance_find", {kObjMusic, 0}), "sound_save_enabled", false});
  Open();
  for (int32_t row = 31; row < 40; ++row) EXPECT_EQ(At("unlock_hp", row).Real(), -1) << row;
}

}  // namespace
}  // namespace soundtest_test
