// A battle a person can read, on the default data and the game's own frame loop: the fleet against
// the weasel once the first draft has rolled onto the tray, and again once a die has been dragged
// onto its nest with the mouse. Each frame is kept as a PNG in the test's own folder. The draw
// recorder shows each die at rest drawing the face of its value, the PNG shows that face's pips
// at the die's place, and no text drawn is still a text id (or an unset value); the combatants'
// pictures, drawn alone, differ in colour between hero and enemy and in pose between idle and hurt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/battle/BattleState.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KSLGraphics.h"
#include "runtime/Files/Graphics_API/ImagePNGWrite.h"
#include "runtime/Platform/MemoryManager.h"
#include "tests/game/battle/WeaselFightSupport.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/ScreenReading.h"
#include "tests/support/TestFolder.h"

KV_VARIABLE(application_surface);

namespace {

namespace fs = std::filesystem;
using ksl::Value;
using namespace battle;

// A frame in room pixels.
struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  // Whether the room pixel has the pips' ink, a near black no outline or backdrop uses.
  bool Pip(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return std::abs(p[0] - 20) <= 3 && std::abs(p[1] - 16) <= 3 && std::abs(p[2] - 24) <= 3;
  }
};

// The frame as the game's frame buffer (the application surface) holds it, in room pixels, and
// written as a PNG to `path`.
Picture KeepFrame(const std::string& path) {
  Picture p;
  const Value app = ksl::BuiltInVariable(v_application_surface);
  const int32_t scale = std::max(1, game_test::CallBuiltin("surface_get_width", {app}).Int() / 480);
  p.width = 480, p.height = 270;
  p.rgba.assign(size_t(p.width) * size_t(p.height) * 4, 0xFF);
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t x = 0; x < p.width; ++x) {
      const uint32_t c = uint32_t(game_test::CallBuiltin("surface_getpixel_ext", {app, x * scale, y * scale}).Real());
      uint8_t* out = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
      out[0] = uint8_t(c), out[1] = uint8_t(c >> 8), out[2] = uint8_t(c >> 16);
    }
  }
  int32_t size = 0;
  uint8_t* png = PNG_Encode(p.rgba.data(), p.width, p.height, &size);
  if (png != nullptr) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), size);
    KV_FREE(png);
  }
  return p;
}

// A sprite's frame as the running program draws it alone, without a shader: its mean colour and
// its opaque pixels.
struct Look {
  double r = 0, g = 0, b = 0;
  std::vector<bool> mask;
};
Look SpriteLook(const std::string& name, int32_t frame) {
  Look look;
  const Value sprite = game_test::CallBuiltin("asset_get_index", {name.c_str()});
  const int32_t w = game_test::CallBuiltin("sprite_get_width", {sprite}).Int();
  const int32_t h = game_test::CallBuiltin("sprite_get_height", {sprite}).Int();
  const Value surface = game_test::CallBuiltin("surface_create", {w, h});
  ksl::SurfaceSetTarget(surface.Int());
  game_test::CallBuiltin("draw_clear_alpha", {0, 0});
  game_test::CallBuiltin("draw_sprite", {sprite, frame, game_test::CallBuiltin("sprite_get_xoffset", {sprite}),
                                         game_test::CallBuiltin("sprite_get_yoffset", {sprite})});
  game_test::CallBuiltin("surface_reset_target", {});
  int32_t n = 0;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t c = uint32_t(game_test::CallBuiltin("surface_getpixel_ext", {surface, x, y}).Real());
      const bool opaque = (c >> 24) != 0;
      look.mask.push_back(opaque);
      if (!opaque) continue;
      look.r += c & 0xFF, look.g += (c >> 8) & 0xFF, look.b += (c >> 16) & 0xFF, ++n;
    }
  }
  game_test::CallBuiltin("surface_free", {surface});
  if (n > 0) look.r /= n, look.g /= n, look.b /= n;
  return look;
}
double Apart(const Look& a, const Look& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The dark pips (4-connected blobs) within a die's 16 x 16 square at (x, y).
int32_t Pips(const Picture& p, int32_t x, int32_t y) {
  std::vector<char> seen(256, 0);
  int32_t blobs = 0;
  for (int32_t j = 1; j < 15; ++j) {
    for (int32_t i = 1; i < 15; ++i) {
      if (seen[size_t(j * 16 + i)] || !p.Pip(x + i, y + j)) continue;
      ++blobs;
      std::vector<std::pair<int32_t, int32_t>> stack{{i, j}};
      seen[size_t(j * 16 + i)] = 1;
      while (!stack.empty()) {
        const auto [ci, cj] = stack.back();
        stack.pop_back();
        const int32_t next[4][2] = {{ci + 1, cj}, {ci - 1, cj}, {ci, cj + 1}, {ci, cj - 1}};
        for (const auto& n : next) {
          if (n[0] < 1 || n[1] < 1 || n[0] > 14 || n[1] > 14) continue;
          if (seen[size_t(n[1] * 16 + n[0])] || !p.Pip(x + n[0], y + n[1])) continue;
          seen[size_t(n[1] * 16 + n[0])] = 1;
          stack.push_back({n[0], n[1]});
        }
      }
    }
  }
  return blobs;
}

class ReadableBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    folder = test_folder::Fresh("kv_readable_battle").string();
    run = std::make_unique<game_test::GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
    game_test::SetUpWeaselFight(*run);
    run->SetGlobal("g_current_zone", 0);
    run->SetGlobal("g_gold", 0);  // as a new game starts: the purse shows 0
    run->EnterRoom(kBattleRoom);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
    // The frames stay in the test's folder for a person to look at.
    if (!folder.empty()) std::printf("battle frames kept in %s\n", folder.c_str());
  }

  std::vector<CInstance*> Dice(bool fromDraft) const {
    std::vector<CInstance*> out;
    for (CInstance* die : run->Instances(kObjDie)) {
      if (run->Variable(die, "from_draft").Truth() == fromDraft) out.push_back(die);
    }
    return out;
  }
  bool AtRest(CInstance* die) const {
    return run->Variable(die, "spawn_delay").Real() == 0 && std::string(run->Variable(die, "state").Text()).empty() &&
           !run->Variable(die, "hidden").Truth();
  }
  bool WaitForRestingDraft(int32_t limit = 600) {
    for (int32_t frame = 0; frame < limit; ++frame) {
      const std::vector<CInstance*> tray = Dice(true);
      const bool rest = std::all_of(tray.begin(), tray.end(), [&](CInstance* d) { return AtRest(d); });
      if (tray.size() == 6 && rest && game_test::screen::DraftOn(*run)) return true;
      run->Frames(1);
    }
    return false;
  }
  std::string SpriteName(int32_t sprite) const {
    return game_test::CallBuiltin("sprite_get_name", {sprite}).Text();
  }

  // The frame just drawn: kept as a PNG, then checked die by die, text by text, figure by figure.
  void CheckFrame(const std::string& name) {
    const std::string png = folder + "/" + name + ".png";
    const Picture picture = KeepFrame(png);
    ASSERT_TRUE(fs::exists(png)) << png;
    const std::vector<game_test::RecordedDraw> draws = run->DrawsOfFrame(run->FrameCount());
    int32_t checked = 0;
    for (CInstance* die : run->Instances(kObjDie)) {
      if (!AtRest(die) || run->Variable(die, "anchored").Truth()) continue;
      const int32_t value = run->Variable(die, "value").Int();
      const float x = float(run->Variable(die, "x").Real()), y = float(run->Variable(die, "y").Real());
      bool face = false;
      for (const auto& d : draws) {
        if (d.record.sprite >= 0 && d.record.x == x && d.record.y == y &&
            SpriteName(d.record.sprite) == "spr_die_" + std::to_string(value)) {
          face = true;
        }
      }
      EXPECT_TRUE(face) << name << ": the die at " << x << "," << y << " draws the face of " << value;
      EXPECT_EQ(Pips(picture, int32_t(x), int32_t(y)), value) << name << ": pips of the die at " << x << "," << y;
      ++checked;
    }
    EXPECT_GE(checked, 6) << name;
    const std::regex id("^(T[0-9]+( .*)?|text [0-9]+.*|missing text|undefined)$");
    bool figures[2] = {false, false};
    for (const auto& d : draws) {
      if (!d.text.empty()) {
        EXPECT_FALSE(std::regex_match(d.text, id)) << name << ": drawn text \"" << d.text << "\"";
      }
      if (d.record.sprite < 0) continue;
      const std::string sprite = SpriteName(d.record.sprite);
      figures[0] = figures[0] || sprite.rfind("spr_fleet_idle", 0) == 0;
      figures[1] = figures[1] || sprite.rfind("spr_weasel_idle", 0) == 0;
    }
    EXPECT_TRUE(figures[0] && figures[1]) << name << ": both combatants stand in their idle pictures";
  }

  // The combatants' pictures as the program draws them: the hero and the enemy in colours of
  // their own, and a hurt figure flushed and recoiled from its idle pose.
  void CheckFigures() {
    const Look hero = SpriteLook("spr_fleet_idle_1", 0), enemy = SpriteLook("spr_weasel_idle_1", 0);
    const Look hurt = SpriteLook("spr_fleet_hurt", 0), enemyHurt = SpriteLook("spr_weasel_hurt", 0);
    EXPECT_GT(Apart(hero, enemy), 60) << "hero and enemy in colours of their own";
    EXPECT_GT(Apart(hero, hurt), 40) << "the hurt hero flushes";
    EXPECT_NE(hero.mask, hurt.mask) << "and recoils";
    EXPECT_NE(enemy.mask, enemyHurt.mask) << "the hurt enemy recoils too";
  }

  std::unique_ptr<game_test::GameRun> run;
  std::string folder;
};

TEST_F(ReadableBattle, TheRolledAndTheDraftedDiceShowTheirPipsAndNoTextIsAnId) {
  ASSERT_TRUE(WaitForRestingDraft());
  run->Frames(1);
  CheckFrame("rolled");

  // Drag the first tray die onto the hero's nest of its colour, as a player does.
  CInstance* die = Dice(true).at(0);
  CInstance* nest = game_test::HeroNestFor(*run, die);
  ASSERT_NE(nest, nullptr);
  const double drafted = run->Global("dice_drafted").Real();
  game_test::DragDieOntoNest(*run, die, nest);
  for (int32_t frame = 0; frame < 120 && !AtRest(die); ++frame) run->Frames(1);
  run->Frames(30);
  ASSERT_GT(run->Global("dice_drafted").Real(), drafted);
  CheckFrame("drafted");
  CheckFigures();
}

}  // namespace
