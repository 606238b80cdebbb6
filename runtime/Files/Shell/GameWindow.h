// The game window's state, which the shell's window code (runtime/Win32/Window.h) creates and
// keeps up to date from the window messages and the areas read: its handle, sizes, focus,
// mouse, touch table, cursors and size limits, with the few window operations that need
// nothing but the host.
#pragma once
#include <cstdint>

namespace host {
struct Window;
struct Cursor;
}  // namespace host

constexpr int kTouchPointerCount = 128;
constexpr int kTouchDeviceCount = 10;  // pointer entries mirrored into the input's touch devices
constexpr int kCursorCount = 16;
constexpr int kDisplayResetFrames = 10;

// One touch contact: state 0x80000003 just down, 0x80000002 moved, 0 free (negative: in use).
struct TouchPointer {
  int32_t state;
  int32_t x, y;  // client coordinates
  int32_t id;
};

struct GameWindowState {
  host::Window* handle = nullptr;  // null before creation and after destruction
  uint32_t windowedStyle = 0;      // the style to return to from fullscreen
  uint32_t fullscreenStyle = 0;
  int clientWidth = 0, clientHeight = 0;  // as created
  int outerWidth = 0, outerHeight = 0;
  int renderWidth = 0, renderHeight = 0;  // the header's window size
  bool hasFocus = false;
  bool sizeChanged = false;
  bool sizing = false;
  bool ignoreNextSize = true;  // the first size message after creation is not a resize
  int captureCount = 0;        // mouse buttons held; the mouse is captured while above 0
  int mouseX = 0, mouseY = 0;
  TouchPointer touch[kTouchPointerCount] = {};
  host::Cursor* cursors[kCursorCount] = {};  // null slots hide the cursor
  int currentCursor = 0;
  int cursorValue = 0;  // what window_get_cursor answers
  // Client-size limits set by the window built-ins; 0 means none.
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

extern GameWindowState g_GameWindow;

// Ends the main loop: WM_QUIT to the message queue.
void Window_PostQuit();
// Shows the game window and lifts it above the others.
void Window_BringToFront();
