// kvrun on the default data in a real window, with gamepad mode in its stored options and a
// virtual pad plugged in at the first frame: the title skipped with Start, the cursor stands on
// the main menu's first button; a d-pad press down moves the drawn reticle to the next one, and
// the window's pixels round both buttons change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"
#include "tests/support/VirtualPads.h"

KV_VARIABLE(room);

namespace game_test {
namespace {

constexpr int32_t kTitleMenuRoom = 1;
constexpr int32_t kObjControl = 76, kObjBtn = 84;
constexpr double kStoryButton = 102;  // a button only the main page has
// SDL's virtual controller buttons: start, d-pad down.
constexpr int32_t kStart = 6, kDpadDown = 12;
constexpr int32_t kMargin = 4;  // the reticle's strokes lie round the button's box

SDL_Joystick* g_Pad = nullptr;
int32_t g_Frame = 0, g_MenuAt = 0, g_PressAt = 0;
ksl::Value g_First = -1, g_Second = -1;
std::vector<uint8_t> g_Before, g_After;
std::vector<size_t> g_RoundFirst, g_RoundSecond;

ksl::Value Field(const ksl::Value& target, const char* name) {
  return CallBuiltin("variable_instance_get", {target, name});
}
// The main page shows: its Story button, shown.
bool MainPageShown() {
  for (int32_t i = 0; i < CallBuiltin("instance_number", {kObjBtn}).Int(); ++i) {
    const ksl::Value b = CallBuiltin("instance_find", {kObjBtn, i});
    if (Field(b, "type").Real() == kStoryButton && Field(b, "visible").Truth()) return true;
  }
  return false;
}
ksl::Value Current() { return Field(CallBuiltin("instance_find", {kObjControl, 0}), "gp_current_btn"); }
std::vector<size_t> PixelsRound(const ksl::Value& button) {
  return WindowPixelsShowing(Field(button, "bbox_left").Int() - kMargin, Field(button, "bbox_top").Int() - kMargin,
                             Field(button, "bbox_right").Int() + kMargin, Field(button, "bbox_bottom").Int() + kMargin);
}

void BeforeFrame() {
  KeepADisplaysPace();  // the title's film keeps the wall clock
  ++g_Frame;
  if (g_Pad == nullptr) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return;
    g_Pad = virtual_pads::AttachController();
    if (g_WindowHooks.xinputRescan) g_WindowHooks.xinputRescan();
    return;
  }
  const bool onTheMenu = ksl::BuiltInVariable(v_room).Int() == kTitleMenuRoom && MainPageShown() &&
                         CallBuiltin("instance_exists", {Current()}).Truth();
  if (g_MenuAt == 0) {
    // Start skips the title once its film runs; pressed and let go until the menu shows.
    const bool down = g_Frame % 20 < 3 && g_Frame > 60;
    SDL_JoystickSetVirtualButton(g_Pad, kStart, down ? 1 : 0);
    if (onTheMenu) g_MenuAt = g_Frame;
    return;
  }
  // The window is read once the window system shows it (a read may come back empty before).
  if (g_PressAt == 0 && g_Frame >= g_MenuAt + 60) {
    g_First = Current();
    g_RoundFirst = PixelsRound(g_First);
    g_Before = ReadWindowPixels();
    if (g_Before.empty() || g_RoundFirst.empty()) return;
    SDL_JoystickSetVirtualButton(g_Pad, kDpadDown, 1);
    g_PressAt = g_Frame;
  }
  if (g_PressAt != 0 && g_Frame == g_PressAt + 3) SDL_JoystickSetVirtualButton(g_Pad, kDpadDown, 0);
  if (g_PressAt != 0 && g_After.empty() && g_Frame >= g_PressAt + 60) {
    g_Second = Current();
    if (CallBuiltin("instance_exists", {g_Second}).Truth()) g_RoundSecond = PixelsRound(g_Second);
    g_After = ReadWindowPixels();
  }
}

std::string Report() {
  if (g_MenuAt == 0) return "the main menu never showed\n";
  std::string report = g_Second != g_First && g_Second.Real() >= 0 ? "the cursor moved\n" : "the cursor stayed\n";
  const int64_t first = ChangedPixels(g_Before, g_After, g_RoundFirst);
  const int64_t second = ChangedPixels(g_Before, g_After, g_RoundSecond);
  const auto said = [](int64_t changed) { return changed > 0 ? "changed\n" : changed == 0 ? "the same\n" : "not read\n"; };
  report += std::string("round the first: ") + said(first);
  report += std::string("round the second: ") + said(second);
  return report;
}

TEST(GamepadCursorWindow, ADpadPressMovesTheDrawnReticleToTheNextMenuButtonOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  KvrunRun run{"kv_gamepad_cursor_window", 900, true, BeforeFrame, Report};
  run.options = "first_boot_done=1\ngamepad_mode=1\n";
  run.title = true;
  run.finished = [] { return !g_After.empty(); };
  EXPECT_EXIT(RunKvrunInProcess(run), ::testing::ExitedWithCode(0),
              "report:\nthe cursor moved\nround the first: changed\nround the second: changed\n$");
}

}  // namespace
}  // namespace game_test
