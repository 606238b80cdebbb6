// kvrun on the default data, off-screen for 30 frames: the test makes a button without a type
// under the window's centre, moves the mouse there and clicks at frame 10. The click runs the
// button's press (user event 0) and its click (user event 2), which plays the click sound once.
// In a real window, a button's shine sweep changes the pixels under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);

namespace game_test {
namespace {

int32_t g_Frame = 0;
std::string g_Report;

// The sound player, noting each sound with the button events it was played from.
RValue* NoteSound(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const int sound = argc > 0 ? ksl::Value(args[0]).Int() : -1;
  g_Report += "frame " + std::to_string(g_Frame) + " sound " + std::to_string(sound);
  if (OnScriptStack("ksl_Object_obj_btn_Other_10")) g_Report += " press";
  if (OnScriptStack("ksl_Object_obj_btn_Other_12")) g_Report += " click";
  g_Report += "\n";
  return ksl::Return(result, ksl::Value(-1));
}

void Send(uint32_t message, uint64_t wparam) {
  int32_t w = 0, h = 0;
  WindowClientSize(&w, &h);
  const int32_t x = w / 2, y = h / 2;
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(x, y));
}

void BeforeFrame() {
  ++g_Frame;
  if (g_Frame == 2) {
    int32_t rx = 0, ry = 0, w = 0, h = 0;
    WindowClientSize(&w, &h);
    Window_ToRoomCoordinates(w / 2, h / 2, &rx, &ry);
    CallBuiltin("instance_create_depth", {rx - 8, ry - 8, 0, 84});
  }
  if (g_Frame == 10) {
    Send(host::WM_MOUSEMOVE, 0);
    Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  }
  if (g_Frame == 11) Send(host::WM_LBUTTONUP, 0);
}

// In a window: what the window shows before a button's shine sweep starts and while it runs
// (before a frame, the window shows the previous one, presented), under the sweep (room 103..118
// x 102..117).
ksl::Value g_Shiny;
std::vector<uint8_t> g_Shots[2];
std::vector<size_t> g_Under;

void BeforeWindowFrame() {
  ++g_Frame;
  // The button is made in the title room, where nothing draws over it.
  static int32_t made = 0;
  if (made == 0 && ksl::BuiltInVariable(v_room).Int() != 1) {
    CallBuiltin("room_goto", {1});
    return;
  }
  if (made == 0) {
    made = g_Frame;
    g_Shiny = CallBuiltin("instance_create_depth", {100, 100, 0, 84});
  }
  if (made == 0) return;
  if (g_Frame == made + 3) {
    g_Shots[0] = ReadWindowPixels();
    g_Under = WindowPixelsShowing(103, 102, 119, 118);
    CallBuiltin("variable_instance_set", {g_Shiny, "shine_timer", 0});
    CallBuiltin("variable_instance_set", {g_Shiny, "shine_remaining", 5});
  }
  if (g_Frame == made + 8) g_Shots[1] = ReadWindowPixels();
}

// Whether those pixels changed while the sweep runs.
std::string CompareShots() {
  const int64_t changed = ChangedPixels(g_Shots[0], g_Shots[1], g_Under);
  if (changed < 0) return "the window was not read\n";
  return changed > 0 ? "the shine shows\n" : "no shine\n";
}

[[noreturn]] void RunKvrun(bool inAWindow = false) {
  CompiledGame_OverrideScript("ksl_Script_sound_play", NoteSound);
  if (inAWindow) RunKvrunInProcess({"kv_game_ui_run", 90, true, BeforeWindowFrame, CompareShots});
  RunKvrunInProcess({"kv_game_ui_run", 30, false, BeforeFrame, [] { return g_Report; }});
}

TEST(ButtonRun, KvrunClicksAButtonUnderTheMouse) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The hover sound on entry, then the click sound from the press's click, once.
  EXPECT_EXIT(RunKvrun(), ::testing::ExitedWithCode(0), "report:\nframe 10 sound 69\nframe 10 sound 19 press click\n$");
}

// The button's shine sweep drawn in a real window changes the pixels under it.
TEST(ButtonRun, KvrunDrawsAButtonsShineInAWindowOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrun(true), ::testing::ExitedWithCode(0), "report:\nthe shine shows\n$");
}

}  // namespace
}  // namespace game_test
