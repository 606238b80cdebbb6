// The visualiser's levels: the envelope text read frame by frame, the bars' smoothing, the
// peaks' fall and the seek that holds them while the reader catches up.
#include "game/soundtest/Envelope.h"
#include "game/soundtest/SoundTest.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

using soundtest::EnvelopeReader;

std::vector<int32_t> Levels(std::string_view text, int32_t frames) {
  EnvelopeReader r;
  std::vector<int32_t> out;
  for (int32_t f = 0; f < frames; ++f) out.push_back(soundtest::ReadFrame(text, r));
  return out;
}

TEST(SoundTestEnvelope, SymbolsAndRepeatsReadAsLevels) {
  const struct {
    const char* text;
    std::vector<int32_t> levels;
  } kCases[] = {
      {"4*4A", {8, 8, 8, 8, 20}},
      {"0_", {0, 126}},
      {"A*2B", {20, 20, 22}},   // a count below 2 still lasts two frames
      {"z*5", {122, 122, 122, 122, 122}},
      {"4?", {8, -2}},          // outside the alphabet
  };
  for (const auto& c : kCases) EXPECT_EQ(Levels(c.text, int32_t(c.levels.size())), c.levels) << c.text;
}

TEST(SoundTestEnvelope, ABarJumpsUpAndFallsHalfwayPerFrame) {
  const struct {
    double bar;
    int32_t level;
    double result;
  } kCases[] = {{20, 8, 14}, {14, 8, 11}, {11, 8, 9}, {9, 8, 8}, {0, 0, 0}, {0, 100, 100}, {100, 40, 70}, {8, -2, 3}};
  for (const auto& c : kCases) EXPECT_EQ(soundtest::Smoothed(c.bar, c.level), c.result) << c.bar << " to " << c.level;
}

class SoundTestLevels : public SoundTestRun {
 protected:
  void Update() {
    CInstance* screen = run->Instances(kObjSoundtest).at(0);
    ksl::Context ksl(screen, screen);
    soundtest::LevelUpdate(ksl);
  }
  void AllChannels(const char* name, const Value& v) { Set(name, Builtin("array_create", {16, v})); }
};

TEST_F(SoundTestLevels, StoppedBarsAreZeroAndTheirPeaksFallFaster) {
  Start();
  Open();
  SetAt("arr_vis_fade", 0, 100);
  SetAt("arr_vis_fade_spd", 0, 0);
  const double kPeaks[] = {99.95, 99.85, 99.70};
  for (double peak : kPeaks) {
    Update();
    EXPECT_NEAR(At("arr_vis_fade", 0).Real(), peak, 1e-9);
    EXPECT_EQ(At("arr_vis_main", 0).Real(), 0);
  }
}

// A position 200 frames on: three steps of 60 frames each are a seek, the fourth catches up.
TEST_F(SoundTestLevels, AJumpPastSixtyFramesSeeksUntilTheReaderCatchesUp) {
  Start();
  Open();
  AllChannels("arr_str_volmap", std::string(400, 'A').c_str());
  AllChannels("arr_vis_channels_enabled", 1);
  Set("mus_is_playing", true);
  Set("should_start_track", false);
  Set("mus_frame_prev", 0);
  Set("mus_frame_cur", 200);
  Set("mus_sec", 1);
  Set("mus_sec_prev", 0);
  const struct {
    bool seeking;
    double prev;
  } kSteps[] = {{true, 60}, {true, 120}, {true, 180}, {false, 200}};
  for (const auto& s : kSteps) {
    Update();
    EXPECT_EQ(Var("mus_seeking").Truth(), s.seeking);
    EXPECT_EQ(Var("mus_frame_prev").Real(), s.prev);
  }
  EXPECT_EQ(At("arr_vis_main", 5).Real(), 20);
  EXPECT_EQ(At("arr_vis_hold", 5).Real(), 0) << "the levels held from before the jump";
}

TEST_F(SoundTestLevels, ChannelsWhoseTextsBothBeginWithAHashAreOff) {
  Start();
  Open();
  const struct {
    int32_t row;
    const char* text;
    std::vector<double> enabled;  // channels 0 and 1
  } kCases[] = {{0, "#|#:4|4|#|#|#|#|#|#|#|#|#|#|#|#|#", {0, 1}}, {0, "4:#|#:#|#|#|#|#|#|#|#|#|#|#|#|#|#|#", {1, 0}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    SetAt("volmap_input", c.row, c.text);
    // The row's lengths as its sounds measure them, so its text is taken.
    const Value lengths = Builtin("array_create", {2, 0});
    Builtin("array_set", {lengths, 0, std::floor(Builtin("audio_sound_length", {At("volmap_mus", c.row)}).Real() * 100) / 100});
    Builtin("array_set", {lengths, 1, 0});  // row 0's track has no intro
    SetAt("arr_len", c.row, lengths);
    if (Var("mus_is_playing").Truth()) Tap(kKeyZ);
    Tap(kKeyZ);
    for (size_t ch = 0; ch < c.enabled.size(); ++ch) EXPECT_EQ(At("arr_vis_channels_enabled", int32_t(ch)).Real(), c.enabled[ch]);
  }
  // Lengths 0.01 s off: every channel off.
  Tap(kKeyZ);
  ASSERT_FALSE(Var("mus_is_playing").Truth());
  const Value lengths = At("arr_len", 0);
  Builtin("array_set", {lengths, 0, Element(lengths, 0).Real() + 0.01});
  Tap(kKeyZ);
  for (int32_t ch = 0; ch < 16; ++ch) EXPECT_EQ(At("arr_vis_channels_enabled", ch).Real(), 0) << ch;
}

}  // namespace
}  // namespace soundtest_test
