// The channels' drawing, called on the screen's state as the Draw End calls it: the fade
// marker's place and the polyphony read-out's count.
#include "game/soundtest/ScreenDraw.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

constexpr int32_t kSprCap = 810;

class SoundTestChannels : public SoundTestRun {
 protected:
  // The music at full fade level (the opening faded the game's music out).
  void FullVolume() { Builtin("variable_instance_set", {Builtin("instance_find", {kObjMusic, 0}), "fade_volume", 1}); }
  // The draws of one call of the channels' pass.
  std::vector<game_test::RecordedDraw> Drawn() {
    const size_t before = run->Draws().size();
    CInstance* screen = run->Instances(kObjSoundtest).at(0);
    ksl::Context ksl(screen, screen);
    soundtest::ChannelBars(ksl, soundtest::Offsets{});
    return {run->Draws().begin() + std::ptrdiff_t(before), run->Draws().end()};
  }
};

TEST_F(SoundTestChannels, AFadeLevelOfOneDrawsItsMarkerAtTheSlotsFoot) {
  Start();
  Open();
  FullVolume();
  SetAt("arr_vis_fade", 0, 1);
  bool marker = false;
  for (const game_test::RecordedDraw& d : Drawn()) {
    if (d.record.sprite == kSprCap && d.record.frame == 0 && d.record.x == 40) {
      marker = true;
      EXPECT_EQ(d.record.y, 62 + 71);
    }
  }
  EXPECT_TRUE(marker);
}

// Stopped, the read-out follows the count at once: 7, 0 and 16 sounding channels.
TEST_F(SoundTestChannels, ThePolyphonyReadOutCountsTheSoundingChannels) {
  Start();
  Open();
  for (int32_t sounding : {7, 0, 16}) {
    for (int32_t ch = 0; ch < 16; ++ch) SetAt("arr_vis_main", ch, ch < sounding ? 40 : 0);
    Set("mus_seeking", false);
    FullVolume();
    Drawn();
    EXPECT_EQ(Var("polyphony_cur").Real(), sounding);
  }
}

}  // namespace
}  // namespace soundtest_test

namespace soundtest_test {
namespace {

// A name that fits the ticker stands centred; a wider one scrolls after its pause.
TEST_F(SoundTestRun, AShortNameStandsAndALongOneScrolls) {
  Start();
  Open();
  const struct {
    const char* title;
    bool scrolls;
  } kCases[] = {{"Ze", false}, {"Zodi Vara Odaze Rovuzi Dize Ozavu Diredo Vuravaz Ideru Ovaru", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.title);
    SetAt("volmap_name", 0, c.title);
    Set("ticker_should_update", true);
    run->Frames(1);
    Set("ticker_countdown", 0);
    run->Frames(2);
    EXPECT_EQ(Var("ticker_x").Real() != 0, c.scrolls);
  }
}

}  // namespace
}  // namespace soundtest_test

namespace soundtest_test {
namespace {

// Preview mode's wheel: the numbers around the selection, "--" past the list's ends.
TEST_F(SoundTestRun, TheWheelNumbersTheRowsAroundTheSelection) {
  Start();
  Open();
  CInstance* screen = run->Instances(kObjSoundtest).at(0);
  ksl::Context ksl(screen, screen);
  const struct {
    int32_t n;
    const char* shown;
  } kCases[] = {{0, "--"}, {1, "01"}, {12, "12"}, {40, "40"}, {41, "--"}};
  for (const auto& c : kCases) EXPECT_EQ(soundtest::WheelNumber(ksl, c.n), c.shown) << c.n;
  // A move by one row rolls the wheel by one row, which eases back by 1.5 a frame.
  Set("pv_mode", true);
  Tap(kKeyDown);
  EXPECT_NEAR(Var("pv_yshift").Real(), 16 / 1.5 / 1.5, 1e-9) << "rolled, then eased for two frames";
}

}  // namespace
}  // namespace soundtest_test
