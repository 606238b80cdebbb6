// kvrun on the default data with the default options, in a real window: the game starts full
// screen, so the window must cover the display and show the room, scaled and letterboxed; Alt+Enter
// (the player's toggle) takes it back to its window and then full screen again, and each time the
// window shows what the application surface holds. The picture is checked on a grid of the
// surface's texels against the window pixels that show them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/VirtualKeys.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/RoomDraw.h"
#include "runtime/Files/Graphics/RoomDrawState.h"
#include "runtime/Files/Graphics/Surface.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/harness/KvrunInProcess.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestDisplay.h"

KV_DECLARE_SCRIPT(define_globals);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_tutorial_beaten);
KV_FUNCTION(keyboard_key_press);
KV_FUNCTION(room_goto);

namespace game_test {
namespace {

constexpr int32_t kFrames = 400;
constexpr int32_t kSettleFrames = 3;   // after the window reached its place: the picture follows
constexpr int32_t kFirstLook = 30;     // the battle room entered, its scene drawn

enum class Stage { Fullscreen, Windowed, FullscreenAgain, Done };
Stage g_Stage = Stage::Fullscreen;
int32_t g_Frame = 0;
int32_t g_Settled = 0;   // frames the stage's window has kept its place
int32_t g_KeysAt = -1;   // the frame Alt+Enter went down
std::string g_Report;

host::DisplayRect Display() {
  host::DisplayRect display{0, 0, 0, 0};
  host::GetDisplayBounds(host::WindowDisplayIndex(g_GameWindow.handle), &display);
  return display;
}

// The window where the stage wants it, as the window system shows it.
bool InPlace() {
  host::DisplayRect shown;
  if (!host::GetShownWindowRect(g_GameWindow.handle, &shown)) return false;
  int32_t w = 0, h = 0;
  WindowClientSize(&w, &h);
  const host::DisplayRect d = Display();
  if (g_Stage == Stage::Windowed) {
    return !Window_GetFullscreen() && shown.width == w && shown.height == h && w < d.width;
  }
  return Window_GetFullscreen() && g_Display.fullscreenApplied && shown.x == d.x && shown.y == d.y &&
         shown.width == d.width && shown.height == d.height && w == d.width && h == d.height;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > 24) return false;
  }
  return true;
}

// Whether the window shows the application surface: at least 90 of 100 sampled texels match
// the window pixel at their centre through the letterbox, the samples are no flat fill, and the
// bars of a letterbox show the window colour.
bool ShowsTheSurface() {
  const std::vector<uint8_t> window = ReadWindowPixels();
  const int32_t id = g_RoomDraw.appSurfaceId;
  const int32_t sw = Surface_GetWidth(id), sh = Surface_GetHeight(id);
  int32_t w = 0, h = 0;
  WindowClientSize(&w, &h);
  if (window.empty() || sw <= 0 || sh <= 0) return false;
  const Letterbox box = AppSurface_Letterbox(float(sw), float(sh), float(w), float(h), RoomDraw_KeepAspect());
  auto pixel = [&](int32_t x, int32_t y) {  // as 0xBBGGRR
    const uint8_t* p = &window[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
  };
  int32_t matching = 0;
  std::vector<uint32_t> colours;
  for (int32_t gy = 0; gy < 10; ++gy) {
    for (int32_t gx = 0; gx < 10; ++gx) {
      const int32_t sx = (2 * gx + 1) * sw / 20, sy = (2 * gy + 1) * sh / 20;
      const uint32_t expected = uint32_t(CallBuiltin("surface_getpixel", {id, sx, sy}).Int()) & 0xFFFFFF;
      const int32_t wx = int32_t(box.x + (float(sx) + 0.5f) * box.width / float(sw));
      const int32_t wy = int32_t(box.y + (float(sy) + 0.5f) * box.height / float(sh));
      if (wx < 0 || wy < 0 || wx >= w || wy >= h) continue;
      matching += Near(pixel(wx, wy), expected) ? 1 : 0;
      bool seen = false;
      for (uint32_t c : colours) seen = seen || c == expected;
      if (!seen) colours.push_back(expected);
    }
  }
  // Bars beside a picture of another shape than the window show the window colour.
  const uint32_t bar = Window_GetColour() & 0xFFFFFF;
  if (box.y >= 2 && pixel(w / 2, int32_t(box.y) / 2) != bar) return false;
  if (box.x >= 2 && pixel(int32_t(box.x) / 2, h / 2) != bar) return false;
  return matching >= 90 && colours.size() >= 3;
}

void Key(uint32_t message, int key, int64_t lparam) { host::SendWindowMessage(g_GameWindow.handle, message, key, lparam); }

// Alt+Enter over three frames: Alt down, Enter down while it is held, both up.
void PressAltEnter() {
  const int32_t at = g_Frame - g_KeysAt;
  if (at == 0) Key(host::WM_SYSKEYDOWN, host::VK_MENU, 1 << 29 | 1);
  if (at == 1) Key(host::WM_SYSKEYDOWN, host::VK_RETURN, 1 << 29 | 1);
  if (at == 3) {
    Key(host::WM_KEYUP, host::VK_RETURN, int64_t(0xC0000001u));
    Key(host::WM_KEYUP, host::VK_MENU, int64_t(0xC0000001u));
  }
}

const char* Name(Stage stage) {
  switch (stage) {
    case Stage::Fullscreen: return "full screen";
    case Stage::Windowed: return "in its window";
    default: return "full screen again";
  }
}

// Before each frame the window shows the frame before, which the surface still holds.
void EachFrame() {
  ++g_Frame;
  if (g_Frame == 2) {
    // Something to show: a game begins and the battle room's cave scene is entered.
    ksl::Context ksl(g_GlobalObject, g_GlobalObject);
    ksl.Call(ksl_Script_define_globals);
    ksl.global[v_g_current_zone] = 0;
    // Without the battle's overlays: a player who has beaten the tutorial holds Backspace.
    ksl.global[v_g_tutorial_beaten] = true;
    ksl.Call(f_room_goto, 4);
  }
  if (g_Frame >= 2) {
    ksl::Context ksl(g_GlobalObject, g_GlobalObject);
    ksl.Call(f_keyboard_key_press, 8);
  }
  if (g_Stage == Stage::Done) return;
  if (g_KeysAt >= 0) {
    PressAltEnter();
    if (g_Frame - g_KeysAt < 4) return;
    g_KeysAt = -1;
  }
  if (g_Frame < kFirstLook) return;
  g_Settled = InPlace() ? g_Settled + 1 : 0;

  if (g_Settled < kSettleFrames) return;
  g_Report += std::string(Name(g_Stage)) + (ShowsTheSurface() ? ": the room shows\n" : ": the room does not show\n");
  g_Stage = Stage(int(g_Stage) + 1);
  g_Settled = 0;
  if (g_Stage != Stage::Done) g_KeysAt = g_Frame + 1;
}

std::string Report() {
  if (g_Stage != Stage::Done) g_Report += std::string(Name(g_Stage)) + ": the window never reached its place\n";
  return g_Report;
}

TEST(FullscreenKvrun, TheGameStartsFullScreenAndTogglesWithAltEnterShowingTheRoomOnADisplay) {
  if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  TestDisplay display;
  if (!display.Available()) GTEST_SKIP() << "no display";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunKvrunInProcess({.folderPrefix = "kv_game_fullscreen", .frames = kFrames, .beforeFrame = EachFrame,
                                 .report = Report}),
              ::testing::ExitedWithCode(0),
              "report:\nfull screen: the room shows\nin its window: the room shows\n"
              "full screen again: the room shows\n$");
}

}  // namespace
}  // namespace game_test
