// kvrun on the default data for ten frames: on the third frame the game's own effect script makes
// a still die effect at the centre of the scene, which the running program's frames then draw
// through the effect object's Draw event. The last frame compares the application surface round
// the effect with the same place before it was made: the effect's pixels are there. Once
// off-screen and once in a window on a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(vfx_create);
KV_VARIABLE(application_surface);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(instance_number);
KV_FUNCTION(surface_get_width);
KV_VARIABLE(room_width);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace game_test {
namespace {

constexpr int32_t kFrames = 10, kMakeAt = 3;
constexpr int32_t kX = 240, kY = 135, kBox = 12;  // the die sprite is 32 x 32 about its centre
constexpr int32_t kFlyingDie = 733, kObjFx = 96;

std::vector<uint32_t> g_before;
int32_t g_frame = 0;

// The application surface's pixels round the effect's room position (the surface may be larger
// than the room: it is read at the room's scale).
std::vector<uint32_t> ReadBox(ksl::Context& ksl) {
  std::vector<uint32_t> pixels;
  const ksl::Value surface = ksl::BuiltInVariable(v_application_surface);
  const double scale = ksl.Call(f_surface_get_width, surface).Real() / ksl::BuiltInVariable(v_room_width).Real();
  for (int32_t y = kY - kBox; y < kY + kBox; ++y) {
    for (int32_t x = kX - kBox; x < kX + kBox; ++x) {
      pixels.push_back(uint32_t(ksl.Call(f_surface_getpixel_ext, surface, int32_t(x * scale), int32_t(y * scale)).Real()) &
                       0xFFFFFFu);
    }
  }
  return pixels;
}

void AfterFrame() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  ++g_frame;
  if (g_frame == kMakeAt) {
    g_before = ReadBox(ksl);
    ksl.Call(ksl_Script_vfx_create, kX, kY, kFlyingDie, 0);
  }
  if (g_frame != kFrames) return;
  const std::vector<uint32_t> after = ReadBox(ksl);
  int32_t changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != g_before[i] ? 1 : 0;
  const std::string report = "changed " + std::to_string(changed) + "\neffects " +
                             std::to_string(ksl.Call(f_instance_number, kObjFx).Int()) + "\n";
  const ksl::Value file = ksl.Call(f_file_text_open_write, "effects.txt");
  ksl.Call(f_file_text_write_string, file, report.c_str());
  ksl.Call(f_file_text_close, file);
}

void RunAndCheck(const std::vector<std::string>& extra) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_effects_run");
  EXPECT_EXIT(kvrun_child::RunWithAfterFrame(folder, DefaultDataFile(), kFrames, AfterFrame, extra),
              ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "effects.txt");
  int changed = -1, effects = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "changed %d\neffects %d", &changed, &effects), 2)
      << report << kvrun_child::ReadText(folder.Log());
  EXPECT_EQ(effects, 1) << "a still effect stays";
  EXPECT_GT(changed, kBox * kBox) << "the die effect is drawn where it was made";
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(EffectsKvrun, KvrunDrawsAnEffectTheGameMakes) { RunAndCheck({}); }

TEST(EffectsKvrun, TheEffectDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace game_test
