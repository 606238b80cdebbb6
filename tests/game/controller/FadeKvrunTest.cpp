// kvrun on the default data for up to 320 frames, off-screen and in a window: a new run is started
// and taken to the battle room with its interface hidden, then a harness step starts the fade (as
// hurried by the player, so at the fade's own speed) in the tutorial's first battle, which stays in
// the room at the darkest point. The centre pixel of each frame as shown darkens in every step up
// to the darkest point in the fade's 44th step, where it is as dark as the fade's curve makes it
// there, and lightens in the step after it, where the run ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/Win32/Window.h"
#include "tests/game/controller/CentrePixel.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);
KV_VARIABLE(application_surface);
KV_DECLARE_SCRIPT(screen_fade);
KV_DECLARE_SCRIPT(game_start);

namespace game_test {
namespace {

constexpr int32_t kFrames = 320;
constexpr int32_t kFadeFrom = 12;  // the first call that may start the fade
constexpr int32_t kDarkestStep = 44;  // from 0.02 to 0.9 at 0.02 a step
constexpr double kDarkestTime = 0.9;
constexpr int32_t kObjBg = 93;

bool g_InAWindow = false;
int32_t g_Call = 0;
int32_t g_Ready = 0;      // the call before which the battle room stood, hidden
int32_t g_FadeStart = 0;  // the call before whose frame the fade was started
int32_t g_Before = -1;    // the centre's brightness before the fade
double g_DarkestAlpha = -1;  // the fade's curve at its darkest point
std::vector<int32_t> g_Steps;  // the centre's brightness after each of the fade's steps

ksl::Value Controller() { return CallBuiltin("instance_find", {76, 0}); }

// The sum of the centre pixel's three colour bytes in the frame shown last; -1 when unreadable.
int32_t CentreBrightness() {
  if (g_InAWindow) {
    const std::vector<uint8_t> shot = ReadWindowPixels();
    if (shot.empty()) return -1;
    int32_t w = 0, h = 0;
    WindowClientSize(&w, &h);
    const size_t at = (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
    return shot[at] + shot[at + 1] + shot[at + 2];
  }
  return FrameTargetCentreBrightness();
}

// Before each frame: what the previous frame drew, then the harness's next move.
void BeforeFrame() {
  ++g_Call;
  const int32_t drawn = CentreBrightness();
  if (g_FadeStart > 0) {
    g_Steps.push_back(drawn);
    return;
  }
  if (g_Call == 1) {
    CallScript(ksl_Script_game_start, {true});
    // The title scene (not part of this run) leaves the room drawn at the base resolution,
    // which the GUI layer then measures too.
    CallBuiltin("surface_resize", {ksl::BuiltInVariable(v_application_surface), 480, 270});
    CallBuiltin("room_goto", {4});
    // Hidden as a player hides it: the controller's step keeps it so while Backspace is held.
    CallBuiltin("variable_global_set", {"g_tutorial_beaten", true});
    CallBuiltin("keyboard_key_press", {0x08});
    return;
  }
  if (g_Ready == 0) {
    if (ksl::BuiltInVariable(v_room).Int() != 4) return;
    // The battle's interface is not part of this run: the fade is drawn over the room alone.
    CallBuiltin("variable_global_set", {"g_battle_ui_visible", false});
    // A fade out of a battle changes room at its darkest point, whose frame is then not drawn;
    // the tutorial's first battle stays, so the darkest point shows and the fade clears again.
    // Its scene is set before the brightness before the fade is taken.
    CallBuiltin("variable_global_set", {"g_tutorial_progression", 1});
    g_Ready = g_Call;
    return;
  }
  // Two frames of the room, and the window's start-up resize (its tenth frame) behind.
  if (g_Call < g_Ready + 2 || g_Call < kFadeFrom) return;
  // The tutorial's first battle shows the title scene, whose camera eases down onto its place:
  // the fade is taken over a still scene.
  const ksl::Value scene = CallBuiltin("instance_find", {kObjBg, 0});
  const double y = CallBuiltin("variable_instance_get", {scene, "bg_yreal"}).Real();
  if (std::fabs(y - CallBuiltin("variable_instance_get", {scene, "bg_ydest"}).Real()) > 0.25) return;
  g_Before = drawn;
  const ksl::Value curve = CallBuiltin("variable_global_get", {"g_shutters_curve"});
  g_DarkestAlpha = CallBuiltin("animcurve_channel_evaluate", {curve, kDarkestTime}).Real();
  CallScript(ksl_Script_screen_fade, {});
  CallBuiltin("variable_instance_set", {Controller(), "fade_skip", 1});
  g_FadeStart = g_Call;
}

// After the run (the game is gone): what the frames showed.
std::string Report() {
  std::string verdict, details = "before " + std::to_string(g_Before) + ", steps";
  for (int32_t b : g_Steps) details += " " + std::to_string(b);
  if (g_Before <= 0 || int32_t(g_Steps.size()) < kDarkestStep + 1) return "no fade seen\n" + details + "\n";
  int32_t last = g_Before;
  int32_t firstLighter = 0;
  for (int32_t k = 1; k <= kDarkestStep && firstLighter == 0; ++k) {
    if (g_Steps[size_t(k - 1)] >= last) firstLighter = k;
    last = g_Steps[size_t(k - 1)];
  }
  verdict += firstLighter == 0 ? "darker in every step to step 44\n" : "not darker at step " + std::to_string(firstLighter) + "\n";
  const double expected = g_Before * (1 - g_DarkestAlpha);
  const int32_t darkest = g_Steps[size_t(kDarkestStep - 1)];
  verdict += std::abs(darkest - expected) <= 3 ? "step 44 as dark as the curve at 0.9\n" : "step 44 off the curve\n";
  verdict += g_Steps[size_t(kDarkestStep)] > darkest ? "lighter after it\n" : "not lighter after it\n";
  details += "\nalpha at 0.9 " + std::to_string(g_DarkestAlpha) + ", expected " + std::to_string(expected);
  return verdict + "details: " + details + "\n";
}

[[noreturn]] void RunKvrun(bool inAWindow) {
  g_InAWindow = inAWindow;
  RunKvrunInProcess({.folderPrefix = "kv_game_controller_fade",
                     .frames = kFrames,
                     .inAWindow = inAWindow,
                     .beforeFrame = BeforeFrame,
                     .report = Report,
                     // The report reads the steps to the one after the darkest.
                     .finished = [] { return int32_t(g_Steps.size()) > kDarkestStep; }});
}

constexpr const char* kSeen =
    "report:\ndarker in every step to step 44\nstep 44 as dark as the curve at 0.9\nlighter after it\n";

TEST(ControllerFadeKvrun, KvrunDarkensTheBattleRoomToTheFadesDarkestPointInStep44) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrun(false), ::testing::ExitedWithCode(0), kSeen);
}

TEST(ControllerFadeKvrun, TheFadeDarkensTheWindowOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrun(true), ::testing::ExitedWithCode(0), kSeen);
}

}  // namespace
}  // namespace game_test
