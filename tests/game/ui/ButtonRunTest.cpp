// kvrun on the default data, off-screen for 30 frames: the test makes a button without a type
// under the window's centre, moves the mouse there and clicks at frame 10. The click runs the
// button's press (user event 0) and its click (user event 2), which plays the click sound once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/StackTrace.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Win32/ProgramEntry.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/KvrunChild.h"

namespace game_test {
namespace {

void (*g_RunFrame)() = nullptr;
int32_t g_Frame = 0;
std::string g_Report;

bool OnStack(const char* name) {
  for (StackTraceFrame* f = g_StackTraceHead; f != nullptr; f = f->previous) {
    if (f->name != nullptr && std::strcmp(f->name, name) == 0) return true;
  }
  return false;
}

// The sound player, noting each sound with the button events it was played from.
RValue* NoteSound(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const int sound = argc > 0 ? ksl::Value(args[0]).Int() : -1;
  g_Report += "frame " + std::to_string(g_Frame) + " sound " + std::to_string(sound);
  if (OnStack("ksl_Object_obj_btn_Other_10")) g_Report += " press";
  if (OnStack("ksl_Object_obj_btn_Other_12")) g_Report += " click";
  g_Report += "\n";
  return ksl::Return(result, ksl::Value(-1));
}

void Send(uint32_t message, uint64_t wparam) {
  const int32_t x = g_GameWindow.clientWidth / 2, y = g_GameWindow.clientHeight / 2;
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(x, y));
}

void BeforeFrame() {
  ++g_Frame;
  if (g_Frame == 2) {
    int32_t rx = 0, ry = 0;
    Window_ToRoomCoordinates(g_GameWindow.clientWidth / 2, g_GameWindow.clientHeight / 2, &rx, &ry);
    CallBuiltin("instance_create_depth", {rx - 8, ry - 8, 0, 84});
  }
  if (g_Frame == 10) {
    Send(host::WM_MOUSEMOVE, 0);
    Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  }
  if (g_Frame == 11) Send(host::WM_LBUTTONUP, 0);
}

[[noreturn]] void RunKvrun() {
  g_RunFrame = g_FrameTickHooks.frame;
  g_FrameTickHooks.frame = [] {
    BeforeFrame();
    if (g_RunFrame) g_RunFrame();
  };
  CompiledGame_OverrideScript("ksl_Script_sound_play", NoteSound);
  kvrun_child::RunFolder folder("kv_game_ui_run");
  std::vector<std::string> args = folder.Args(30);
  args[1] = DefaultDataFile();
  setenv("XDG_DATA_HOME", folder.Home().c_str(), 1);
  g_ProgramEntrySteps.tidyWorkingDirectory = nullptr;
  std::vector<const char*> argv{"kvrun"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  const int code = WinMain(int(argv.size()), argv.data());
  std::filesystem::remove_all(folder.dir);
  std::fprintf(stderr, "sounds:\n%s", g_Report.c_str());
  std::fflush(stderr);
  std::_Exit(code);
}

TEST(ButtonRun, KvrunClicksAButtonUnderTheMouse) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The hover sound on entry, then the click sound from the press's click, once.
  EXPECT_EXIT(RunKvrun(), ::testing::ExitedWithCode(0), "sounds:\nframe 10 sound 69\nframe 10 sound 19 press click\n$");
}

}  // namespace
}  // namespace game_test
