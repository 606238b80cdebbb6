// Creating the game window at the header's size, fitted to the screen, and the window
// operations around it.
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Win32/Window.h"

const char kWindowClassName[] = "KVKilnworksKV";

namespace {

// Bits of g_WindowSettings.headerFlags, tested one by one, so several can be set together.
constexpr uint32_t kHeaderFullscreen = 0x1;
constexpr uint32_t kHeaderKeepAspect = 0x10;
constexpr uint32_t kHeaderCursor = 0x20;
constexpr uint32_t kHeaderSizable = 0x40;
constexpr uint32_t kHeaderNoFrame = 0x4000;

void Log(tagIConsole* console, const char* text) {
  if (console) console->Output("%s", text);
}

// The frameless case is tested first and wins: flags 0x4040, frameless and sizable together, give
// a plain popup window.
uint32_t WindowedStyleFor(uint32_t flags, bool wallpaper) {
  if ((flags & kHeaderNoFrame) || wallpaper) return host::kStylePopup | host::kStyleVisible;
  if (flags & kHeaderSizable)
    return host::kStyleCaption | host::kStyleSizable | host::kStyleMinimize | host::kStyleMaximize |
           host::kStyleVisible;
  return host::kStyleCaption | host::kStyleMinimize | host::kStyleVisible;
}

// Fills the cursor table from the system's cursors (slots 1 and 15 hide the cursor).
void FillCursorTable() {
  using host::SystemCursor;
  static const int kNone = -1;
  // The position in this table is the cursor slot number used elsewhere, so entries must keep
  // their places.
  static const int kKinds[kCursorCount] = {
      int(SystemCursor::Arrow),       kNone,
      int(SystemCursor::Cross),       int(SystemCursor::TextBeam),
      int(SystemCursor::SizeNESW),    int(SystemCursor::SizeNS),
      int(SystemCursor::SizeNWSE),    int(SystemCursor::SizeWE),
      int(SystemCursor::UpArrow),     int(SystemCursor::Wait),
      int(SystemCursor::Hand),        int(SystemCursor::No),
      int(SystemCursor::AppStarting), int(SystemCursor::Help),
      int(SystemCursor::SizeAll),     kNone};
  for (int i = 0; i < kCursorCount; ++i) {
    // Frees what the slot held before, so the table can be filled again without leaking cursors.
    host::FreeCursor(g_GameWindow.cursors[i]);
    g_GameWindow.cursors[i] = kKinds[i] == kNone
                                  ? nullptr
                                  : host::CreateSystemCursor(static_cast<SystemCursor>(kKinds[i]));
  }
}

}  // namespace

// Width is fitted first, then height; the second step can only narrow the width further, so the
// first fit still holds. A 1920 by 1080 size on a 1280 by 720 screen with border 30 and keepAspect
// becomes 1280 by 720, then 1226 by 690, as division truncates. Without keepAspect it ends as 1280
// by 690.
void Window_FitToScreen(int* width, int* height, int screenWidth, int screenHeight, int border,
                        bool keepAspect) {
  if (screenWidth < *width) {
    // Computed before *width is overwritten, since the ratio needs the old width. The 64-bit
    // product keeps large sizes from overflowing.
    if (keepAspect) *height = int(int64_t(*height) * screenWidth / *width);
    *width = screenWidth;
  }
  int room = screenHeight - border;
  if (room < *height) {
    if (keepAspect) *width = int(int64_t(*width) * room / *height);
    *height = room;
  }
}

// The steps depend on each other: the video system before any display query, the fitted size
// before the position, the class before the window, and the cursor table before the first cursor
// is set.
void Window_Create(int width, int height) {
  if (g_WindowHooks.createPads) g_WindowHooks.createPads();
  if (!host::VideoInit(host::VideoDriver::Auto)) {
    Log(g_ReleaseConsole, "Failed to create mainwindow\n");
    return;
  }
  if (!host::VideoHasDisplay())
    Log(g_DebugConsole,
        "No display available: the window takes events only, drawing goes off-screen\n");
  // Off-screen the frame target is the picture: a display of the game's own window size lets
  // the full screen hold the application surface texel for texel instead of stretching it.
  host::SetOffscreenDisplaySize(width, height);
  const uint32_t flags = g_WindowSettings.headerFlags;
  const bool wallpaper = g_WindowSettings.wallpaper;

  // Wallpaper mode: this system has no desktop worker window to sit behind, so the window keeps
  // no parent and takes the primary monitor's place and size.
  host::DisplayRect screen{0, 0, width, height};
  bool haveScreen = host::GetDisplayBounds(0, &screen);
  if (wallpaper && haveScreen) {
    // The screen size is also written back to g_WindowSettings, so the render size taken from
    // there below follows it.
    width = g_WindowSettings.windowWidth = screen.width;
    height = g_WindowSettings.windowHeight = screen.height;
  }
  if (haveScreen) {
    int border = (flags & kHeaderNoFrame) ? 0 : host::WindowFrameHeight();
    Window_FitToScreen(&width, &height, screen.width, screen.height, border,
                       (flags & kHeaderKeepAspect) != 0);
  }

  g_GameWindow.clientWidth = g_GameWindow.outerWidth = width;
  g_GameWindow.clientHeight = g_GameWindow.outerHeight = height;
  // The render size is not the fitted one: a 1920 wide game squeezed into a 1226 wide window still
  // gets renderWidth 1920.
  g_GameWindow.renderWidth = g_WindowSettings.windowWidth;
  g_GameWindow.renderHeight = g_WindowSettings.windowHeight;
  // Both styles are stored whichever one the window starts with.
  g_GameWindow.windowedStyle = WindowedStyleFor(flags, wallpaper);
  g_GameWindow.fullscreenStyle = host::kStylePopup | host::kStyleVisible;
  uint32_t style = ((flags & kHeaderFullscreen) || wallpaper) ? g_GameWindow.fullscreenStyle
                                                              : g_GameWindow.windowedStyle;

  // The frame lies outside the client area here, so the outer rectangle is the client one.
  Log(g_DebugConsole, "AdjustWindowRectEx\n");
  // Half of the space left over goes on each side: a 1280 wide window on a 1920 wide screen starts
  // 320 from the screen's own left edge.
  int x = screen.x + (screen.width - width) / 2;
  int y = screen.y + (screen.height - height) / 2;

  Log(g_DebugConsole, "RegisterClassEx\n");
  // A failure here is only logged; the handle returned by the creation below decides whether there
  // is a window.
  if (!host::RegisterWindowClass({kWindowClassName, Window_Procedure}))
    Log(g_DebugConsole, "RegisterClassEx failed\n");

  Log(g_DebugConsole, "CreateWindowEx\n");
  // Set before the creation so that it is already in force for a size message the creation itself
  // may cause.
  g_GameWindow.ignoreNextSize = true;
  g_GameWindow.handle = host::CreateWindow(
      {kWindowClassName, "", x, y, width, height, style, host::VideoHasDisplay()});
  // The caption, cursors and controllers below are then left untouched.
  if (!g_GameWindow.handle) {
    Log(g_ReleaseConsole, "Failed to create mainwindow\n");
    return;
  }
  const char* caption = g_WindowSettings.displayName ? g_WindowSettings.displayName : "";
  if (g_WindowHooks.setCaption) {
    g_WindowHooks.setCaption(caption);
  } else {
    host::SetWindowTitle(g_GameWindow.handle, caption);
  }

  FillCursorTable();
  // The arrow needs both the header's cursor bit and showCursor. Otherwise slot 1 is chosen, whose
  // null entry hides the cursor, and cursorValue records -1.
  bool arrow = (flags & kHeaderCursor) && g_WindowSettings.showCursor;
  g_GameWindow.currentCursor = arrow ? 0 : 1;
  g_GameWindow.cursorValue = arrow ? 0 : -1;
  host::SetCursor(g_GameWindow.cursors[g_GameWindow.currentCursor]);
  if (g_WindowHooks.initControllers) g_WindowHooks.initControllers();
}

void Window_Destroy(host::Window* window) {
  if (window == g_GameWindow.handle) {
    // Only the game window owns the cursor table. The slots are set to null through the reference,
    // so a later fill or destroy does not free a cursor twice.
    for (host::Cursor*& cursor : g_GameWindow.cursors) {
      host::FreeCursor(cursor);
      cursor = nullptr;
    }
  }
  host::DestroyWindow(window);
}

// A second request before the reset restarts the countdown and replaces the size, so the latest
// one wins.
void Window_RequestDisplayReset(int width, int height) {
  g_DisplayResetCountdown = kDisplayResetFrames;
  g_Display.savedClientWidth = width;
  g_Display.savedClientHeight = height;
}
