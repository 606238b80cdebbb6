// kvrun on the default data, off-screen, with the null audio device: after each game frame a scene
// draws typeset("Hello[pause] world") into a surface with the typewriter fading in at speed 1 and
// the boot's typing sound (sound 4). Each frame takes a display frame's time, so the reveal moves
// about a character a frame. By frame 120 the reveal has stopped at the pause: the typewriter
// state is below 1 with the head at character 5 and only "Hello" is drawn. The scene then
// unpauses, and by frame 150 the line is fully shown and drawn and the device has mixed the
// typing voice. The game's frame clock moves one display frame per frame, so the reveal's pace
// does not follow a loaded machine's frame times.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Sound/KVOpenAL/ALDevice.h"
#include "runtime/Platform/Thread.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(typeset);
KV_FUNCTION(variable_struct_get);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_set_target);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(surface_getpixel_ext);
KV_FUNCTION(draw_clear);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

namespace game_test {
namespace {

constexpr int32_t kWidth = 320, kHeight = 64, kPauseFrame = 120, kFrames = 150;
constexpr int32_t kTypingSound = 4;
constexpr const char* kText = "Hello[pause] world";

// element.method(arguments...)
template <typename... A>
ksl::Value On(const ksl::Value& element, const char* method, const A&... arguments) {
  ksl::Context on(element.Object(), g_GlobalObject);
  return on.CallMethod(on.Call(f_variable_struct_get, element, method), arguments...);
}

std::atomic<int64_t> g_loudSamples{0};

// The tick clock in microseconds: one display frame per game frame, with no wait between them.
std::atomic<int64_t> g_frameClock{0};
int64_t FrameClock() { return g_frameClock.load(std::memory_order_relaxed); }
void NoWait(int64_t, bool) {}
void UseFrameClock() {
  g_TickClock.now = FrameClock;
  g_TickClock.wait = NoWait;
}

void Tap(const void* block, int32_t frames, const ALCdevice_struct*) {
  const auto* samples = static_cast<const int16_t*>(block);
  int64_t loud = 0;
  for (int32_t i = 0; i < 2 * frames; ++i) loud += samples[i] != 0;
  g_loudSamples += loud;
}

ksl::Value g_scene;
int32_t g_frame = 0;
std::string g_report;

// The lit pixels of the scene and the rightmost lit column.
std::string Lit(ksl::Context& ksl) {
  int32_t lit = 0, right = -1;
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      if ((uint32_t(ksl.Call(f_surface_getpixel_ext, g_scene, x, y).Real()) & 0xFFFFFFu) == 0) continue;
      ++lit;
      right = std::max(right, x);
    }
  }
  return std::to_string(lit) + " " + std::to_string(right);
}

void DrawScene() {
  ksl::Context ksl(g_GlobalObject, g_GlobalObject);
  if (g_frame == 0) g_ALNullDeviceBlockTap = Tap;
  ++g_frame;
  // A display frame's time, so that the reveal (which follows delta_time) moves on by one frame's
  // step, and the waits the typewriter times on the wall clock (its delays, the sound's end) pass.
  g_frameClock += 1000000 / 60;
  Thread_Sleep(16);
  if (g_scene.IsUndefined() || !ksl.Call(f_surface_exists, g_scene).Truth()) g_scene = ksl.Call(f_surface_create, kWidth, kHeight);
  ksl.Call(f_surface_set_target, g_scene);
  ksl.Call(f_draw_clear, 0x000000);
  const ksl::Value element = ksl.Call(ksl_Script_typeset, kText);
  On(element, "typewriter_in", 1, 0);
  On(element, "typewriter_sound", kTypingSound, 0, 1, 1);
  On(element, "draw", 8, 8);
  ksl.Call(f_surface_reset_target);
  if (g_frame == kPauseFrame) {
    g_report += "pause " + std::to_string(On(element, "get_typewriter_state").Real()) + " " +
                std::to_string(On(element, "get_typewriter_pos").Real()) + " " +
                std::to_string(On(element, "get_typewriter_paused").Truth()) + "\n";
    g_report += "litpause " + Lit(ksl) + "\n";
    On(element, "typewriter_unpause");
  }
  if (g_frame != kFrames) return;
  // Read at the end: the mixer runs on its own thread, which a loaded machine can hold back
  // for the few frames the voices sound, so it is given up to two seconds to catch up.
  for (int32_t wait = 0; wait < 200 && g_loudSamples.load() == 0; ++wait) Thread_Sleep(10);
  g_report += "mixed " + std::to_string(g_loudSamples.load()) + "\n";
  g_report += "end " + std::to_string(On(element, "get_typewriter_state").Real()) + "\n";
  g_report += "litend " + Lit(ksl) + "\n";
  g_ALNullDeviceBlockTap = nullptr;
  const ksl::Value file = ksl.Call(f_file_text_open_write, "typewriter.txt");
  ksl.Call(f_file_text_write_string, file, g_report.c_str());
  ksl.Call(f_file_text_close, file);
}

void RunAndCheck(const std::vector<std::string>& extra) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const kvrun_child::RunFolder folder("kv_typewriter_run");
  EXPECT_EXIT(
      {
        UseFrameClock();
        kvrun_child::RunWithAfterFrame(folder, DefaultDataFile(), kFrames, DrawScene, extra);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string report = kvrun_child::ReadText(std::filesystem::path(folder.Home()) / "kvdice" / "typewriter.txt");
  double pauseState = -1, pos = -1, endState = -1;
  int paused = -1, litPause = -1, rightPause = -1, litEnd = -1, rightEnd = -1;
  long long mixed = -1;
  ASSERT_EQ(std::sscanf(report.c_str(), "pause %lf %lf %d\nlitpause %d %d\nmixed %lld\nend %lf\nlitend %d %d", &pauseState,
                        &pos, &paused, &litPause, &rightPause, &mixed, &endState, &litEnd, &rightEnd),
            9)
      << report << kvrun_child::ReadText(folder.Log());
  EXPECT_LT(pauseState, 1) << "the line is not fully shown at the pause";
  EXPECT_EQ(pos, 5) << "the reveal stopped at the pause";
  EXPECT_EQ(paused, 1);
  EXPECT_GT(mixed, 0) << "the null device mixed the typing voice";
  EXPECT_EQ(endState, 1) << "after the unpause the line is fully shown";
  EXPECT_GT(litPause, 0) << "\"Hello\" is drawn";
  EXPECT_GT(litEnd, litPause) << "\" world\" is drawn only after the unpause";
  EXPECT_GT(rightEnd, rightPause + 20);
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(folder.dir);
}

TEST(TypesetTypewriterRun, KvrunRevealsALineToItsPauseWithATypingSoundAndOnAfterUnpause) { RunAndCheck({}); }

TEST(TypesetTypewriterRun, TheRevealDrawsInAWindowOnADisplay) {
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  RunAndCheck({"-inawindow"});
}

}  // namespace
}  // namespace game_test
