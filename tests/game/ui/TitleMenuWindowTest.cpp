// kvrun on the default data in a real window: in the title room, with a stray file in the save
// folder, the set-up makes the slot page's three slot buttons and the button that opens the page
// through the game's button maker (the menu pages are not built yet). A click of the mouse sent
// to the window where the opener shows lists the slots: the game reports the first slot's caption
// and whether the window's pixels under the slot captions changed.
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

namespace game_test {
namespace {

constexpr int32_t kRoomTitle = 1;
// The slot captions, from (40, 80), three rows 30 apart; the numbers widen them to the right.
constexpr int32_t kSlotsLeft = 40, kSlotsTop = 80, kSlotsRight = 160, kSlotsBottom = 160;
constexpr int32_t kOpenerX = 300, kOpenerY = 80;

int32_t g_Frame = 0, g_ClickAt = 0;
int32_t g_WindowX = 0, g_WindowY = 0;
ksl::Value g_Slot;
std::string g_Caption;
std::vector<uint8_t> g_Before, g_After;
std::vector<size_t> g_Slots;

ksl::Value MakeButton(int32_t x, int32_t y, int32_t type, int32_t pos) {
  const ksl::Value b = CallScript(ScriptNamed("create_btn"), {x, y, type}, nullptr);
  CallBuiltin("variable_instance_set", {b, "pos", pos});
  return b;
}

void Send(uint32_t message, uint64_t wparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(g_WindowX, g_WindowY));
}

void BeforeFrame() {
  ++g_Frame;
  if (g_ClickAt == 0) {
    if (ksl::BuiltInVariable(v_room).Int() != kRoomTitle) {
      CallBuiltin("room_goto", {kRoomTitle});
      return;
    }
    // The set-up: a player's stray file, the page's buttons.
    CallBuiltin("file_text_close", {CallBuiltin("file_text_open_write", {"default/notes.hlm"})});
    for (int32_t i = 0; i < 3; ++i) {
      const ksl::Value slot = MakeButton(kSlotsLeft, kSlotsTop + 30 * i, 108, i);
      if (i == 0) g_Slot = slot;
    }
    MakeButton(kOpenerX, kOpenerY, 102, 0);
    if (!WindowPointShowing(kOpenerX + 6, kOpenerY + 6, &g_WindowX, &g_WindowY)) return;
    g_Slots = WindowPixelsShowing(kSlotsLeft, kSlotsTop, kSlotsRight, kSlotsBottom);
    g_ClickAt = g_Frame + 5;
    return;
  }
  if (g_Frame == g_ClickAt - 3) Send(host::WM_MOUSEMOVE, 0);
  if (g_Frame == g_ClickAt) {
    g_Before = ReadWindowPixels();
    Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  }
  if (g_Frame == g_ClickAt + 1) Send(host::WM_LBUTTONUP, 0);
  if (g_Frame == g_ClickAt + 10) {
    g_After = ReadWindowPixels();
    g_Caption = CallBuiltin("variable_instance_get", {g_Slot, "text"}).Text();
  }
}

std::string Report() {
  std::string report = "first slot \"" + g_Caption + "\"\n";
  const int64_t changed = ChangedPixels(g_Before, g_After, g_Slots);
  report += changed < 0 ? "the window was not read\n" : changed > 0 ? "the slots show their numbers\n" : "nothing changed\n";
  return report;
}

TEST(TitleMenuWindow, TheSlotPageListsTheSlotsOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({"kv_title_menu_window", 60, true, BeforeFrame, Report}), ::testing::ExitedWithCode(0),
              "report:\nfirst slot \"Slot 1: Empty\"\nthe slots show their numbers\n$");
}

}  // namespace
}  // namespace game_test
