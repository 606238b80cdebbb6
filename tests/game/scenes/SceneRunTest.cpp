// kvrun on the default data for 40 frames, off-screen and once in a window: the run starts a
// game (define_globals makes the scene object) and enters the battle room in the caves. The scene
// camera rises from its start height toward 0, and the last frame read back from the application
// surface shows the caves scene's layer 2 (the nearest of the background pass) at the place the
// camera gives it: drawn alone at that place (a band of hills, open above its ridge), every sampled
// pixel where it is opaque and no nearer layer covers it matches, and there are many such pixels.
#include <gtest/gtest.h>

#include <algorithm>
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
KV_GLOBAL(g_tutorial_beaten);
KV_FUNCTION(keyboard_key_press);
KV_FUNCTION(instance_find);
KV_FUNCTION(variable_instance_get);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_free);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(surface_get_width);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear_alpha);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace game_test {
namespace {

constexpr int32_t kFrames = 40;
constexpr int32_t kSceneCaves = 251;
constexpr int32_t kObjBg = 93;
constexpr int32_t kSampleStep = 20;  // a grid of samples over the 480 x 270 canvas

int32_t g_Frame = 0;
double g_FirstY = 0;
void (*g_GameFrame)() = nullptr;

// A pixel as 0xAABBGGRR.
uint32_t Pixel(ksl::Context& ksl, const ksl::Value& surface, int32_t x, int32_t y) {
  return uint32_t(ksl.Call(f_surface_getpixel_ext, surface, x, y).Real());
}

// A field of the scene object.
double Field(ksl::Context& ksl, const char* name) {
  return ksl.Call(f_variable_instance_get, ksl.Call(f_instance_find, kObjBg, 0), name).Real();
}

// The scene's layers from `first` on, alone on a clear surface, each where the background pass
// drew it: parallax 0.4 x its depth (its index) from (-80, -90).
ksl::Value LayersAlone(ksl::Context& ksl, int32_t first, double x, double y) {
  const ksl::Value alone = ksl.Call(f_surface_create, 480, 270);
  ksl.Call(f_surface_set_target, alone);
  ksl.Call(f_draw_clear_alpha, 0, 0);
  const int32_t count = ksl.Call(f_sprite_get_number, kSceneCaves).Int();
  for (int32_t i = first; i < count; ++i) {
    ksl::DrawSprite(ksl, kSceneCaves, i, -80 + 0.4 * i * -x, -90 + 0.4 * i * -y);
  }
  ksl.Call(f_surface_reset_target);
  return alone;
}

void Report(ksl::Context& ksl) {
  const double x = Field(ksl, "bg_x");
  const double y = Field(ksl, "bg_y");
  // Layer 2 and the nearer layers drawn over it, and the nearer layers by themselves.
  const ksl::Value layers = LayersAlone(ksl, 2, x, y), nearer = LayersAlone(ksl, 3, x, y);
  // The application surface holds the canvas at the window's scale.
  const ksl::Value app = ksl::BuiltInVariable(v_application_surface);
  const int32_t scale = ksl.Call(f_surface_get_width, app).Int() / 480;
  // A sample counts where layer 2 is opaque and the nearer layers, whose caches may trail the
  // camera by a few frames, are clear for a few pixels above and below.
  int32_t seen = 0, matching = 0;
  for (int32_t sy = kSampleStep / 2; sy < 270; sy += kSampleStep) {
    for (int32_t sx = kSampleStep / 2; sx < 480; sx += kSampleStep) {
      const uint32_t layer = Pixel(ksl, layers, sx, sy);
      bool clear = (layer >> 24) == 0xFF;
      for (int32_t dy = -3; dy <= 3 && clear; ++dy) {
        clear = (Pixel(ksl, nearer, sx, std::clamp(sy + dy, 0, 269)) >> 24) == 0;
      }
      if (!clear) continue;
      ++seen;
      matching += (Pixel(ksl, app, sx * scale, sy * scale) & 0xFFFFFFu) == (layer & 0xFFFFFFu) ? 1 : 0;
    }
  }
  ksl.Call(f_surface_free, layers);
  ksl.Call(f_surface_free, nearer);
  char text[160];
  std::snprintf(text, sizeof text, "room %d rose %d layer 2 seen %d matching %s", ksl::BuiltInVariable(v_room).Int(),
                y > g_FirstY + 20 ? 1 : 0, seen >= 20 ? 1 : 0,
                matching == seen ? "all" : std::to_string(matching).c_str());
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
    // The scene alone, without the battle's overlays: a player who has beaten the tutorial holds
    // Backspace to hide them.
    ksl.global[v_g_tutorial_beaten] = true;
    ksl.Call(f_room_goto, 4);
  }
  if (g_Frame >= 2) ksl.Call(f_keyboard_key_press, 8);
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
  EXPECT_EQ(report, "room 4 rose 1 layer 2 seen 1 matching all") << kvrun_child::ReadText(folder.Log());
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
