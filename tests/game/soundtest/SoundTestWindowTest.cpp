// kvrun on the default data in a real window at a display's pace: in the main menu's room the
// sound test opens as its button opens it (the set-up), and a click of the mouse sent to the
// window where its play button is starts row 0's track: the game reports what plays, and whether
// the window's pixels over the channels' bars change between two frames a little apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);

namespace soundtest_test {
namespace {

using game_test::CallBuiltin;

constexpr int32_t kRoomTitle = 1, kPageOptions = 204, kObjSoundtest = 67, kObjMusic = 56;
constexpr int32_t kPlayX = 132, kPlayY = 226;  // the play button's middle

int32_t g_Frame = 0, g_ClickAt = 0;
int32_t g_WindowX = 0, g_WindowY = 0;
std::string g_Playing = "nothing";
std::vector<uint8_t> g_Before, g_After;
std::vector<size_t> g_Bars;

void Send(uint32_t message, uint64_t wparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(g_WindowX, g_WindowY));
}

ksl::Value Field(int32_t object, const char* name) {
  return CallBuiltin("variable_instance_get", {CallBuiltin("instance_find", {object, 0}), name});
}

void BeforeFrame() {
  game_test::KeepADisplaysPace();
  ++g_Frame;
  if (g_ClickAt == 0) {
    if (ksl::BuiltInVariable(v_room).Int() != kRoomTitle) {
      CallBuiltin("room_goto", {kRoomTitle});
      return;
    }
    if (!game_test::WindowPointShowing(kPlayX, kPlayY, &g_WindowX, &g_WindowY)) return;
    CallBuiltin("variable_global_set", {"g_menu_current", kPageOptions});
    CallBuiltin("instance_create_depth", {0, 0, 0, kObjSoundtest});
    g_ClickAt = g_Frame + 30;
    g_Playing = "opened";
    return;
  }
  // The window may have settled at another size since: the point is looked up again.
  if (g_Frame == g_ClickAt - 3 && game_test::WindowPointShowing(kPlayX, kPlayY, &g_WindowX, &g_WindowY)) {
    Send(host::WM_MOUSEMOVE, 0);
  }
  if (g_Frame == g_ClickAt) Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  if (g_Frame == g_ClickAt + 1) Send(host::WM_LBUTTONUP, 0);
  if (g_Frame == g_ClickAt + 20) {
    g_Bars = game_test::WindowPixelsShowing(36, 62, 236, 138);
    g_Before = game_test::ReadWindowPixels();
  }
  if (g_Frame == g_ClickAt + 30) g_After = game_test::ReadWindowPixels();
  if (g_Frame != g_ClickAt + 20) return;
  if (CallBuiltin("instance_number", {kObjSoundtest}).Real() != 1) {
    g_Playing = "no sound test";
  } else if (Field(kObjSoundtest, "mus_is_playing").Truth()) {
    g_Playing = "track " + std::to_string(Field(kObjMusic, "player_id").Int());
  } else {
    g_Playing = "stopped, the pointer at " + std::to_string(game_test::CallScript(game_test::ScriptNamed("get_mouse_x"), {}).Int()) + ", " +
                std::to_string(game_test::CallScript(game_test::ScriptNamed("get_mouse_y"), {}).Int());
  }
}

std::string Report() {
  const int64_t changed = game_test::ChangedPixels(g_Before, g_After, g_Bars);
  return g_Playing + "\n" + (changed < 0 ? "the window was not read" : changed > 0 ? "the bars move" : "the bars stand") + "\n";
}

TEST(SoundTestWindow, AClickOnPlayStartsATrackAndItsBarsMoveOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = "kv_sound_test_window",
                                                  .frames = 180,
                                                  .inAWindow = true,
                                                  .beforeFrame = BeforeFrame,
                                                  .report = Report,
                                                  .finished = [] { return !g_After.empty(); },  // the last read
                                                  .options = "first_boot_done=1\n"}),
              ::testing::ExitedWithCode(0), "report:\ntrack 21\nthe bars move\n$");
}

}  // namespace
}  // namespace soundtest_test
