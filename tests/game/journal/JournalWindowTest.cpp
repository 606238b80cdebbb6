// kvrun on the default data in a real window: in the town in the first chapter the mouse, sent
// to the window, clicks the journal button, the left tab arrow (onto the tutorials) and the first
// tutorial row; the game reports the tab and page it shows and whether the window's pixels over
// the page's text changed when the page opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_VARIABLE(room);

namespace journal_test {
namespace {

using game_test::CallBuiltin;
using ksl::Value;

constexpr int32_t kRoomMenu = 1, kRoomTown = 2;
constexpr int32_t kObjTown = 1, kObjJournalNew = 22, kObjControl = 76, kObjBtn = 84;
constexpr int32_t kTypeToggle = 134, kTypeEntry = 160, kTypeLeft = 168;
// The page's text on the right page of the open book.
constexpr int32_t kPageLeft = 270, kPageTop = 110, kPageRight = 400, kPageBottom = 190;

int32_t g_Frame = 0, g_Step = 0, g_Wait = 0;
double g_Menu = -9, g_Page = -9;
std::vector<uint8_t> g_Before, g_After;
std::vector<size_t> g_PagePixels;
int32_t g_X = 0, g_Y = 0;

double Number(const Value& v) { return v.IsUndefined() ? -1 : v.Real(); }
Value Field(const Value& instance, const char* name) { return CallBuiltin("variable_instance_get", {instance, name}); }
Value First(int32_t object) { return CallBuiltin("instance_find", {object, 0}); }
bool Exists(int32_t object) { return CallBuiltin("instance_number", {object}).Real() > 0; }

// The shown, active button of the type (the first row for the entry type).
Value ButtonOf(int32_t type) {
  const int32_t n = CallBuiltin("instance_number", {kObjBtn}).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value b = CallBuiltin("instance_find", {kObjBtn, i});
    if (Number(Field(b, "type")) != type || !Field(b, "visible").Truth() || !Field(b, "active").Truth()) continue;
    if (type == kTypeEntry && Number(Field(b, "index_list")) != 0) continue;
    return b;
  }
  return Value();
}

// The window point at the middle of the button; false when it is not there.
bool Aim(int32_t type) {
  const Value b = ButtonOf(type);
  if (b.IsUndefined()) return false;
  const int32_t x = (Field(b, "bbox_left").Int() + Field(b, "bbox_right").Int()) / 2;
  const int32_t y = (Field(b, "bbox_top").Int() + Field(b, "bbox_bottom").Int()) / 2;
  return game_test::WindowPointShowing(x, y, &g_X, &g_Y);
}

void Send(uint32_t message, uint64_t wparam) {
  host::SendWindowMessage(g_GameWindow.handle, message, wparam, host::PackPoint(g_X, g_Y));
}

bool g_Opened = false;

bool Idle() { return Exists(kObjJournalNew) && Number(Field(First(kObjJournalNew), "animation_state")) == -1; }

bool Arrived() {
  const Value control = First(kObjControl);
  const Value town = First(kObjTown);
  return Number(Field(control, "fade_time")) <= 0 && CallBuiltin("alarm_get", {control, 5}).Real() <= 0 &&
         Number(Field(town, "ycam_real")) == 0 && !ButtonOf(kTypeToggle).IsUndefined();
}

// A click on the button when the condition holds: the pointer comes, rests, presses, lets go.
bool ClickWhen(bool ready, int32_t type) {
  if (g_Wait == 0) {
    if (!ready || !Aim(type)) return false;
    Send(host::WM_MOUSEMOVE, 0);
    g_Wait = g_Frame;
    return false;
  }
  if (g_Frame == g_Wait + 4) {
    // The button went away under the pointer (a conversation came): aim again.
    if (!Aim(type)) {
      g_Wait = 0;
      return false;
    }
    Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON);
  }
  if (g_Frame == g_Wait + 5) {
    Send(host::WM_LBUTTONUP, 0);
    g_Wait = 0;
    return true;
  }
  return false;
}

void BeforeFrame() {
  ++g_Frame;
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  switch (g_Step) {
    case 0:
      if (room != kRoomMenu) {
        CallBuiltin("room_goto", {kRoomMenu});
        return;
      }
      // The set-up: the main menu's new game, in the first chapter.
      if (CallBuiltin("variable_global_get", {"g_data"}).IsUndefined()) {
        game_test::CallScript(game_test::ScriptNamed("build_data"), {}, nullptr);
      }
      game_test::CallScript(game_test::ScriptNamed("game_start"), {true}, nullptr);
      CallBuiltin("variable_global_set", {"g_quest_progression", 4});
      g_Step = 1;
      return;
    case 1:
      if (ClickWhen(room == kRoomTown && Arrived(), kTypeToggle)) g_Step = 2;
      return;
    case 2:
      g_Opened = Exists(kObjJournalNew);
      if (ClickWhen(Idle(), kTypeLeft)) g_Step = 3;
      return;
    case 3:
      if (Idle() && g_Wait == 0) {
        g_PagePixels = game_test::WindowPixelsShowing(kPageLeft, kPageTop, kPageRight, kPageBottom);
        g_Before = game_test::ReadWindowPixels();
      }
      if (ClickWhen(Idle(), kTypeEntry)) g_Step = 4, g_Wait = g_Frame;
      return;
    case 4:
      if (g_Frame == g_Wait + 40) {
        g_After = game_test::ReadWindowPixels();
        g_Menu = Number(Field(First(kObjJournalNew), "menu"));
        g_Page = Number(Field(First(kObjJournalNew), "current_index"));
        g_Step = 5;
      }
      return;
    default:
      return;
  }
}

std::string Report() {
  if (g_Step < 5) {
    return "stopped at step " + std::to_string(g_Step) + " of 5" + (g_Opened ? ", the journal open" : "") + "\n";
  }
  std::string report = "tab " + std::to_string(int(g_Menu)) + ", page " + std::to_string(int(g_Page)) + "\n";
  const int64_t changed = game_test::ChangedPixels(g_Before, g_After, g_PagePixels);
  report += changed < 0 ? "the window was not read\n" : changed > 0 ? "the page shows\n" : "nothing changed\n";
  return report;
}

TEST(JournalWindow, TheTutorialsPageOnADisplay) {
  if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(game_test::RunKvrunInProcess({.folderPrefix = "kv_journal_window",
                                            .frames = 600,
                                            .inAWindow = true,
                                            .beforeFrame = BeforeFrame,
                                            .report = Report,
                                            .finished = [] { return g_Step == 5; }}),
              ::testing::ExitedWithCode(0), "report:\ntab 1, page 0\nthe page shows\n$");
}

}  // namespace
}  // namespace journal_test
