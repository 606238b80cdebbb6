// The game window and its message procedure. SDL events reach the procedure as window messages
// (host/window/WindowMessages.h); it records input, focus and activation, asks the display for
// a deferred reset after a resize, and turns closing into the end of the main loop. Messages are
// handled on the main thread only.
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

extern const char kWindowClassName[];

// Creates and shows the game window; on failure g_GameWindow.handle stays null.
void Window_Create(int width, int height);
int64_t Window_Procedure(host::Window* window, uint32_t message, uint64_t wparam, int64_t lparam);
void Window_PostQuit();
void Window_BringToFront();
void Window_Destroy(host::Window* window);
bool Window_IsFullscreen();
// Asks for a display reset in 10 frames at that client size (-1, -1: the window's own).
void Window_RequestDisplayReset(int width, int height);

// Shrinks a client size that does not fit the screen; with `keepAspect` the other side shrinks
// in proportion. `border` is the height the frame adds.
void Window_FitToScreen(int* width, int* height, int screenWidth, int screenHeight, int border,
                        bool keepAspect);
