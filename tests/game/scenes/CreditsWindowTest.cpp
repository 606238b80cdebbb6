// The credits in a real window: the short credits, entered as the menu's button enters them, draw
// over the whole window at 960 x 540; Enter skips them, and back on the menu the game draws at its
// own 480 x 270 again. The window runs on the wall clock, so the page is awaited on the credits'
// own clock.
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
KV_VARIABLE(application_surface);

namespace game_test {
namespace {

constexpr int32_t kRoomMenu = 1;
constexpr int32_t kRoomCredits = 8;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kObjCredits = 92;

int32_t g_Frame = 0, g_InCredits = 0, g_KeyFrame = 0;
std::vector<uint8_t> g_Black, g_Page;
std::vector<size_t> g_FarCorner, g_Rows;
double g_BackWidth = 0;
std::string g_Report;

double SurfaceWidth() {
  return CallBuiltin("surface_get_width", {ksl::BuiltInVariable(v_application_surface)}).Real();
}

void SendKey(uint32_t message) { host::SendWindowMessage(g_GameWindow.handle, message, uint64_t(kKeyEnter), 1); }

// The credits keep their clock by their song, on the wall clock: the frames keep a display's pace.
void BeforeFrame() {
  KeepADisplaysPace();
  ++g_Frame;
  const int32_t room = ksl::BuiltInVariable(v_room).Int();
  if (g_InCredits == 0) {
    if (room != kRoomCredits) {
      // The menu's credits button: the short credits.
      CallBuiltin("variable_global_set", {"full_credits", false});
      CallBuiltin("room_goto", {kRoomCredits});
      return;
    }
    g_InCredits = g_Frame;
  }
  const int32_t f = g_Frame - g_InCredits;
  if (f == 1) g_FarCorner = WindowPixelsShowing(900, 480, 960, 540);
  if (f == 2) g_Black = ReadWindowPixels();
  // The first credits page, its rows shown from 9 s on the credits' clock.
  if (g_Page.empty() && CallBuiltin("variable_instance_get", {kObjCredits, "timer"}).Real() > 9.5) {
    g_Page = ReadWindowPixels();
    g_Rows = WindowPixelsShowing(200, 140, 760, 400);
    SendKey(host::WM_KEYDOWN);
    g_KeyFrame = f;
  }
  if (g_KeyFrame > 0 && f == g_KeyFrame + 1) SendKey(host::WM_KEYUP);
}

void AfterFrame() {
  if (ksl::BuiltInVariable(v_room).Int() == kRoomMenu && g_InCredits > 0 && g_BackWidth <= 0) {
    g_BackWidth = SurfaceWidth();
  }
}

std::string Report() {
  std::string out;
  out += !g_FarCorner.empty() ? "the credits fill the window\n" : "the credits leave the window's corner\n";
  out += ChangedPixels(g_Black, g_Page, g_Rows) > 0 ? "the page shows\n" : "no page\n";
  out += g_BackWidth == 480 ? "the game is back at 480 x 270\n" : "the surface is " + std::to_string(g_BackWidth) + "\n";
  return out;
}

TEST(CreditsWindow, TheCreditsFillTheWindowAndRoomEndBringsBackTheGameOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({.folderPrefix = "kv_credits_window",
                                 .frames = 60 * 14,
                                 .inAWindow = true,
                                 .beforeFrame = BeforeFrame,
                                 .report = Report,
                                 .afterFrame = AfterFrame,
                                 .finished = [] { return g_BackWidth > 0; },
                                 .options = "window_scale=2\nfullscreen=0\n"}),
              ::testing::ExitedWithCode(0),
              "report:\nthe credits fill the window\nthe page shows\nthe game is back at 480 x 270\n$");
}

}  // namespace
}  // namespace game_test
