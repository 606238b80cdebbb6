// Whole battles on the default data, played as a player plays them: from the fight a map cell
// asks for, each die the hero may take is dragged from the tray onto the nest of its colour and
// each turn's attack is chosen on a wound button, by the mouse alone. The weasel falls and the
// game goes on in the victory room; the badger wins and the game goes on in the room after a
// run. Frames are kept mid-fight and at the end, and both figures must show in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestPng.h"

namespace {

namespace fs = std::filesystem;
using ksl::Value;
using namespace battle;

constexpr int32_t kRunEndRoom = 6;
constexpr int32_t kItemTintShader = 5;
constexpr int32_t kFramesAfterTheEnd = 120;
constexpr int32_t kAfterTheLastBlow = 30;
constexpr uint32_t kWeaselSeed = 5;  // a fight the hero wins, playing each die onto its colour, hit on the way

// Both placeholder figures stand at the scene's middle, the enemy's drawn over the hero's, which
// it may hide for the most part: a figure not drawn (or drawn transparent or washed white) shows
// none of its own colours.
constexpr double kShownShare = 0.05;

// The figures of a frame: the sprites drawn through the item tint shader, as the battle draws
// both combatants, but the item sheets.
constexpr int32_t kItemSheets[] = {146, 879};

struct Frame {
  std::vector<uint8_t> rgba;
  int32_t width = 0, height = 0;
};

// The share of a figure's opaque pixels that the frame shows in the figure's own colours: its
// placeholder picture (the data's, beside the data file) laid where the draw put it. A figure
// drawn transparent, or washed white, or not at all, shows the backdrop there instead.
double ShownShare(const Frame& frame, const DrawRecord& draw, double scale) {
  const int32_t width = game_test::CallBuiltin("sprite_get_width", {draw.sprite}).Int();
  const int32_t height = game_test::CallBuiltin("sprite_get_height", {draw.sprite}).Int();
  const int32_t frames = std::max(1, game_test::CallBuiltin("sprite_get_number", {draw.sprite}).Int());
  const double xoff = game_test::CallBuiltin("sprite_get_xoffset", {draw.sprite}).Real();
  const double yoff = game_test::CallBuiltin("sprite_get_yoffset", {draw.sprite}).Real();
  char name[32];
  std::snprintf(name, sizeof name, "%04d.png", draw.sprite);
  int32_t sw = 0, sh = 0;
  const std::vector<uint8_t> strip =
      test_png::Read(fs::path(game_test::DefaultDataFile()).parent_path() / "placeholder" / "sprites" / name, &sw, &sh);
  if (strip.empty() || width <= 0 || height <= 0 || sh < height) return 0;
  const int32_t image = ((draw.frame % frames) + frames) % frames;
  int32_t opaque = 0, shown = 0;
  for (int32_t py = 0; py < height; ++py) {
    for (int32_t px = 0; px < width; ++px) {
      const size_t from = (size_t(py) * sw + size_t(image * width + px)) * 4;
      if (from + 3 >= strip.size() || strip[from + 3] < 255) continue;
      const int32_t x = int32_t(std::floor((draw.x + (px + 0.5 - xoff) * draw.xScale) * scale));
      const int32_t y = int32_t(std::floor((draw.y + (py + 0.5 - yoff) * draw.yScale) * scale));
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      ++opaque;
      const size_t at = (size_t(y) * frame.width + x) * 4;
      int32_t distance = 0;
      for (int32_t c = 0; c < 3; ++c) distance += std::abs(int32_t(frame.rgba[at + c]) - int32_t(strip[from + c]));
      if (distance < 48) ++shown;
    }
  }
  return opaque > 0 ? double(shown) / opaque : 0;
}

class BattleByInput : public battle_test::PlayedFight {
 protected:
  // The fights read only the last frame's draws.
  BattleByInput() : PlayedFight("kv_battle_by_input") { drawFramesKept = 1; }

  // Plays until the battle room is left (or `limit` frames pass); calls `midFight` once, on the
  // first frame after both sides have been hit and a new draft is running.
  bool PlayToTheEnd(int32_t limit, const std::function<void()>& midFight) {
    bool kept = false, endKept = false;
    for (int32_t frame = 0; frame < limit && run->Running(); ++frame) {
      if (run->Room() != kBattleRoom) return true;
      if (!kept && tally.heroHits > 0 && tally.enemyHits > 0 && game_test::screen::DraftRolled(*run)) {
        midFight();
        kept = true;
      }
      if (endFrame >= 0 && !endKept && run->FrameCount() >= endFrame + kAfterTheLastBlow) {
        end = KeepFrame("end_of_fight.png");
        ExpectBothFiguresShown(end, "the fight's end");
        endKept = true;
      }
      if (!PlayOneMove()) Watch(1);
    }
    return run->Room() != kBattleRoom;
  }
  Frame end;  // the frame kept after the last blow

  // The last frame, written as the player saw it, and read back.
  Frame KeepFrame(const char* name) const {
    const fs::path path = dir / name;
    Frame frame;
    EXPECT_TRUE(run->WriteFramePng(path.string())) << name;
    frame.rgba = test_png::Read(path, &frame.width, &frame.height);
    return frame;
  }
  // Both combatants show in the frame: a figure on the hero's half and one on the enemy's, most
  // of each in its own colours.
  void ExpectBothFiguresShown(const Frame& frame, const char* what) const {
    std::vector<int32_t> shownFigures;
    // The whole room (480 x 270), at the application surface's whole-number scale.
    ASSERT_GT(frame.width, 0) << what;
    const double scale = frame.width / 480.0;
    ASSERT_EQ(scale, std::floor(scale)) << what << ": " << frame.width << " wide";
    ASSERT_EQ(frame.height, 270 * scale) << what;
    for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
      const DrawRecord& r = d.record;
      if (r.shader != kItemTintShader || r.sprite < 0 || std::find(std::begin(kItemSheets), std::end(kItemSheets), r.sprite) != std::end(kItemSheets)) continue;
      const double share = ShownShare(frame, r, scale);
      if (r.colour != 0xFFFFFF || share < kShownShare) continue;  // a shadow, or a figure not shown
      if (std::find(shownFigures.begin(), shownFigures.end(), r.sprite) == shownFigures.end()) shownFigures.push_back(r.sprite);
    }
    EXPECT_EQ(shownFigures.size(), 2u) << what << ": the hero's and the enemy's figures do not both show";
  }
  // Plays the whole fight, keeping a frame mid-fight and one shortly after its last blow (the
  // blow's white flash over), and then 120 frames in the room the fight leads to.
  void PlayTheFight(int32_t expectedRoom) {
    Frame mid;
    ASSERT_TRUE(PlayToTheEnd(4000, [&] { mid = KeepFrame("mid_fight.png"); ExpectBothFiguresShown(mid, "mid-fight"); }));
    ASSERT_FALSE(mid.rgba.empty()) << "no turn after both sides were hit";
    EXPECT_EQ(run->Room(), expectedRoom);
    EXPECT_GE(tally.turns, 2);
    EXPECT_GT(tally.heroHits, 0);
    EXPECT_GT(tally.enemyHits, 0);
    EXPECT_TRUE(tally.staminaChanged);
    run->Frames(kFramesAfterTheEnd);
    EXPECT_TRUE(run->Running()) << run->ConsoleText();
    EXPECT_EQ(run->Room(), expectedRoom);
  }
};

TEST_F(BattleByInput, TheWeaselFallsAndTheGameGoesOnInTheVictoryRoom) {
  StartFight("weasel", kWeaselSeed);
  PlayTheFight(kVictoryRoom);
  EXPECT_FALSE(end.rgba.empty());
  EXPECT_GE(Cell(run->Global("g_wounds"), kEnemy), Cell(run->Global("g_life"), kEnemy));
}

// The same play in a real window: once both sides have been hit, both figures show in the frame
// the window presents.
TEST_F(BattleByInput, BothFiguresShowMidFightInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  StartFight("weasel", kWeaselSeed);
  bool seen = false;
  for (int32_t frame = 0; frame < 2000 && run->Running() && run->Room() == kBattleRoom && !seen; ++frame) {
    if (tally.heroHits > 0 && tally.enemyHits > 0 && game_test::screen::DraftRolled(*run)) {
      ExpectBothFiguresShown(KeepFrame("window.png"), "in a window");
      seen = true;
    }
    if (!PlayOneMove()) Watch(1);
  }
  EXPECT_TRUE(seen) << "no turn after both sides were hit";
}

// A player who means to lose: speed and attack dice first, and once the hero has hit, attacks
// beyond the hero's reach.
TEST_F(BattleByInput, TheBadgerWinsAndTheGameGoesOnInTheRoomAfterARun) {
  StartFight("badger", 3);
  aimAwayAfterAHit = true;
  PlayTheFight(kRunEndRoom);
  EXPECT_FALSE(end.rgba.empty());
  EXPECT_TRUE(run->Global("g_total_deaths").Truth());
}

}  // namespace
