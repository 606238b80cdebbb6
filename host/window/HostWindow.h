// The game window over SDL2, its message queue, cursors and displays. System events become the
// window messages of WindowMessages.h, queued with the messages the program posts itself, and
// reach a window through the procedure of its class. Everything here runs on the thread that
// opened the video system. Positions and sizes are those of the client area: the window manager
// draws any frame outside it.
#pragma once
#include <cstdint>

namespace host {

struct Window;
struct Cursor;

using WindowProcedure = int64_t (*)(Window* window, uint32_t message, uint64_t wparam,
                                    int64_t lparam);

// --- Video system ---------------------------------------------------------------------------

enum class VideoDriver {
  Auto,   // the system's display; with none, the driver without a display
  Dummy,  // always the driver without a display (events only, nothing drawn on screen)
};

// Opens the video system once (later calls only report); false when even the driver without a
// display cannot start.
bool VideoInit(VideoDriver driver);
void VideoQuit();
// True when windows appear on a real display and can carry an OpenGL surface.
bool VideoHasDisplay();
// True on the thread that opened the video system.
bool IsVideoThread();

// --- Windows ----------------------------------------------------------------------------------

struct WindowClass {
  const char* name;
  WindowProcedure procedure;
};
// Registers (or replaces) a class; false for an empty name or procedure.
bool RegisterWindowClass(const WindowClass& windowClass);

enum WindowStyle : uint32_t {
  kStylePopup = 0x1,      // no frame or caption
  kStyleCaption = 0x2,    // caption with system menu
  kStyleSizable = 0x4,    // sizing frame
  kStyleMinimize = 0x8,   // box that shrinks the window to the taskbar
  kStyleMaximize = 0x10,  // box that enlarges it to the screen
  kStyleVisible = 0x20,
};

struct WindowCreateParams {
  const char* className;
  const char* title;
  int x, y, width, height;  // client rectangle
  uint32_t style;
  bool openGL;  // carries an OpenGL surface (only on a real display)
};

// Null when the class is unknown or the system refuses the window.
Window* CreateWindow(const WindowCreateParams& params);
// Sends WM_DESTROY to the window's procedure, drops its queued messages and closes it.
void DestroyWindow(Window* window);
bool IsWindow(const Window* window);
bool WindowHasOpenGL(const Window* window);
// The system's id of the window (what injected system events name).
uint32_t WindowSystemId(const Window* window);

void SetWindowTitle(Window* window, const char* utf8);
void ShowWindow(Window* window);
void HideWindow(Window* window);
void MinimizeWindow(Window* window);
void RestoreWindow(Window* window);
// Raises the window above the others and gives it the input focus.
void BringWindowToFront(Window* window);
void SetWindowTopmost(Window* window, bool topmost);
void SetWindowStyle(Window* window, uint32_t style);
uint32_t GetWindowStyle(const Window* window);
void SetWindowPosition(Window* window, int x, int y);
void GetWindowPosition(const Window* window, int* x, int* y);
void SetWindowClientSize(Window* window, int width, int height);
void GetWindowClientSize(const Window* window, int* width, int* height);
// Fullscreen on the window's display at the display's size (the desktop mode is kept), with or
// without a window manager to carry it out; leaving it puts the window back where it was.
void SetWindowFullscreen(Window* window, bool fullscreen);
bool IsWindowMinimized(const Window* window);
// True once after the window system lost, showed again or resized what the window shows (and
// before the first present): the next present must draw the window's picture again.
bool TakeWindowRepaint(Window* window);
void CaptureMouse(Window* window, bool capture);
// Asks the window's procedure for its size limits (WM_GETMINMAXINFO) and applies them.
void RefreshWindowSizeLimits(Window* window);

// --- Messages ---------------------------------------------------------------------------------

struct WindowMessage {
  Window* window;  // null for WM_QUIT
  uint32_t message;
  uint64_t wparam;
  int64_t lparam;
};

// Takes the next message, first turning every pending system event into messages; false when
// none is waiting.
bool PeekWindowMessage(WindowMessage* message);
// Hands a message to its window's procedure and returns the procedure's result.
int64_t DispatchWindowMessage(const WindowMessage& message);
// Calls the window's procedure at once.
int64_t SendWindowMessage(Window* window, uint32_t message, uint64_t wparam, int64_t lparam);
// Queues a message behind those waiting.
void PostWindowMessage(Window* window, uint32_t message, uint64_t wparam, int64_t lparam);
void PostQuitMessage(int exitCode);
// What the system does with a message the procedure does not handle itself: Alt+F4 asks the
// window to close (WM_CLOSE), closing destroys it; everything else answers 0.
int64_t DefaultWindowProcedure(Window* window, uint32_t message, uint64_t wparam, int64_t lparam);

// Key modifiers held as the latest key or mouse event reported them: 1 Shift, 2 Alt, 4 Control.
int KeyModifierState();
// Mouse buttons held, as MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2.
uint64_t MouseButtonState();

// --- Cursors ----------------------------------------------------------------------------------

enum class SystemCursor {
  Arrow,
  Cross,
  TextBeam,
  SizeNESW,
  SizeNS,
  SizeNWSE,
  SizeWE,
  UpArrow,
  Wait,
  Hand,
  No,
  AppStarting,
  Help,
  SizeAll,
};
// Null when the system has no cursors (no display). A cursor outlives nothing: once the video
// system closes it shows nothing, and FreeCursor only drops its handle.
Cursor* CreateSystemCursor(SystemCursor kind);
void FreeCursor(Cursor* cursor);
// Shows the cursor over the windows, or hides it when null.
void SetCursor(Cursor* cursor);

// The mouse position on the desktop, and moving it there.
void GetGlobalMousePosition(int* x, int* y);
void SetGlobalMousePosition(int x, int y);

// --- Displays ---------------------------------------------------------------------------------

struct DisplayRect {
  int x, y, width, height;
};
int DisplayCount();
// False for an index that names no display.
bool GetDisplayBounds(int index, DisplayRect* rect);
// Without a display (the driver that draws nothing on screen) there is one stand-in display; it
// takes this size (sides above 0; until set, the driver's own). Off-screen nothing shows the
// frame, so a program gives it the size its picture is drawn at, which a full screen then takes.
void SetOffscreenDisplaySize(int width, int height);
// The display that holds most of the window (0 when unknown).
int WindowDisplayIndex(const Window* window);
// Refresh rate of the display's current mode in Hz, 0 when unknown.
float DisplayRefreshRate(int index);
// The client rectangle as the window system shows it now (on X11 the server's own geometry, which
// lags behind a window manager's move, resize or fullscreen); false where the system cannot tell.
bool GetShownWindowRect(const Window* window, DisplayRect* rect);
// Waits up to `timeoutMs` for the window system to show the client area at `wanted`: true once it
// does, and at once where the system cannot tell.
bool WaitForShownWindowRect(const Window* window, const DisplayRect& wanted, int timeoutMs);
// Height the window manager adds above and below a captioned, sizable client area (0 when the
// system cannot tell before a window exists).
int WindowFrameHeight();

}  // namespace host
