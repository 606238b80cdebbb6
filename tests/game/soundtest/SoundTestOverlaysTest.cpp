// The sound test's drawing passes called on the screen's state as its Draw End calls them, read
// through the draw recorder: the bars at their highest level, the polyphony digits' colours, the
// mini-player's fade with the panels' slide, the ticker's width limit, the media buttons' labels
// per device, and the playlist's redraws and highlight pulse.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/soundtest/ScreenDraw.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/music/MusicTestSupport.h"
#include "tests/game/soundtest/SoundTestSupport.h"

namespace soundtest_test {
namespace {

constexpr int32_t kSprBars = 660, kSprCap = 810, kSprPixel = 1074, kSprMeter = 25;
constexpr int32_t kObjGp = 89;
constexpr double kBarsY = 62;
constexpr uint32_t kWhite = 0xFFFFFF;

uint32_t Bgr(int32_t r, int32_t g, int32_t b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

class SoundTestOverlays : public SoundTestRun {
 protected:
  void FullVolume() { Builtin("variable_instance_set", {Builtin("instance_find", {kObjMusic, 0}), "fade_volume", 1}); }
  void SetGp(const char* name, const Value& value) {
    Builtin("variable_instance_set", {Builtin("instance_find", {kObjGp, 0}), name, value});
  }
  // The draws one drawing pass makes on the screen's state.
  std::vector<game_test::RecordedDraw> Drawn(const std::function<void(ksl::Context&)>& pass) {
    const size_t before = run->Draws().size();
    CInstance* screen = run->Instances(kObjSoundtest).at(0);
    ksl::Context ksl(screen, screen);
    pass(ksl);
    return {run->Draws().begin() + std::ptrdiff_t(before), run->Draws().end()};
  }
  std::vector<game_test::RecordedDraw> Bars() {
    return Drawn([](ksl::Context& ksl) { soundtest::ChannelBars(ksl, soundtest::Offsets{}); });
  }
};

// The highest level, 126, leaves a one-pixel gap: the bar stands 71 pixels tall from y + 3 and
// its peak cap sits on it.
TEST_F(SoundTestOverlays, TheHighestLevelDrawsASeventyOnePixelBarWithItsCapOnTop) {
  Start();
  Open();
  FullVolume();
  SetAt("arr_vis_main", 0, 126);
  SetAt("arr_vis_fade", 0, 126);
  Set("mus_seeking", false);
  bool bar = false, cap = false;
  for (const game_test::RecordedDraw& d : Bars()) {
    if (d.record.x != 40) continue;
    if (d.record.sprite == kSprBars && d.record.frame == 2) {
      bar = true;
      EXPECT_EQ(d.record.y, kBarsY + 3) << "the main layer's part starts below its one-pixel gap";
    }
    if (d.record.sprite == kSprCap && d.record.frame == 3) {
      cap = true;
      EXPECT_EQ(d.record.y, kBarsY + 3);
    }
  }
  EXPECT_TRUE(bar);
  EXPECT_TRUE(cap);
}

// The read-out's digits: a leading zero and a zero count are dimmed, every other digit white.
TEST_F(SoundTestOverlays, ThePolyphonyDigitsDimALeadingZeroAndASilentCount) {
  Start();
  Open();
  const uint32_t dim = Bgr(120, 121, 161);
  const struct {
    int32_t sounding;
    const char* tens;
    uint32_t tensColour;
    const char* ones;
    uint32_t onesColour;
  } kCases[] = {{7, "0", dim, "7", kWhite}, {0, "0", dim, "0", dim}, {16, "1", kWhite, "6", kWhite}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sounding);
    for (int32_t ch = 0; ch < 16; ++ch) SetAt("arr_vis_main", ch, ch < c.sounding ? 40 : 0);
    Set("mus_seeking", false);
    FullVolume();
    int32_t digits = 0;
    for (const game_test::RecordedDraw& d : Bars()) {
      if (d.record.y != 40 || d.text.size() != 1) continue;
      if (d.record.x == 43) {
        EXPECT_EQ(d.text, c.tens);
        EXPECT_EQ(d.record.colour, c.tensColour);
        ++digits;
      } else if (d.record.x == 49) {
        EXPECT_EQ(d.text, c.ones);
        EXPECT_EQ(d.record.colour, c.onesColour);
        ++digits;
      }
    }
    EXPECT_EQ(digits, 2);
  }
}

// While a track plays the read-out falls by a twentieth of the difference a frame and snaps to
// the count once within half a channel; with the music faded to nothing no channel counts.
TEST_F(SoundTestOverlays, ThePlayingReadOutFallsSlowlyAndSnapsToTheCount) {
  Start();
  Open();
  Set("mus_is_playing", true);
  Set("mus_seeking", false);
  Builtin("variable_instance_set", {Builtin("instance_find", {kObjMusic, 0}), "fade_volume", 0});
  for (int32_t ch = 0; ch < 16; ++ch) SetAt("arr_vis_main", ch, 40);
  Set("polyphony_cur", 16);
  Bars();
  EXPECT_DOUBLE_EQ(Var("polyphony_cur").Real(), 16 - 16 * 0.05);
  Set("polyphony_cur", 0.52);
  Bars();
  EXPECT_EQ(Var("polyphony_cur").Real(), 0) << "0.494 is within half a channel of 0";
  Set("mus_is_playing", false);
}

// The mini-player fades in with the panels' slide: nothing while they are in, every element at
// half alpha half way, opaque once they are out.
TEST_F(SoundTestOverlays, TheMiniPlayerFadesInWithThePanelsSlide) {
  Start();
  Open();
  FullVolume();
  Set("mus_is_playing", true);
  Set("miniplayer_legend", true);
  Set("mus_repeat", true);
  Set("dark_mode", false);
  for (int32_t ch = 0; ch < 16; ++ch) SetAt("arr_vis_main", ch, 64);
  const struct {
    double offset;
    double alpha;  // -1: nothing drawn
  } kCases[] = {{0, -1}, {200, 0.5}, {400, 1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.offset);
    Set("intro_offset", c.offset);
    const auto draws = Drawn([](ksl::Context& ksl) { soundtest::MiniPlayer(ksl); });
    if (c.alpha < 0) {
      EXPECT_TRUE(draws.empty());
      continue;
    }
    int32_t meter = 0, texts = 0;
    for (const game_test::RecordedDraw& d : draws) {
      EXPECT_NEAR(d.record.alpha, c.alpha, 1.0 / 255) << d.record.call << " sprite " << d.record.sprite;
      if (d.record.sprite == kSprMeter) ++meter;
      if (!d.text.empty()) ++texts;
    }
    EXPECT_EQ(meter, 20) << "ten bars, each with its black rim";
    EXPECT_GE(texts, 4) << "the legend's rows, the credit, the composer and the name";
  }
  Set("mus_is_playing", false);
}

// A name exactly as wide as the ticker's limit stands centred; one glyph more (the pixel font's
// glyphs are 4 pixels wide) and it scrolls.
TEST_F(SoundTestOverlays, ANameOfTwoHundredPixelsStandsAndOneGlyphWiderScrolls) {
  Start();
  Open();
  // A name of exactly `width` pixels in the ticker's font: the fewest printable glyphs whose
  // advances sum to it.
  const auto nameOf = [](int32_t width) {
    Builtin("draw_set_font", {2});
    std::vector<std::string> best(size_t(width) + 1);
    std::vector<bool> reached(size_t(width) + 1, false);
    reached[0] = true;
    for (int32_t w = 0; w < width; ++w) {
      if (!reached[size_t(w)]) continue;
      for (char c = 'A'; c <= 'z'; ++c) {
        const std::string glyph(1, c);
        const int32_t to = w + Builtin("string_width", {glyph.c_str()}).Int();
        if (to > w && to <= width && (!reached[size_t(to)] || best[size_t(w)].size() + 1 < best[size_t(to)].size())) {
          reached[size_t(to)] = true;
          best[size_t(to)] = best[size_t(w)] + glyph;
        }
      }
    }
    return best[size_t(width)];
  };
  for (double width : {200.0, 204.0}) {
    SCOPED_TRACE(width);
    const std::string name = nameOf(int32_t(width));
    ASSERT_EQ(Builtin("string_width", {name.c_str()}).Real(), width) << "no glyph mix reaches it: " << name;
    SetAt("volmap_name", 0, name.c_str());
    Set("track_cur", 0);
    Set("ticker_should_update", true);
    run->Frames(1);
    const double start = Var("ticker_x").Real();
    Set("ticker_countdown", 0);
    run->Frames(3);
    if (width <= 200) {
      EXPECT_EQ(start, 0);
      EXPECT_EQ(Var("ticker_x").Real(), 0);
    } else {
      EXPECT_EQ(start, 8 + width + 24) << "a restart places the band one period on, its start at x = 8";
      EXPECT_EQ(Var("ticker_x").Real(), 8 - 1.5) << "then it scrolls half a pixel a frame";
    }
  }
}

// The labels under the big buttons follow the device: the keyboard's keys, a pad family's
// shoulder and face names, and the swapped face buttons' family when that option is on.
TEST_F(SoundTestOverlays, TheMediaLabelsFollowTheDeviceInUse) {
  Start();
  Open();
  const struct {
    bool padMode;
    int32_t family;
    bool abOverride;
    const char* previous;
    const char* play;
    const char* next;
  } kCases[] = {{false, 3, false, "A", "Z", "S"},
                {true, 3, false, "L1", "X", "R1"},
                {true, 1, false, "LB", "A", "RB"},
                {true, 3, true, "L", "A", "R"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.family);
    run->SetGlobal("g_gamepad_mode_enabled", c.padMode);
    run->SetGlobal("gp_ab_override", c.abOverride);
    SetGp("_platform", 0);
    SetGp("gp_platform", c.family);
    SetGp("keyboard_active", false);
    std::vector<std::string> labels;
    for (const game_test::RecordedDraw& d :
         Drawn([](ksl::Context& ksl) { soundtest::MediaButtons(ksl, soundtest::Offsets{}); })) {
      // The big buttons' labels a row up, inside their plates; the small buttons' under them.
      if (d.text.empty() || d.record.y < 214 + 28 || d.record.y > 214 + 29) continue;
      labels.push_back(d.text);
    }
    // The keyboard's small buttons show their keys too (hide panels first, repeat last); a pad's
    // show its icons instead.
    ASSERT_EQ(labels.size(), c.padMode ? 3u : 5u);
    const size_t first = c.padMode ? 0 : 1;
    EXPECT_EQ(labels[first], c.previous);
    EXPECT_EQ(labels[first + 1], c.play);
    EXPECT_EQ(labels[first + 2], c.next);
  }
  run->SetGlobal("g_gamepad_mode_enabled", false);
  run->SetGlobal("gp_ab_override", false);
}

// The playlist redraws every fifth frame while nothing moves; a move of the selection pulses
// the highlight box 2, 2, 1, 1, 1 and 0 pixels wider on each side in six redraws in a row.
// With a pad (the mouse in use asks a redraw every step).
TEST_F(SoundTestOverlays, TheListRedrawsEveryFifthFrameAndAMovePulsesItsHighlight) {
  Start();
  run->SetGlobal("g_gamepad_mode_enabled", true);
  Open();
  ASSERT_FALSE(Var("mouse_compatible").Truth());
  // The highlight box's growth in the frame's redraw, -1 when the list was not redrawn.
  const auto pulse = [&] {
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      if (d.record.sprite == kSprPixel && d.record.alpha == 0.5f && d.record.xScale >= 181) {
        return int32_t(d.record.xScale - 181) / 2;
      }
    }
    return -1;
  };
  run->Frames(60);  // the slide and the list's first scroll have settled
  std::vector<int32_t> redrawn;
  for (int32_t frame = 0; frame < 20; ++frame) {
    run->Frames(1);
    if (pulse() >= 0) redrawn.push_back(frame);
  }
  ASSERT_EQ(redrawn.size(), 4u);
  for (size_t i = 1; i < redrawn.size(); ++i) EXPECT_EQ(redrawn[i] - redrawn[i - 1], 5);

  std::vector<int32_t> grown;
  run->KeyPress(kKeyDown);
  run->Frames(1);
  grown.push_back(pulse());
  run->KeyRelease(kKeyDown);
  for (int32_t frame = 0; frame < 5; ++frame) {
    run->Frames(1);
    grown.push_back(pulse());
  }
  EXPECT_EQ(grown, (std::vector<int32_t>{2, 2, 1, 1, 1, 0}));
  run->SetGlobal("g_gamepad_mode_enabled", false);
}

// Row 6 played by its key: the bars rise, channels count, and the mix carries the row's own
// pilot tone.
TEST_F(SoundTestOverlays, PlayOnRowSixRaisesTheBarsAndThePolyphonyWithItsTrackHeard) {
  Start({.mix = true});
  Open();
  for (int32_t row = 0; row < 6; ++row) Tap(kKeyDown);
  Tap(kKeyZ);
  ASSERT_EQ(Var("track_cur").Real(), 6);
  const int32_t sound = Element(Var("volmap_mus"), 6).Int();
  run->Mix();
  run->Frames(30);
  EXPECT_GT(run->Mix().ToneLevel(music_test::PilotHz(sound)), 0.01) << "row 6's pilot, sound " << sound;
  double highest = 0;
  for (int32_t ch = 0; ch < 16; ++ch) highest = std::max(highest, Element(Var("arr_vis_main"), ch).Real());
  EXPECT_GT(highest, 0) << "a bar rose";
  EXPECT_GT(Var("polyphony_cur").Real(), 0);
}

}  // namespace
}  // namespace soundtest_test
