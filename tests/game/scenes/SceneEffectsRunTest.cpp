// The animated scenes on the default data through the real start-up, each frame read back as the
// player sees it and set against the scene drawn plain by the test on a surface of its own:
//  - fights in zones 1 to 5 with the battle's interface hidden as a player hides it: the oasis'
//    far layer shows its rows shifted by a pixel where its plain picture changes from row to row,
//    the mineral layers glow brighter, the corruption's mist band tints the rows it crosses;
//  - the chapter-one fight against "kohler": its pieces scroll right;
//  - the finale against "greed": the final gate behind the back layer and the gem at rest;
//  - the main menu's title page: the logo, the wave band's edge and the version line;
//  - and in a real window the title page is no plain picture and shows the logo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KSLGraphics.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/battle/WeaselFightSupport.h"
#include "tests/game/harness/BattleInterface.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestPng.h"

KV_VARIABLE(room);

namespace game_test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kRoomMenu = 1;
constexpr int32_t kRoomBattle = 4;
constexpr int32_t kObjBg = 93;
constexpr int32_t kObjBattle = 77;
constexpr int32_t kObjPiece = 33;
constexpr int32_t kSprLogo = 719;
constexpr int32_t kSprGem = 807;
constexpr int32_t kSprGate = 728;
constexpr int32_t kSprGemGlow = 125;
constexpr int32_t kStatsLife = 5;

// A picture of the 480 x 270 canvas, 0xRRGGBB a pixel.
struct Picture {
  std::vector<uint32_t> pixels;
  uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(std::clamp(y, 0, 269)) * 480 + size_t(std::clamp(x, 0, 479))]; }
  bool Opaque(int32_t x, int32_t y) const { return (At(x, y) >> 24) != 0; }
  uint32_t Rgb(int32_t x, int32_t y) const { return At(x, y) & 0xFFFFFF; }
};
int32_t Brightness(uint32_t c) { return int32_t(c & 0xFF) + int32_t((c >> 8) & 0xFF) + int32_t((c >> 16) & 0xFF); }
bool Near(uint32_t a, uint32_t b, int32_t by = 6) {
  for (int32_t s = 0; s < 24; s += 8) {
    if (std::abs(int32_t((a >> s) & 0xFF) - int32_t((b >> s) & 0xFF)) > by) return false;
  }
  return true;
}

// A draw of one sprite frame at a place of the canvas.
struct Layer {
  int32_t sprite;
  double frame, x, y;
};

class SceneEffectsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    dir = test_folder::Fresh("kv_scene_effects");
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
      EXPECT_EQ(run->ConsoleText().find("ERROR"), std::string::npos) << run->ConsoleText();
    }
    run.reset();
    if (!HasFailure()) fs::remove_all(dir);
  }

  // A fight in a zone against an opponent, its interface hidden by Backspace.
  // `quest` places the run in its story: 5 is in the first chapter, 30005 in the fifth.
  void Fight(double zone, const char* opponent, bool boss = false, double quest = 5) {
    SetUpWeaselFight(*run);
    run->SetGlobal("g_current_zone", zone);
    run->SetGlobal("g_quest_progression", quest);
    // A new game's first hero, then the opponent's stats and attacks as the map's encounter
    // leaves them.
    CallScript(ScriptNamed("select_character"), {0, false});
    CallBuiltin("array_set", {battle::At(run->Global("g_stat_value"), battle::kSta), battle::kHero,
                              battle::At(run->Global("g_starting_stamina"), 0)});
    run->SetGlobal("g_attack_number", CallBuiltin("array_create", {2, 0}));
    const ksl::Value placed = ksl::NewStruct();
    const ksl::Value stats = CallScript(ScriptNamed("set_enemy_stats"), {opponent});
    CallScript(ScriptNamed("set_enemy_attacks"), {opponent}, placed.Object());
    const ksl::Value attacks = CallBuiltin("variable_struct_get", {placed, "attacks"});
    for (int32_t stat = battle::kAtk; stat <= battle::kSpd; ++stat) {
      CallBuiltin("array_set", {battle::At(run->Global("g_base_value"), stat), battle::kEnemy, battle::At(stats, stat)});
    }
    CallBuiltin("array_set", {battle::At(run->Global("g_stat_value"), battle::kSta), battle::kEnemy, battle::At(stats, battle::kSta)});
    CallBuiltin("array_set", {run->Global("g_life"), battle::kEnemy, battle::At(stats, kStatsLife)});
    CallBuiltin("array_set", {run->Global("g_wounds"), battle::kEnemy, 0});
    CallBuiltin("array_set", {run->Global("g_attack_number"), battle::kEnemy, 0});
    // The bosses' attacks come with their fight, not from the map.
    const double count = CallBuiltin("is_array", {attacks}).Truth() ? ArrayLength(attacks) : 0;
    for (int32_t i = 0; i < 7; ++i) {
      if (i < count) {
        CallScript(ScriptNamed("scr_load_attacks_boilerplate"), {battle::kEnemy, i + 1, battle::At(attacks, i)});
      } else {
        CallScript(ScriptNamed("set_attack_to_noone"), {battle::kEnemy, i + 1});
      }
    }
    ksl::Value names = CallBuiltin("array_create", {2, 0});
    CallBuiltin("array_set", {names, 0, "fleet"});
    CallBuiltin("array_set", {names, 1, opponent});
    run->SetGlobal("g_character_name", names);
    run->SetGlobal("boss", boss);
    HideTheBattleInterface(*run);
    run->EnterRoom(kRoomBattle);
    ASSERT_EQ(run->Room(), kRoomBattle);
  }
  // The frame as the player sees it, kept as a PNG.
  Picture Frame(const char* name) {
    const fs::path path = dir / name;
    EXPECT_TRUE(run->WriteFramePng(path.string())) << name;
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> rgba = test_png::Read(path, &width, &height);
    Picture p;
    p.pixels.assign(480 * 270, 0);
    if (width < 480) return p;
    const int32_t scale = width / 480;
    for (int32_t y = 0; y < 270; ++y) {
      for (int32_t x = 0; x < 480; ++x) {
        const uint8_t* px = &rgba[(size_t(y * scale) * size_t(width) + size_t(x * scale)) * 4];
        p.pixels[size_t(y) * 480 + size_t(x)] = 0xFF000000u | (uint32_t(px[0]) << 16) | (uint32_t(px[1]) << 8) | px[2];
      }
    }
    return p;
  }
  // The layers drawn alone on a clear surface, read back.
  Picture Alone(const std::vector<Layer>& layers) {
    ksl::Context ksl(g_GlobalObject, g_GlobalObject);
    const ksl::Value surface = CallBuiltin("surface_create", {480, 270});
    CallBuiltin("surface_set_target", {surface});
    CallBuiltin("draw_clear_alpha", {0, 0});
    for (const Layer& l : layers) ksl::DrawSprite(ksl, l.sprite, l.frame, l.x, l.y);
    CallBuiltin("surface_reset_target", {});
    Picture p;
    p.pixels.assign(480 * 270, 0);
    for (int32_t y = 0; y < 270; ++y) {
      for (int32_t x = 0; x < 480; ++x) {
        const uint32_t abgr = uint32_t(CallBuiltin("surface_getpixel_ext", {surface, x, y}).Real());
        p.pixels[size_t(y) * 480 + size_t(x)] =
            (abgr & 0xFF000000u) | ((abgr & 0xFF) << 16) | (abgr & 0xFF00) | ((abgr >> 16) & 0xFF);
      }
    }
    CallBuiltin("surface_free", {surface});
    return p;
  }
  double Scene(const char* field) { return run->Variable(run->Instances(kObjBg).front(), field).Real(); }
  // Layer i of the zone scene at the place the camera gives it this frame.
  Layer ZoneLayer(int32_t sprite, int32_t i, double depth, double parallax = 0.4) {
    return {sprite, double(i), -80 + depth * parallax * -Scene("bg_x"), -90 + depth * parallax * -Scene("bg_y")};
  }
  std::unique_ptr<GameRun> run;
  fs::path dir;
};

TEST_F(SceneEffectsRun, OasisFarLayerShimmersRowByRow) {
  Fight(1, "weasel");
  run->Frames(30);
  const Picture frame = Frame("zone1.png");
  // The far layer plain; the nearer layers (layer 1 at the far layer's depth) alone.
  const Picture far = Alone({ZoneLayer(127, 0, 0)});
  const Picture nearer = Alone({ZoneLayer(127, 1, 0), ZoneLayer(127, 2, 2), ZoneLayer(127, 3, 3), ZoneLayer(127, 4, 4)});
  int32_t seen = 0, same = 0, shifted = 0, other = 0;
  for (int32_t y = 1; y < 269; ++y) {
    for (int32_t x = 0; x < 480; ++x) {
      if (nearer.Opaque(x, y) || !far.Opaque(x, y)) continue;
      ++seen;
      const uint32_t shown = frame.Rgb(x, y);
      if (Near(shown, far.Rgb(x, y), 2)) {
        ++same;
      } else if (Near(shown, far.Rgb(x, y - 1), 2) || Near(shown, far.Rgb(x, y + 1), 2)) {
        ++shifted;  // the row above or below, moved by the shimmer
      } else {
        ++other;
      }
    }
  }
  EXPECT_GT(seen, 20000) << "the far layer shows";
  EXPECT_GT(same, seen * 8 / 10);
  EXPECT_GT(shifted, 50) << "rows moved by a pixel";
  EXPECT_LT(other, seen / 20) << "figures aside, nothing else";
}

TEST_F(SceneEffectsRun, MineralLayersGlow) {
  Fight(3, "weasel");
  run->Frames(30);
  const Picture frame = Frame("zone3.png");
  std::vector<Layer> plain;
  for (int32_t i = 0; i < 5; ++i) plain.push_back(ZoneLayer(953, i, i));
  const Picture scene = Alone(plain);
  const Picture masks = Alone({ZoneLayer(953, 5, 1), ZoneLayer(953, 6, 2)});
  const Picture front = Alone({ZoneLayer(953, 3, 3), ZoneLayer(953, 4, 4)});
  int32_t seen = 0, brighter = 0;
  for (int32_t y = 0; y < 270; y += 2) {
    for (int32_t x = 0; x < 480; x += 2) {
      if (!masks.Opaque(x, y) || front.Opaque(x, y)) continue;
      ++seen;
      brighter += Brightness(frame.Rgb(x, y)) > Brightness(scene.Rgb(x, y)) + 3 ? 1 : 0;
    }
  }
  EXPECT_GT(seen, 1000) << "the glow masks lie under no nearer layer";
  EXPECT_GT(brighter, seen * 2 / 3) << "the glow lightens the layers it covers";
}

TEST_F(SceneEffectsRun, CorruptionMistBandTintsTheRowsItCrosses) {
  Fight(5, "weasel");
  run->Frames(30);
  const Picture frame = Frame("zone5.png");
  std::vector<Layer> plain;
  const double depths[] = {1, 1, 2, 2, 4};  // the corruption's depths by layer
  for (int32_t i = 0; i < 5; ++i) plain.push_back(ZoneLayer(984, i, depths[i]));
  const Picture scene = Alone(plain);
  const double top = 190 + 2 * 0.4 * -Scene("bg_y");
  int32_t inBand = 0, tinted = 0, above = 0, aboveChanged = 0;
  for (int32_t y = 0; y < 270; y += 2) {
    for (int32_t x = 0; x < 480; x += 2) {
      const bool changed = !Near(frame.Rgb(x, y), scene.Rgb(x, y), 12);
      if (y >= top + 4 && y < std::min(250.0, top + 76)) {
        ++inBand;
        tinted += changed ? 1 : 0;
      } else if (y < top - 4 && y > 20) {
        ++above;
        aboveChanged += changed ? 1 : 0;
      }
    }
  }
  ASSERT_GT(inBand, 1000);
  // The band covers part of each row (its copies scroll apart, the nearest layer hides its foot).
  EXPECT_GT(tinted, inBand / 8) << "the band's rows";
  EXPECT_LT(aboveChanged, above / 10) << "the rows above keep the scene (its shimmer and the figures aside)";
  EXPECT_GT(double(tinted) / inBand, 3.0 * aboveChanged / std::max(1, above));
}

TEST_F(SceneEffectsRun, ZonesOneToFiveShowTheirScenesWithoutAScriptError) {
  const int32_t scenes[] = {127, 1043, 953, 167, 984};
  for (int32_t zone = 1; zone <= 5; ++zone) {
    SCOPED_TRACE("zone " + std::to_string(zone));
    Fight(zone, "weasel");
    run->Frames(12);
    EXPECT_EQ(Scene("ext_bg"), scenes[zone - 1]);
    const Picture frame = Frame(("zone" + std::to_string(zone) + "_scene.png").c_str());
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < 270; y += 3) {
      for (int32_t x = 0; x < 480; x += 3) colours.insert(frame.Rgb(x, y));
    }
    EXPECT_GT(colours.size(), 20u);
  }
}

TEST_F(SceneEffectsRun, KohlerFightsPiecesScrollRight) {
  Fight(0, "kohler", true);
  run->Frames(20);
  ASSERT_FALSE(run->Instances(kObjPiece).empty()) << "the boss fight of the first chapter arms the pieces";
  const Picture before = Frame("kohler_before.png");
  run->Frames(10);
  const Picture after = Frame("kohler_after.png");
  for (CInstance* piece : run->Instances(kObjPiece)) EXPECT_GT(run->Variable(piece, "hspeed").Real(), 0);
  // The bottom rows, where the nearest pieces pass at 3 pixels a frame: the best match of the
  // later frame is the earlier one shifted right by 30.
  int32_t best = -1, bestMatches = -1;
  for (int32_t shift = 0; shift <= 40; ++shift) {
    int32_t matches = 0;
    for (int32_t y = 250; y < 268; ++y) {
      for (int32_t x = 60; x < 420; ++x) matches += after.Rgb(x + shift, y) == before.Rgb(x, y) ? 1 : 0;
    }
    if (matches > bestMatches) best = shift, bestMatches = matches;
  }
  EXPECT_EQ(best, 30) << bestMatches;
}

TEST_F(SceneEffectsRun, FinaleShowsTheGateBehindTheBackLayerAndTheGemAtRest) {
  Fight(0, "greed", true, 30005);
  run->SetGlobal("finale_progression", 3);
  // The gem as its appearance leaves it shown.
  Variable_SetOnObject(run->Instances(kObjBattle).front(), Variable_GetSlotForName("finale_draw_gem"), ARRAY_NO_INDEX,
                       ksl::Value(true).Raw());
  run->Frames(20);
  EXPECT_EQ(Scene("ext_bg"), 915);
  const Picture frame = Frame("finale.png");
  const double ox = 2 * 0.4 * -Scene("bg_x"), oy = 2 * 0.4 * -Scene("bg_y");
  // The gate's frame of this frame: its clock may have turned after the drawing.
  const double current = Scene("gate_current_frame");
  const double shown = Scene("gate_current_tick") != 0 ? current : current == 0 ? 18 : current - 1;
  const Picture gate = Alone({{kSprGate, shown, -80 + ox + 232, -90 + oy + 147}});
  const Picture gem = Alone({{kSprGem, 11, ox, oy}});
  const Picture glow = Alone({{kSprGemGlow, 0, ox, oy}});
  const Picture covers = Alone({ZoneLayer(915, 0, 2), ZoneLayer(915, 1, 2), ZoneLayer(915, 2, 2)});
  int32_t gateSeen = 0, gateShown = 0, gemSeen = 0, gemShown = 0;
  for (int32_t y = 0; y < 200; ++y) {
    for (int32_t x = 0; x < 480; ++x) {
      if (gate.Opaque(x, y) && !covers.Opaque(x, y) && !glow.Opaque(x, y)) {
        ++gateSeen;
        gateShown += Near(frame.Rgb(x, y), gate.Rgb(x, y), 8) ? 1 : 0;
      }
      if (gem.Opaque(x, y)) {
        ++gemSeen;
        gemShown += Brightness(frame.Rgb(x, y)) >= Brightness(gem.Rgb(x, y)) - 8 ? 1 : 0;  // under its additive glow
      }
    }
  }
  EXPECT_GT(gateSeen, 1000) << "the back layer is open where the gate stands";
  EXPECT_GT(gateShown, gateSeen * 8 / 10);
  EXPECT_GT(gemSeen, 500);
  EXPECT_GT(gemShown, gemSeen * 8 / 10);
  run->SetGlobal("finale_progression", 0);
}

TEST_F(SceneEffectsRun, TitlePageShowsTheLogoTheWaveBandAndTheVersionLine) {
  run->EnterRoom(kRoomMenu);
  ASSERT_EQ(run->Room(), kRoomMenu);
  const auto played = [&] { return !run->Instances(kObjBg).empty() && Scene("bg_logo_state") == 1; };
  for (int32_t frame = 0; frame < 900 && !played(); ++frame) run->Frames(1);
  ASSERT_TRUE(played()) << "the logo's intro has played";
  run->Frames(30);
  ASSERT_EQ(run->Global("g_menu_current").Real(), 201);
  const Picture frame = Frame("title.png");
  // The logo at rest, where no sparkle and no button lies.
  const double y = Scene("bg_y");
  const double logoY = -188 + 2.25 * 0.4 * -y;
  const Picture logo = Alone({{kSprLogo, 0, 240, logoY}});
  int32_t logoSeen = 0, logoShown = 0;
  for (int32_t py = int32_t(logoY) - 80; py < int32_t(logoY) - 50; ++py) {
    for (int32_t px = 180; px < 300; ++px) {
      if (!logo.Opaque(px, py)) continue;
      ++logoSeen;
      logoShown += Near(frame.Rgb(px, py), logo.Rgb(px, py), 8) ? 1 : 0;
    }
  }
  EXPECT_GT(logoSeen, 1000);
  EXPECT_GT(logoShown, logoSeen * 9 / 10) << "the logo";
  // The wave band of layer 2: its top edge rises and falls along the columns.
  const double depth2 = 1.5 * 0.4 * -y;
  const double x = Scene("bg_x");
  const Picture plain = Alone({{1067, 0, 0, 1 * 0.4 * -y}, {1067, 1, 0.18 * -x, 1.25 * 0.4 * -y}, {1067, 2, 0.36 * -x, depth2}});
  std::set<int32_t> edges;
  int32_t columns = 0;
  for (int32_t x = 0; x < 400; x += 4) {
    for (int32_t py = int32_t(depth2 + 16) - 6; py < int32_t(depth2 + 16) + 4; ++py) {
      if (!Near(frame.Rgb(x, py), plain.Rgb(x, py), 10)) {
        edges.insert(py);
        ++columns;
        break;
      }
    }
  }
  EXPECT_GT(columns, 50) << "the band covers the layer";
  EXPECT_GE(edges.size(), 2u) << "and its edge waves";
  // The version line, right-aligned at 460: white letters in a black outline.
  bool white = false, black = false;
  for (int32_t py = 239; py < 249; ++py) {
    for (int32_t px = 420; px < 461; ++px) {
      white |= Brightness(frame.Rgb(px, py)) > 740;
      black |= Brightness(frame.Rgb(px, py)) < 30;
    }
  }
  EXPECT_TRUE(white && black) << "the version line";
}

// In a real window: the title page, the logo at its place. The window keeps the wall clock, so
// the logo's intro is awaited on the scene's own state.
int32_t g_Frame = 0, g_AtRest = 0;
bool g_Read = false;
std::vector<uint8_t> g_Window;
std::vector<size_t> g_Whole;
std::vector<std::pair<size_t, uint32_t>> g_Logo;  // a window pixel's offset, the logo's colour there

void TitleBeforeFrame() {
  ++g_Frame;
  if (ksl::BuiltInVariable(v_room).Int() != kRoomMenu) {
    if (g_Frame == 2) CallBuiltin("room_goto", {kRoomMenu});
    return;
  }
}
void TitleAfterFrame() {
  if (g_Read || ksl::BuiltInVariable(v_room).Int() != kRoomMenu) return;
  if (!CallBuiltin("instance_exists", {kObjBg}).Truth()) return;
  const ksl::Value bg = CallBuiltin("instance_find", {kObjBg, 0});
  if (CallBuiltin("variable_instance_get", {bg, "bg_logo_state"}).Real() != 1) return;
  // Once the intro's glow has died away.
  if (g_AtRest == 0) g_AtRest = g_Frame;
  if (g_Frame < g_AtRest + 30) return;
  g_Read = true;
  g_Window = ReadWindowPixels();
  g_Whole = WindowPixelsShowing(0, 0, 480, 270);
  // The logo drawn alone at its place, against the window pixels that show each of its points.
  const int32_t logoY = int32_t(-188 + 2.25 * 0.4 * -CallBuiltin("variable_instance_get", {bg, "bg_y"}).Real());
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  const ksl::Value surface = CallBuiltin("surface_create", {480, 270});
  CallBuiltin("surface_set_target", {surface});
  CallBuiltin("draw_clear_alpha", {0, 0});
  ksl::DrawSprite(ksl, kSprLogo, 0, 240, logoY);
  CallBuiltin("surface_reset_target", {});
  for (int32_t y = logoY - 80; y < logoY - 50; y += 2) {
    for (int32_t x = 180; x < 300; x += 2) {
      const uint32_t abgr = uint32_t(CallBuiltin("surface_getpixel_ext", {surface, x, y}).Real());
      if ((abgr >> 24) == 0) continue;
      for (size_t at : WindowPixelsShowing(x, y, x + 1, y + 1)) g_Logo.push_back({at, abgr & 0xFFFFFF});
    }
  }
  CallBuiltin("surface_free", {surface});
}
std::string TitleReport() {
  std::set<uint32_t> colours;
  for (size_t at : g_Whole) colours.insert(uint32_t(g_Window[at]) << 16 | uint32_t(g_Window[at + 1]) << 8 | g_Window[at + 2]);
  int32_t logo = 0;
  for (const auto& [at, expected] : g_Logo) {
    // The surface answers 0xBBGGRR; the window's bytes are R, G, B.
    const uint32_t rgb = uint32_t(g_Window[at]) | uint32_t(g_Window[at + 1]) << 8 | uint32_t(g_Window[at + 2]) << 16;
    logo += Near(rgb, expected, 8) ? 1 : 0;
  }
  std::string out;
  out += g_Read ? "read\n" : "never read\n";
  out += colours.size() > 20 ? "not uniform\n" : "uniform\n";
  out += g_Logo.size() > 500 && logo * 10 >= int32_t(g_Logo.size()) * 9
             ? "the logo shows\n"
             : "no logo (" + std::to_string(logo) + " of " + std::to_string(g_Logo.size()) + ")\n";
  return out;
}

TEST(SceneEffectsWindow, TitleSceneOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({.folderPrefix = "kv_title_scene_window",
                                 .frames = 700,
                                 .inAWindow = true,
                                 .beforeFrame = TitleBeforeFrame,
                                 .report = TitleReport,
                                 .afterFrame = TitleAfterFrame,
                                 .finished = [] { return g_Read; },
                                 .options = "window_scale=2\nfullscreen=0\n"}),
              ::testing::ExitedWithCode(0), "report:\nread\nnot uniform\nthe logo shows\n$");
}

}  // namespace
}  // namespace game_test
