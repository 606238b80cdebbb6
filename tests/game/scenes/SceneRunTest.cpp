// kvrun on the default data for 40 frames, off-screen and once in a window: the run starts a
// game (define_globals makes the scene object) and enters the battle room in the caves. The scene
// camera rises from its start height toward 0, and the last frame read back from the application
// surface shows the caves scene's layer 2 (the nearest of the background pass) at the place the
// camera gives it: every sampled pixel matches that layer drawn alone at that place.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSLGraphics.h"
#include "runtime/Files/Run/FrameTick.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(define_globals);
KV_VARIABLE(application_surface);
KV_VARIABLE(room);
KV_GLOBAL(g_current_zone);
KV_FUNCTION(room_goto);
KV_GLOBAL(g_battle_ui_visible);
KV_FUNCTION(instance_find);
KV_FUNCTION(variable_instance_get);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_free);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace game_test {
namespace {

constexpr int32_t kFrames = 40;
constexpr int32_t kSceneCaves = 251;
constexpr int32_t kObjBg = 93;
constexpr int32_t kSamples[][2] = {{240, 100}, {400, 200}, {60, 160}, {300, 30}, {150, 250}};

int32_t g_Frame = 0;
double g_FirstY = 0;
void (*g_GameFrame)() = nullptr;

uint32_t Pixel(ksl::Context& ksl, const ksl::Value& surface, int32_t x, int32_t y) {
  return uint32_t(ksl.Call(f_surface_getpixel_ext, surface, x, y).Real()) & 0xFFFFFFu;
}

// A field of the scene object.
double Field(ksl::Context& ksl, const char* name) {
  return ksl.Call(f_variable_instance_get, ksl.Call(f_instance_find, kObjBg, 0), name).Real();
}

void Report(ksl::Context& ksl) {
  // Layer 2 alone, where the background pass drew it: parallax 0.4 x depth 2 from (-80, -90).
  const double x = Field(ksl, "bg_x");
  const double y = Field(ksl, "bg_y");
  const ksl::Value alone = ksl.Call(f_surface_create, 480, 270);
  ksl.Call(f_surface_set_target, alone);
  ksl.Call(f_draw_clear, 0);
  ksl::DrawSprite(ksl, kSceneCaves, 2, -80 + 0.8 * -x, -90 + 0.8 * -y);
  ksl.Call(f_surface_reset_target);
  // The application surface holds the canvas at the window's scale.
  const ksl::Value app = ksl::BuiltInVariable(v_application_surface);
  const int32_t scale = ksl.Call(f_surface_get_width, app).Int() / 480;
  int32_t matching = 0;
  for (const auto& p : kSamples) {
    matching += Pixel(ksl, app, p[0] * scale, p[1] * scale) == Pixel(ksl, alone, p[0], p[1]) ? 1 : 0;
  }
  ksl.Call(f_surface_free, alone);
  char text[160];
  std::snprintf(text, sizeof text, "room %d rose %d matching %d", ksl::BuiltInVariable(v_room).Int(),
                y > g_FirstY + 20 ? 1 : 0, matching);
  const ksl::Value file = ksl.Call(f_file_text_open_write, "scene.txt");
  ksl.Call(f_file_text_write_string, file, text);
  ksl.Call(f_file_text_close, file);
}

void AroundFrame() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++g_Frame;
  if (g_Frame == 2) {
    ksl.Call(ksl_Script_define_globals);
    ksl.global[v_g_current_zone] = 0;
    ksl.global[v_g_battle_ui_visible] = false;  // the scene alone, without the battle's overlays
    ksl.Call(f_room_goto, 4);
  }
  if (g_GameFrame) g_GameFrame();
  if (g_Frame == 4) g_FirstY = Field(ksl, "bg_y");
  if (g_Frame == kFrames) Report(ksl);
}

[[noreturn]] void RunBattleScene(const kvrun_child::RunFolder& folder, const std::vector<std::string>& extra) {
  g_GameFrame = g_FrameTickHooks.frame;
  g_FrameTickHooks.frame = AroundFrame;
  std::vector<std::string> args = {"-game", DefaultDataFile(), "-testframes", std::to_string(kFrames), "-output",
                                   folder.Log(), "-debugoutput", folder.Log()};
  args.insert(args.end(), extra.begin(), extra.end());
  kvrun_child::Run(args, folder.Home());
}

void RunAndCheck(const std::vector<std::string>& extra) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_scene_battle");
  EXPECT_EXIT(RunBattleScene(folder, extra), ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "scene.txt");
  EXPECT_EQ(report, "room 4 rose 1 matching 5") << kvrun_child::ReadText(folder.Log());
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(SceneRun, KvrunDrawsTheBattleSceneWhereItsCameraPutsIt) { RunAndCheck({}); }

TEST(SceneRun, TheBattleSceneDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace game_test
