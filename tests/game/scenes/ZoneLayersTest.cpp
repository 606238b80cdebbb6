// The zone layer effects and the mist as the draw recorder sees them on the default data: each
// shimmer or glow layer redrawn row by row into its cache only every few passes (one row draw a
// sprite row), the crypt layer's full parallax for the nearer layers of its own pass, and the
// mist band with its clock, which runs against "kohler" too and speeds up in the greed finale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/scenes/SceneTestSupport.h"

namespace game_test {
namespace {

constexpr double kSeconds = 0.35;

constexpr int32_t kRoomVictory = 5;
constexpr int32_t kSprMist = 938;
constexpr int32_t kSceneRows = 360;
constexpr int32_t kMistRows = 80;

class ZoneLayers : public SceneRun {
 protected:
  void SetUp() override {
    SceneRun::SetUp();
    if (run == nullptr) return;
    HoldClock(kSeconds);
  }
  // The victory room draws its scene in one pass a frame.
  void EnterZone(double zone, const char* opponent = "goblin") {
    Enter(kRoomVictory);
    SetFight(zone, opponent);
    run->SetGlobal("boss_music", false);
  }
  std::vector<RecordedDraw> Of(int32_t sprite, const char* call) const {
    std::vector<RecordedDraw> out;
    for (const RecordedDraw& d : DrawsSinceMark()) {
      if (d.record.sprite == sprite && std::string(d.record.call) == call) out.push_back(d);
    }
    return out;
  }
  // Per frame of the next `frames`, the row draws of the scene sprite's frame `layer`.
  std::vector<int32_t> RowDrawsPerFrame(int32_t sprite, int32_t layer, int32_t frames, const char* call) {
    std::vector<int32_t> counts;
    for (int32_t f = 0; f < frames; ++f) {
      Mark();
      run->Frames(1);
      int32_t n = 0;
      for (const RecordedDraw& d : Of(sprite, call)) n += d.record.frame == layer ? 1 : 0;
      counts.push_back(n);
    }
    return counts;
  }
};

// Frames that redraw a cache draw every row; the others draw none, and the redraws come every
// period + 1 frames.
void ExpectRedrawsEvery(const std::vector<int32_t>& counts, int32_t every, const std::string& what) {
  std::string seen;
  for (int32_t n : counts) seen += std::to_string(n) + " ";
  SCOPED_TRACE(what + ": " + seen);
  int32_t last = -1;
  for (int32_t f = 0; f < int32_t(counts.size()); ++f) {
    if (counts[f] == 0) continue;
    EXPECT_EQ(counts[f], kSceneRows) << "frame " << f;
    if (last >= 0) {
      EXPECT_EQ(f - last, every) << "frame " << f;
    }
    last = f;
  }
  EXPECT_GE(last, 0) << "no redraw";
}

TEST_F(ZoneLayers, ShimmerAndGlowLayersRedrawTheirRowsOnlyWhenTheirCacheIsDue) {
  struct Case {
    double zone;
    int32_t sprite;
    int32_t layer;      // the frame whose rows are drawn
    const char* call;
    int32_t every;      // passes between redraws
  } cases[] = {
      {1, 127, 0, "draw_sprite_part", 5},       // the oasis' heat shimmer on the far layer
      {2, 1043, 0, "draw_sprite_part", 3},      // the lava's two layers, every third pass
      {2, 1043, 1, "draw_sprite_part", 3},
      {3, 953, 5, "draw_sprite_part_ext", 5},   // the mineral glow masks of layers 1 and 2
      {3, 953, 6, "draw_sprite_part_ext", 5},
      {5, 984, 1, "draw_sprite_part", 5},       // the corruption's two shimmer layers
      {5, 984, 3, "draw_sprite_part", 5},
  };
  for (const Case& c : cases) {
    EnterZone(c.zone);
    // Past the first redraws, which the surfaces' making and the second cache's stagger time.
    run->Frames(12);
    ExpectRedrawsEvery(RowDrawsPerFrame(c.sprite, c.layer, 16, c.call), c.every,
                       "zone " + std::to_string(int32_t(c.zone)) + " layer " + std::to_string(c.layer));
  }
}

TEST_F(ZoneLayers, RowsLandOnTheirOwnLineWithTheirShimmerOrGlow) {
  // The oasis: every row r at (-80, -90 + r); the first frame of a room redraws both caches.
  EnterZone(1);
  Mark();
  run->Frames(1);
  auto rows = Of(127, "draw_sprite_part");
  ASSERT_EQ(rows.size(), size_t(kSceneRows));
  for (int32_t r = 0; r < kSceneRows; r += 37) {
    EXPECT_EQ(rows[r].record.x, -80) << r;
    EXPECT_EQ(rows[r].record.y, -90 + r) << r;
  }
  // The lava keeps a 32-pixel margin on its cache: rows at (-48, -58 + r).
  EnterZone(2);
  Mark();
  run->Frames(1);
  rows = Of(1043, "draw_sprite_part");
  ASSERT_EQ(rows.size(), size_t(2 * kSceneRows));
  EXPECT_EQ(rows[0].record.x, -48);
  EXPECT_EQ(rows[10].record.y, -58 + 10);
  // The mineral glow: mask frame i + 4 in white, its alpha waving down the rows, layer 2 half a
  // second ahead; each glow layer over its plain layer.
  EnterZone(3);
  Mark();
  run->Frames(1);
  std::vector<int32_t> plain;
  for (const RecordedDraw& d : Of(953, "draw_sprite")) plain.push_back(d.record.frame);
  EXPECT_EQ(plain, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  rows = Of(953, "draw_sprite_part_ext");
  ASSERT_EQ(rows.size(), size_t(2 * kSceneRows));
  for (int32_t k = 0; k < 2; ++k) {
    for (int32_t r = 0; r < kSceneRows; r += 41) {
      const DrawRecord& d = rows[k * kSceneRows + r].record;
      EXPECT_EQ(d.frame, 5 + k);
      EXPECT_EQ(d.colour, 0xFFFFFFu);
      EXPECT_EQ(d.y, -90 + r);
      EXPECT_NEAR(d.alpha, 0.25 + 0.25 * std::sin(0.1 * r + 6 * (kSeconds + 0.5 * k)), 1e-5) << "layer " << 1 + k << " row " << r;
    }
  }
}

TEST_F(ZoneLayers, CryptLayerMovesTheNearerLayersOfItsPassAtFullParallax) {
  // The camera held 10 pixels right and 20 up.
  const auto hold = [&] {
    Set("bg_pan_enabled", false);
    for (const auto& [field, value] : {std::pair{"bg_xreal", 10.0}, {"bg_xdest", 10.0}, {"bg_yreal", -20.0}, {"bg_ydest", -20.0}}) {
      Set(field, value);
    }
  };
  EnterZone(4);
  hold();
  Mark();
  run->Frames(1);
  const auto layers = Of(167, "draw_sprite");
  ASSERT_EQ(layers.size(), 5u);
  for (const RecordedDraw& d : layers) {
    const double factor = d.record.frame > 2 ? 1 : 0.4;
    EXPECT_NEAR(d.record.x, -80 + d.record.frame * factor * -10, 1e-4) << "layer " << d.record.frame;
    EXPECT_NEAR(d.record.y, -90 + d.record.frame * factor * 20, 1e-4) << "layer " << d.record.frame;
  }
  // In battle the foreground pass starts at layer 3, after the crypt layer: 0.4 again.
  Enter(kRoomBattle);
  SetFight(4, "goblin");
  hold();
  run->Frames(1);
  Mark();
  ForegroundPass();
  const auto front = Of(167, "draw_sprite");
  ASSERT_EQ(front.size(), 2u);
  for (const RecordedDraw& d : front) EXPECT_NEAR(d.record.x, -80 + d.record.frame * 0.4 * -10, 1e-4);
}

TEST_F(ZoneLayers, MistCrossesTheMiddleLayerInBossFightsAndTheCorruption) {
  struct Case {
    double zone;
    const char* opponent;
    bool bossMusic;
    bool band;
  } cases[] = {
      {5, "goblin", false, true},   // the corruption zone always
      {0, "goblin", true, true},    // a boss fight anywhere
      {0, "goblin", false, false},
      {5, "kohler", false, false},  // no band against "kohler"; its clock runs all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int32_t(c.zone)) + " " + c.opponent);
    EnterZone(c.zone, c.opponent);
    run->SetGlobal("boss_music", c.bossMusic);
    Set("mist_time", 3.5);
    Set("bg_pan_enabled", false);
    Mark();
    run->Frames(1);
    const auto band = Of(kSprMist, "draw_sprite_part");
    const bool mist = c.bossMusic || c.zone == 5;
    EXPECT_NEAR(Real("mist_time"), mist ? 3.5 + 1.0 / 60 : 3.5, 1e-9);
    if (!c.band) {
      EXPECT_TRUE(band.empty());
      continue;
    }
    // Two copies of each of its 80 rows, side by side; odd and even rows scroll apart.
    ASSERT_EQ(band.size(), size_t(2 * kMistRows));
    const double ox = 2 * 0.4 * -Real("bg_x"), oy = 2 * 0.4 * -Real("bg_y");
    for (int32_t r : {0, 1, 40, 79}) {
      const double scroll = r % 2 == 1 ? -std::fmod(3.5 * 20, 512) : -std::fmod(3.5 * 30, 512) - 30;
      const double sway = 8 * std::sin(10 * ((r % 2 == 1 ? kSeconds : -kSeconds) / 2 + r));
      EXPECT_NEAR(band[2 * r].record.x, scroll + ox + sway, 1e-3) << "row " << r;
      EXPECT_NEAR(band[2 * r + 1].record.x, scroll + ox + sway + 512, 1e-3) << "row " << r;
      EXPECT_NEAR(band[2 * r].record.y, 190 + oy + r, 1e-3) << "row " << r;
      EXPECT_EQ(band[2 * r].record.frame, 2);
    }
  }
}

TEST_F(ZoneLayers, GreedsFinaleMistSpeedsUpToFourOverSixtyPasses) {
  Enter(kRoomBattle);
  SetFight(0, "greed");
  run->SetGlobal("boss_music", true);
  run->SetGlobal("finale_progression", 3);
  run->Frames(30);
  EXPECT_NEAR(Real("mist_rate"), 2.5, 1e-9);
  run->Frames(30);
  EXPECT_NEAR(Real("mist_rate"), 4, 1e-9);
  run->Frames(10);
  EXPECT_NEAR(Real("mist_rate"), 4, 1e-9) << "and stays there";
  // Below the third stage the mist keeps its pace.
  Enter(kRoomBattle);
  SetFight(0, "greed");
  run->SetGlobal("boss_music", true);
  run->SetGlobal("finale_progression", 2);
  run->Frames(10);
  EXPECT_EQ(Real("mist_rate"), 1);
  run->SetGlobal("finale_progression", 0);
}

}  // namespace
}  // namespace game_test
