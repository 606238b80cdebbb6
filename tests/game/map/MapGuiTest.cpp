// The map's screen layer: the floor-generation screen at chosen frames of a generation, the
// camera arrows and hint, the boss transit's rows and flash and the fade-in.
#include <algorithm>
#include <string>

#include "tests/game/map/MapDrawSupport.h"
#include "tests/game/map/StructureTestSupport.h"

namespace floor_test {
namespace {

// OfSprite compares these with a record's sprite for equality. A wrong number gives an empty list,
// which the checks that expect nothing drawn would accept, so each sprite is also counted or
// indexed in a test where it must appear.
constexpr int32_t kFill = 1074, kSpinner = 553, kArrow = 116, kHint = 283;

class MapGui : public StructureRun {
 protected:
  Value Map() const { return CallBuiltin("real", {Value(Controller()->id)}); }
  // Every call runs the event once more, and the event itself moves its timers: the fade test
  // relies on repeated calls to bring map_fade down. A test that needs two views of one frame has
  // to keep the returned records.
  std::vector<DrawRecord> Gui() { return DrawEventOf(*run, Map(), 64); }
  // A state where only the part under test draws: no generation, no arrows, no hint, no fade.
  void Quiet() {
    // g_paused is not touched here, so a test whose result depends on it sets it after calling
    // Quiet.
    run->SetGlobal("g_generation_time", 0);
    run->SetGlobal("g_fgeneration_phase", 0);
    run->SetGlobal("cam_mode_changed", false);
    run->SetGlobal("g_gamepad_mode_enabled", false);
    Set(Map(), "map_fade", 0);
    Set(Map(), "boss_transit_countdown", 0);
    Set(Map(), "mouse_state", 0);
  }
  static std::vector<DrawRecord> OfSprite(const std::vector<DrawRecord>& all, int32_t sprite) {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : all) {
      if (r.sprite == sprite) out.push_back(r);
    }
    return out;
  }
  // The pairs hold x and alpha, not x and y. Draw order is kept, and the generation test picks its
  // three texts by that order.
  static std::vector<std::pair<float, float>> TextPlaces(const std::vector<DrawRecord>& all) {
    std::vector<std::pair<float, float>> out;
    for (const DrawRecord& r : all) {
      // Searching with rfind from position 0 can only match at the start, so this accepts every
      // call whose name begins with draw_text.
      if (r.text != nullptr || std::string(r.call).rfind("draw_text", 0) == 0) out.push_back({r.x, r.alpha});
    }
    return out;
  }
};

TEST_F(MapGui, TheGenerationScreenDarkensAndSlidesItsTextsInOverThirtyFrames) {
  struct Case {
    double time;
    // The cover follows 1 - time / 60 and stops at 0.5 from frame 30. The slide is 20 * (1 - time
    // / 30) squared, about 18.69 pixels at frame 1. The spinner is (time - 90) / 110, which is
    // about -0.81 at frame 1: the negative alpha is expected as it is, not clamped to 0.
    double cover, slide, spinner;
  };
  const Case cases[] = {
      {1, 1 - 1.0 / 60, 20 * (29.0 / 30) * (29.0 / 30), (1 - 90) / 110.0},
      {30, 0.5, 0, (30 - 90) / 110.0},
      {200, 0.5, 0, 1},
  };
  for (const Case& c : cases) {
    Quiet();
    run->SetGlobal("g_generation_time", c.time);
    const std::vector<DrawRecord> drawn = Gui();
    const std::vector<DrawRecord> cover = OfSprite(drawn, kFill);
    ASSERT_EQ(cover.size(), 1u) << c.time;
    EXPECT_NEAR(cover[0].alpha, c.cover, 1e-6) << c.time;
    EXPECT_EQ(cover[0].colour, 0u);
    const std::vector<DrawRecord> spinner = OfSprite(drawn, kSpinner);
    ASSERT_EQ(spinner.size(), 1u);
    EXPECT_NEAR(spinner[0].alpha, c.spinner, 1e-6) << "hidden until frame 91, opaque from 200";
    EXPECT_EQ(spinner[0].frame, 2);
    const auto texts = TextPlaces(drawn);
    ASSERT_EQ(texts.size(), 3u) << c.time;
    EXPECT_NEAR(texts[0].first, 240 + c.slide, 1e-4) << "the zone's name slides in from the right";
    EXPECT_NEAR(texts[1].first, 240 - c.slide, 1e-4) << "the floor slides in from the left";
    const double shown = std::min(1.0, c.time / 30);
    // One step of an eight-bit alpha is allowed here, since a text's alpha may have passed through
    // a byte.
    EXPECT_NEAR(texts[1].second, shown, 1.0 / 255) << "and fades in with the hero line";
    EXPECT_NEAR(texts[2].second, shown, 1.0 / 255);
  }
}

TEST_F(MapGui, TheArrowsShowWhileThePlayerScrollsTheBottomOneHiddenBehindTheBar) {
  for (bool bar : {false, true}) {
    Quiet();
    run->SetGlobal("cam_mode_changed", true);
    run->SetGlobal("g_paused", true);  // no hint
    run->SetGlobal("g_bottom_bar_visible", bar);
    Set(Map(), "camera_scroll_mode", 1);
    Set(Map(), "mouse_state", 1);
    std::vector<float> angles;
    for (const DrawRecord& r : OfSprite(Gui(), kArrow)) angles.push_back(r.angle);
    // The comparison includes the draw order; with the bar up only the last angle, 270, drops out.
    EXPECT_EQ(angles, bar ? (std::vector<float>{180, 0, 90}) : (std::vector<float>{180, 0, 90, 270})) << bar;
  }
  // The camera mode and scroll settings stay as the loop left them, so mouse_state alone accounts
  // for the missing arrows.
  Set(Map(), "mouse_state", 0);
  EXPECT_TRUE(OfSprite(Gui(), kArrow).empty()) << "not before the first camera input";
}

TEST_F(MapGui, TheCameraHintFadesInWhileWantedAndShrinksToItsIconPausedItIsReset) {
  Quiet();
  run->SetGlobal("cam_mode_changed", true);
  run->SetGlobal("g_paused", false);
  run->SetGlobal("cam_mode", 0);
  Set(Map(), "camera_scroll_mode", 0);
  Set(Map(), "tooltip_cam_countdown", 30);
  Set(Map(), "tooltip_cam_alpha", 0);
  const std::vector<DrawRecord> first = OfSprite(Gui(), kHint);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].frame, 0);
  // One draw raises the alpha from 0 by a single step of 0.1.
  EXPECT_NEAR(first[0].alpha, 0.1, 1e-6);
  run->SetGlobal("cam_mode", 1);  // not wanted: fades out to the small icon
  // This draw's records are dropped; the icon is looked for only in the second draw after the
  // change.
  Gui();
  const std::vector<DrawRecord> icon = OfSprite(Gui(), kHint);
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0].frame, 1);
  run->SetGlobal("g_paused", true);
  // A value well above 0 shows that the pause clears the alpha at once instead of fading it by a
  // step.
  Set(Map(), "tooltip_cam_alpha", 0.7);
  EXPECT_TRUE(OfSprite(Gui(), kHint).empty());
  EXPECT_EQ(Get(Map(), "tooltip_cam_alpha").Real(), 0);
  EXPECT_EQ(Get(Map(), "tooltip_cam_countdown").Real(), 0);
  run->SetGlobal("g_paused", false);
}

TEST_F(MapGui, TheBossTransitTearsTheStillApartWithAFadingFlash) {
  Quiet();
  run->SetGlobal("g_paused", false);
  Set(Map(), "boss_transit_dur", 120);
  struct Case {
    double countdown;
    size_t rows;    // white row covers drawn
    // At countdown 119 the flash is 0.25 * (0.5 - 0.0125) = 0.121875, far enough from the rows'
    // 0.1 for the loop below to tell them apart.
    double flash;   // -1: none
  };
  // p = 1.5 (1 - countdown / 120): the first frame p = 0.0125, only row 0 moves off (to -1);
  // from p = 1.25 every row has left.
  const Case cases[] = {{119, 269, 0.25 * (0.5 - 0.0125)}, {20, 0, -1}};
  for (const Case& c : cases) {
    Set(Map(), "boss_transit_countdown", c.countdown);
    const std::vector<DrawRecord> fills = OfSprite(Gui(), kFill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].colour, 0u) << "the black cover first";
    size_t rows = 0;
    double flash = -1;
    for (size_t i = 1; i < fills.size(); ++i) {
      // A row cover is known by alpha 0.1 and no vertical scaling. Any other fill after the black
      // cover counts as the flash, and the last one wins.
      if (std::abs(fills[i].alpha - 0.1f) < 1e-6 && fills[i].yScale == 1) ++rows;
      else flash = fills[i].alpha;
    }
    EXPECT_EQ(rows, c.rows) << c.countdown;
    if (c.flash < 0) {
      EXPECT_EQ(flash, -1) << c.countdown;
    } else {
      EXPECT_NEAR(flash, c.flash, 1e-6);
    }
  }
  EXPECT_TRUE(CallBuiltin("surface_exists", {Get(Map(), "boss_transit_surface")}).Truth());
}

TEST_F(MapGui, TheMapFadesInOverFortyFramesHeldWhileAFloorIsBuilt) {
  Quiet();
  run->SetGlobal("g_paused", true);
  Set(Map(), "map_fade", 1);
  const std::vector<DrawRecord> cover = OfSprite(Gui(), kFill);
  ASSERT_EQ(cover.size(), 1u);
  // The step of 1 / 40 is taken before the cover is drawn, so the first frame already shows 1 -
  // 0.025.
  EXPECT_NEAR(cover[0].alpha, 0.975, 1e-6);
  // With the draw above this makes 41 steps, one more than needed, so rounding cannot leave a
  // sliver of the fade.
  for (int32_t i = 0; i < 40; ++i) Gui();
  EXPECT_LE(Get(Map(), "map_fade").Real(), 0);
  EXPECT_TRUE(OfSprite(Gui(), kFill).empty());
  // The fade has already run out here, so the 1 read afterwards shows that the generation phase
  // puts it back to full rather than merely stopping it.
  run->SetGlobal("g_fgeneration_phase", 3);
  Gui();
  EXPECT_EQ(Get(Map(), "map_fade").Real(), 1) << "held while a floor is built";
}

}  // namespace
}  // namespace floor_test
