// kvrun on the default data in a real window: after the set-up (the menu's new game, later in the
// first chapter) the town shows its houses, and once its camera has come to rest a click of the
// mouse on the shop, sent to the window where it shows the shop, opens the shop's window: the game
// reports the open window and whether the window's pixels where the list appears changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);

namespace town_test {
namespace {

using game_test::CallBuiltin;

constexpr int32_t kRoomMenu = 1, kRoomTown = 2;
constexpr int32_t kObjTown = 1, kObjControl = 76, kObjTownBuilding = 79;
constexpr int32_t kShop = 3;
// The shop's list in its window: the rows from (132, 74), over the town before it opens.
constexpr int32_t kListLeft = 140, kListTop = 80, kListRight = 240, kListBottom = 140;

int32_t g_Frame = 0, g_Started = 0, g_ClickAt = 0;
int32_t g_ShopX = 0, g_ShopY = 0;
int32_t g_Window = -2;  // the open window 20 frames after the click; -2 before
std::vector<uint8_t> g_Before, g_After;
std::vector<size_t> g_List;

double Number(const ksl::Value& v) { return v.IsUndefined() ? -1 : v.Real(); }
double Global(const char* name) { return Number(CallBuiltin("variable_global_get", {name})); }

// The shop's window point: the middle of its picture.
bool FindShop() {
  const int32_t n = CallBuiltin("instance_number", {kObjTownBuilding}).Int();
  for (int32_t i = 0; i < n; ++i) {
    const ksl::Value b = CallBuiltin("instance_find", {kObjTownBuilding, i});
    if (Number(CallBuiltin("variable_instance_get", {b, "type"})) != kShop) continue;
    const int32_t x = CallBuiltin("variable_instance_get", {b, "x"}).Int() + 65;
    const int32_t y = CallBuiltin("variable_instance_get", {b, "y"}).Int() + 80;
    return game_test::WindowPointShowing(x, y, &g_ShopX, &g_ShopY);
  }
  return false;
}

// The fade over, no story conversation due, and the town's camera come to rest: from here on only
// the click changes what the window shows.
bool Arrived() {
  const ksl::Value control = CallBuiltin("instance_find", {kObjControl, 0});
  const ksl::Value town = CallBuiltin("instance_find", {kObjTown, 0});
  return Number(CallBuiltin("variable_instance_get", {control, "fade_time"})) <= 0 &&
         CallBuiltin("alarm_get", {control, 5}).Real() <= 0 && Number(CallBuiltin("variable_instance_get", {town, "ycam_real"})) == 0;
}

void Send(uint32_t message, uint64_t wparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(g_ShopX, g_ShopY));
}

void BeforeFrame() {
  ++g_Frame;
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  if (g_Started == 0) {
    if (room != kRoomMenu) {
      CallBuiltin("room_goto", {kRoomMenu});
      return;
    }
    // The set-up: the main menu's new game, the story later in the first chapter.
    if (CallBuiltin("variable_global_get", {"g_data"}).IsUndefined()) {
      game_test::CallScript(game_test::ScriptNamed("build_data"), {}, nullptr);
    }
    game_test::CallScript(game_test::ScriptNamed("game_start"), {true}, nullptr);
    CallBuiltin("variable_global_set", {"g_quest_progression", 9});
    g_Started = g_Frame;
    return;
  }
  if (g_ClickAt == 0) {
    if (room == kRoomTown && Arrived() && FindShop()) {
      g_ClickAt = g_Frame + 3;
      g_List = game_test::WindowPixelsShowing(kListLeft, kListTop, kListRight, kListBottom);
      Send(host::WM_MOUSEMOVE, 0);
    }
    return;
  }
  if (g_Frame == g_ClickAt) {
    g_Before = game_test::ReadWindowPixels();
    Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  }
  if (g_Frame == g_ClickAt + 1) Send(host::WM_LBUTTONUP, 0);
  if (g_Frame == g_ClickAt + 20) {
    g_After = game_test::ReadWindowPixels();
    g_Window = int32_t(Global("g_town_window"));
  }
}

std::string Report() {
  std::string report = "window " + std::to_string(g_Window) + "\n";
  const int64_t changed = game_test::ChangedPixels(g_Before, g_After, g_List);
  report += changed < 0 ? "the window was not read\n" : changed > 0 ? "the list shows\n" : "nothing changed\n";
  return report;
}

TEST(TownScreenWindow, TownScreenOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = "kv_town_screen_window",
                                            .frames = 400,
                                            .inAWindow = true,
                                            .beforeFrame = BeforeFrame,
                                            .report = Report,
                                            .finished = [] { return g_Window != -2; }}),
              ::testing::ExitedWithCode(0), "report:\nwindow 3\nthe list shows\n$");
}

}  // namespace
}  // namespace town_test
