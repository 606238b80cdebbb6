// The window operations over the host's window.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/window/HostKeyState.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/IO/InputRecordFile.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Moves, sizes, titles and queries the game window through the host layer. Position, title and
// cursor changes go to the host at once, while a new size or fullscreen state is only noted in
// g_Display and left to the reset that g_DisplayResetCountdown times. Most functions get the
// window from GameWindow() and do nothing, or answer 0, when there is none. The caption, cursor
// value, size limits and colour are stored first, so they can be set without a window.
char* g_Caption = nullptr;  // a memory-manager copy; null reads as ""

// The handle is checked on every call, so callers need only test for null and should not keep the
// result.
host::Window* GameWindow() {
  return host::IsWindow(g_GameWindow.handle) ? g_GameWindow.handle : nullptr;
}

// Goes by Window_IsFullscreen, not by the requested state that Window_GetFullscreen answers.
bool MayMove() { return GameWindow() && !Window_IsFullscreen() && !g_WindowSettings.wallpaper; }

// Writes 0 x 0 on failure, so a caller may ignore the result, as Window_GetClientWidth does.
bool ReadClientSize(int32_t* width, int32_t* height) {
  host::Window* window = GameWindow();
  if (!window) {
    if (g_DebugConsole) g_DebugConsole->Output("GetClientRect failed (%d)\n", 0);
    *width = *height = 0;
    return false;
  }
  host::GetWindowClientSize(window, width, height);
  return true;
}

// The cursor-table slot of a cursor value, -1 for a value that changes no cursor.
int32_t CursorSlot(int32_t value) {
  static const int8_t kSlots[23] = {
      0,   // 0 arrow
      1,   // -1 none
      0,   // -2 arrow
      2,   // -3 cross
      3,   // -4 text beam
      1,   // -5 none
      4,   // -6 size north-east/south-west
      5,   // -7 size north/south
      6,   // -8 size north-west/south-east
      7,   // -9 size west/east
      8,   // -10 up arrow
      9,   // -11 wait
      10,  // -12 hand
      11, 11, 11, 11, 11, 11,  // -13 .. -18 no
      12,  // -19 app starting
      -1,  // -20 nothing
      10,  // -21 hand
      14,  // -22 size all
  };
  // The negated value is the index: -3 reads entry 3, which is slot 2. Positive values and those
  // below -22 give -1, as does -20 from the table itself.
  return value <= 0 && value >= -22 ? kSlots[-value] : -1;
}

// Called after a limit is stored. Without a window the limit is merely kept in g_GameWindow.
void ApplySizeLimits() {
  if (host::Window* window = GameWindow()) host::RefreshWindowSizeLimits(window);
}

// Distance between two rectangles (0 when they touch or overlap).
double RectangleDistance(const host::DisplayRect& a, const host::DisplayRect& b) {
  // The gap along each axis: a from 0 to 100 and b starting at 150 give dx = 50. Overlap on an
  // axis makes both differences negative, and the 0 wins. Gaps of 30 and 40 give a distance of 50.
  const double dx = std::max({0, b.x - (a.x + a.width), a.x - (b.x + b.width)});
  const double dy = std::max({0, b.y - (a.y + a.height), a.y - (b.y + b.height)});
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void Window_InstallOperations() {
  g_WindowHooks.setCaption = Window_SetCaption;
  g_WindowHooks.setFullscreen = Window_SetFullscreen;
  g_GraphicsHooks.keepWindowOnScreen = Window_KeepOnScreen;
}

void Window_Center() {
  if (!MayMove()) return;
  host::Window* window = GameWindow();
  host::DisplayRect display;
  if (!host::GetDisplayBounds(host::WindowDisplayIndex(window), &display)) return;
  int32_t w, h;
  host::GetWindowClientSize(window, &w, &h);
  // The display's own origin is added, so the window stays on the display it is on: 640 wide on a
  // 1920-wide display starting at 1920 lands at 2560. A window wider than the display hangs over
  // both sides equally.
  host::SetWindowPosition(window, display.x + (display.width - w) / 2,
                          display.y + (display.height - h) / 2);
}

void Window_SetPosition(int32_t x, int32_t y) {
  if (MayMove()) host::SetWindowPosition(GameWindow(), x, y);
}

void Window_SetSize(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  // Stored ahead of the early returns, so a size asked for in fullscreen is still remembered.
  g_Display.savedClientWidth = width;
  g_Display.savedClientHeight = height;
  int32_t cw, ch;
  if (ReadClientSize(&cw, &ch) && cw == width && ch == height) return;
  if (Window_IsFullscreen()) return;
  // Each new size starts the countdown again, so calls in quick succession share one reset. A
  // countdown already at 1 is left to run on.
  if (g_DisplayResetCountdown != 1) g_DisplayResetCountdown = kDisplayResetFrames;
  g_GameWindow.sizeChanged = true;
}

void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
  Window_SetPosition(x, y);
  Window_SetSize(width, height);
  // Window_SetSize returns early when the size is the same, so the flag is set here for a plain
  // move too.
  g_GameWindow.sizeChanged = true;
}

// The requested state, which can differ from Window_IsFullscreen until the reset has run.
bool Window_GetFullscreen() { return g_Display.fullscreenRequested; }

void Window_SetFullscreen(bool fullscreen) {
  if (fullscreen == Window_GetFullscreen()) return;
  if (fullscreen) {
    // Saved only on the way in, while windowWidth and windowHeight still describe the windowed
    // state.
    g_Display.windowedWidth = g_Display.windowWidth;
    g_Display.windowedHeight = g_Display.windowHeight;
  }
  g_Display.fullscreenRequested = fullscreen;
  g_DisplayResetCountdown = kDisplayResetFrames;
}

int32_t Window_GetClientWidth() {
  int32_t w, h;
  ReadClientSize(&w, &h);
  return w;
}

int32_t Window_GetClientHeight() {
  int32_t w, h;
  ReadClientSize(&w, &h);
  return h;
}

int32_t Window_GetX() {
  int32_t x = 0, y = 0;
  if (host::Window* window = GameWindow()) host::GetWindowPosition(window, &x, &y);
  return x;
}

int32_t Window_GetY() {
  int32_t x = 0, y = 0;
  if (host::Window* window = GameWindow()) host::GetWindowPosition(window, &x, &y);
  return y;
}

int32_t Window_GetRenderWidth() { return g_GameWindow.renderWidth; }
int32_t Window_GetRenderHeight() { return g_GameWindow.renderHeight; }

void Window_SetCaption(const char* text) {
  if (!text) text = "";
  const size_t length = std::strlen(text);
  // The new copy is made before the old one is freed, because text may be the very pointer that
  // Window_GetCaption returned.
  char* copy = static_cast<char*>(KV_ALLOC(length + 1));
  std::memcpy(copy, text, length + 1);
  KV_FREE(g_Caption);
  g_Caption = copy;
  if (host::Window* window = GameWindow()) host::SetWindowTitle(window, g_Caption);
}

// The pointer is good only until the next Window_SetCaption, which frees it.
const char* Window_GetCaption() { return g_Caption ? g_Caption : ""; }

void Window_SetCursor(int32_t value) {
  // Kept even when the cursor on screen does not change, so Window_GetCursor answers the last
  // value set, known or not.
  g_GameWindow.cursorValue = value;
  const int32_t slot = CursorSlot(value);
  if (slot < 0 || !g_WindowSettings.showCursor) return;
  g_GameWindow.currentCursor = slot;
  host::SetCursor(g_GameWindow.cursors[slot]);
}

int32_t Window_GetCursor() { return g_GameWindow.cursorValue; }

// Stored with full alpha, which Window_GetColour strips again: 0x123456 is kept as 0xFF123456 and
// read back as 0x123456.
void Window_SetColour(uint32_t colour) { g_Options.WindowColour = (colour & 0xFFFFFF) | 0xFF000000u; }

uint32_t Window_GetColour() { return g_Options.WindowColour & 0xFFFFFF; }

void Window_SetMinWidth(int32_t width) {
  g_GameWindow.minWidth = width;
  ApplySizeLimits();
}
void Window_SetMaxWidth(int32_t width) {
  g_GameWindow.maxWidth = width;
  ApplySizeLimits();
}
void Window_SetMinHeight(int32_t height) {
  g_GameWindow.minHeight = height;
  ApplySizeLimits();
}
void Window_SetMaxHeight(int32_t height) {
  g_GameWindow.maxHeight = height;
  ApplySizeLimits();
}

void Window_MouseSet(int32_t x, int32_t y) {
  host::Window* window = GameWindow();
  // Without the focus the pointer is left alone, since it may be in use in another window.
  if (!window || !g_GameWindow.hasFocus) return;
  int32_t wx = 0, wy = 0;
  host::GetWindowPosition(window, &wx, &wy);
  // x and y are relative to the window, while the host wants desktop coordinates.
  host::SetGlobalMousePosition(wx + x, wy + y);
}

int32_t Window_MouseGetX() { return g_InputFrame.deviceX[0]; }
int32_t Window_MouseGetY() { return g_InputFrame.deviceY[0]; }

// A replay's input is the recorded window's, which had the focus whenever it took input.
bool Window_HasFocus() { return InputRecordFile_Playing() || host::WindowHasKeyboardFocus(g_GameWindow.handle); }

bool Window_GetVisible() { return true; }

// Writes eight values per display: the part of the rectangle on it (four zeros if none), then the
// display's own edges. capacity counts displays, so out needs room for 8 * capacity doubles. The
// result is the number of displays, which can be more than were written.
int32_t Window_GetVisibleRects(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* out,
                               int32_t capacity) {
  // Without a video system (headless) the one output is the display size the device keeps.
  const bool headless = host::DisplayCount() == 0;
  const int32_t count = headless ? 1 : host::DisplayCount();
  for (int32_t i = 0; i < count && i < capacity; ++i) {
    host::DisplayRect d{0, 0, GR_D3D_GetDisplayWidth(), GR_D3D_GetDisplayHeight()};
    if (!headless) host::GetDisplayBounds(i, &d);
    const int32_t left = d.x, top = d.y, right = d.x + d.width, bottom = d.y + d.height;
    double* r = out + 8 * i;
    // Edges that only touch do not overlap. A rectangle from x = 1800 to 2100 over displays
    // 0..1920 and 1920..3840 gives 1800..1920 on the first and 1920..2100 on the second.
    const bool overlaps = x2 > left && x1 < right && y2 > top && y1 < bottom;
    r[0] = overlaps ? std::max(x1, left) : 0;
    r[1] = overlaps ? std::max(y1, top) : 0;
    r[2] = overlaps ? std::min(x2, right) : 0;
    r[3] = overlaps ? std::min(y2, bottom) : 0;
    r[4] = left;
    r[5] = top;
    r[6] = right;
    r[7] = bottom;
  }
  return count;
}

void Window_KeepOnScreen() {
  host::Window* window = GameWindow();
  if (!window) return;
  host::DisplayRect w{0, 0, 0, 0};
  host::GetWindowPosition(window, &w.x, &w.y);
  host::GetWindowClientSize(window, &w.width, &w.height);
  const int32_t count = host::DisplayCount();
  int32_t nearest = -1;
  double nearestDistance = 0;
  host::DisplayRect best{0, 0, 0, 0};
  for (int32_t i = 0; i < count; ++i) {
    host::DisplayRect d;
    if (!host::GetDisplayBounds(i, &d)) continue;
    const bool overlaps = w.x + w.width > d.x && w.x < d.x + d.width &&
                          w.y + w.height > d.y && w.y < d.y + d.height;
    // Any overlap with a display, even one pixel, leaves the window where it is.
    if (overlaps) return;
    const double distance = RectangleDistance(w, d);
    // The strict comparison keeps the earlier display when two are equally near.
    if (nearest < 0 || distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
      best = d;
    }
  }
  // No display gave its bounds, so there is nowhere to move the window to.
  if (nearest < 0) return;
  int32_t x = w.x, y = w.y;
  // Each axis moves only if the window lies wholly past that side, and then just far enough to sit
  // against the edge: x = 4000 and width 800 on a display 0..1920 gives 1120. An axis that already
  // overlaps keeps its position.
  if (w.x + w.width <= best.x) {
    x = best.x;
  } else if (w.x >= best.x + best.width) {
    x = best.x + best.width - w.width;
  }
  if (w.y + w.height <= best.y) {
    y = best.y;
  } else if (w.y >= best.y + best.height) {
    y = best.y + best.height - w.height;
  }
  host::SetWindowPosition(window, x, y);
  host::SetWindowClientSize(window, w.width, w.height);
  g_GameWindow.sizeChanged = true;
}
