// Whole battles on the default data, played as a player plays them: from the fight a map cell
// asks for, each die the hero may take is dragged from the tray onto the nest of its colour and
// each turn's attack is chosen on a wound button, by the mouse alone. The weasel falls and the
// game goes on in the victory room; the badger wins and the game goes on in the room after a
// run. Frames are kept mid-fight and at the end, and both figures must show in them. Every
// resting row of either column shows its whole name inside the column's name window, and every
// attack name the game has fits that window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "game/enemies/AttackTable.h"
#include "tests/game/battle/BattlePlayer.h"
#include "tests/game/battle/SurfaceDraws.h"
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


// The chapter-one boss, met on his floor: once the first draft has rolled, the enemy's plate
// reads "Kohler", no text on screen is an undefined value, and both figures (the hero on his
// cart, Kohler under his overlays) show in their own colours, not tinted.
TEST_F(BattleByInput, AKohlerFightNamesKohlerAndShowsBothFiguresInTheirOwnColours) {
  StartWithANewHero(kWeaselSeed);
  ASSERT_FALSE(HasFatalFailure());
  MeetTheEnemy("kohler", [&] {
    run->SetGlobal("boss", true);
    run->SetGlobal("g_dungeon_floor", 4);
  });
  bool seen = false;
  for (int32_t frame = 0; frame < 1500 && run->Running() && run->Room() == kBattleRoom && !seen; ++frame) {
    if (frame >= 150 && game_test::screen::DraftRolled(*run)) {
      bool named = false;
      for (const game_test::RecordedDraw& d : run->DrawsOfFrame(run->FrameCount())) {
        named = named || d.text == "Kohler";
        EXPECT_EQ(d.text.find("undefined"), std::string::npos) << "\"" << d.text << "\" at " << d.record.x << ", " << d.record.y;
      }
      EXPECT_TRUE(named) << "the enemy's plate names Kohler";
      ExpectBothFiguresShown(KeepFrame("kohler.png"), "against Kohler");
      seen = true;
    }
    if (!seen) Watch(1);
  }
  EXPECT_TRUE(seen) << "no draft rolled";
}

// Every row a fight shows, reached by the mouse alone, that is neither hovered nor chosen draws
// its whole name inside its column's name window: no wider than the window, so that it needs no
// scrolling to be read, and every character inside the part of the side's name surface that the
// column shows. Every attack name the game has, as its texts give it, fits that window too.
TEST_F(BattleByInput, EveryAttackNameIsDrawnWholeInsideItsColumnsNameWindow) {
  StartFight("weasel", kWeaselSeed);
  const battle_test::SurfaceDraws held(*run);
  // The first draft, its dice on the tray for the hero to take: both columns stand in place.
  for (int32_t frame = 0; frame < 1200 && TakeableDie() == nullptr; ++frame) Watch(1);
  ASSERT_NE(TakeableDie(), nullptr);
  constexpr double kWindow = 40;
  constexpr int32_t kSlotNumber = 425;  // the sprite of a row's slot number
  // The columns' shown parts of the name surface, in its own pixels.
  const struct {
    int32_t side;
    double left, right;
  } kColumns[] = {{kHero, 2, 44}, {kEnemy, 0, 42}};
  CInstance* battleObject = run->Instances(kObjBattle).at(0);
  int32_t rowsRead = 0;
  for (const auto& column : kColumns) {
    SCOPED_TRACE(column.side == kHero ? "hero" : "enemy");
    const int32_t rows = int32_t(At(run->Global("g_attack_number"), column.side).Real());
    const Value chosen = At(run->Global("g_pointer"), column.side);
    for (int32_t slot = 1; slot <= rows; ++slot) {
      if (chosen == Value(slot)) continue;  // lit: its name scrolls
      CInstance* button = nullptr;
      for (CInstance* b : run->Instances(kObjWoundBtn)) {
        if (run->Variable(b, "alignment") == Value(column.side) && run->Variable(b, "type") == Value(slot)) button = b;
      }
      ASSERT_NE(button, nullptr) << "slot " << slot;
      // The column slid in to the place it was made at.
      for (int32_t frame = 0; frame < 300 && run->Variable(button, "x") != run->Variable(button, "xstart"); ++frame) {
        Watch(1);
      }
      ASSERT_EQ(run->Variable(button, "x"), run->Variable(button, "xstart"));
      Watch(1);
      const double top = At(run->Variable(battleObject, "surf_marquee_y"), column.side).Real();
      const double y = run->Variable(button, "y").Real();
      const float rowY = float(y + 1 - top);
      const float numberX = float(run->Variable(button, "x").Real() + (column.side == kHero ? -15 : 65));
      const std::string name = At(run->Global("g_wound_short_name"), column.side, slot).Text();
      SCOPED_TRACE("slot " + std::to_string(slot) + " " + name);
      EXPECT_LE(At(run->Variable(battleObject, "marquee_str_wshift"), column.side, slot - 1).Real(), kWindow);
      // The row's slot number is drawn on its line; its outlined characters (draw_text_ext), as
      // the side's name surface holds them on the row's line: per character its right and left
      // outline passes, then the character itself.
      const auto numbers = run->DrawsOfFrame(run->FrameCount());
      EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(), [&](const game_test::RecordedDraw& d) {
        return d.record.sprite == kSlotNumber && d.record.x == numberX && d.record.y == float(y);
      }));
      const int32_t surface = int32_t(At(run->Variable(battleObject, "surf_marquee"), column.side).Real());
      std::vector<game_test::RecordedDraw> line;
      for (const auto& d : held.Of(surface)) {
        if (std::string(d.record.call) == "draw_text_ext" && d.record.y == rowY) line.push_back(d);
      }
      ASSERT_EQ(line.size(), 3 * name.size());
      std::string drawn;
      for (size_t k = 2; k < line.size(); k += 3) {
        const auto& d = line[k];
        const double w = game_test::CallBuiltin("string_width", {d.text.c_str()}).Real();
        // The hero's characters are left-aligned at their x, the enemy's right-aligned.
        const double left = column.side == kHero ? d.record.x : d.record.x - w;
        EXPECT_GE(left, column.left) << d.text;
        EXPECT_LE(left + w, column.right) << d.text;
        drawn = column.side == kHero ? drawn + d.text : d.text + drawn;
      }
      EXPECT_EQ(drawn, name);
      ++rowsRead;
    }
  }
  EXPECT_GE(rowsRead, 6);  // the hero's resting rows and the weasel's
  // The rest of the game's attacks reach a column only on later floors: their names, from the
  // game's texts, measured as the rows measure theirs.
  for (int32_t id = 0; id < enemies::kAttackCount; ++id) {
    const Value name = game_test::CallScript(game_test::ScriptNamed("gtxt"), {enemies::kAttacks[id].nameText});
    EXPECT_LE(game_test::CallBuiltin("string_width", {name}).Real(), kWindow) << id << " " << name.Text();
  }
  KeepFrame("attack_names.png");
}

}  // namespace
