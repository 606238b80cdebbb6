/*
 * Keeps one list of live windows and wraps SDL's video system around it. VideoInit opens video, on
 * the real display or on a driver without one, and most calls here do nothing or answer zero,
 * false or null until then. Classes are registered by name first; CreateWindow copies the class's
 * procedure into the new window, and every message, sent or dispatched, ends in that procedure.
 * Window functions look their handle up in the list before touching it, so a null or destroyed
 * handle is ignored. VideoQuit destroys the remaining windows and starts a new session number, by
 * which cursors of the closed session are recognised.
 */
#include "host/window/HostWindow.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/gpu/GpuRasteriserThreads.h"
#include "host/window/DisplayLost.h"
#include "host/window/WindowInternal.h"
#include "host/window/WindowMessages.h"

namespace host {

// Allocated by CreateWindow and freed by DestroyWindow alone. It is in g_Windows for as long as
// other functions may read its fields.
struct Window {
  SDL_Window* sdl = nullptr;
  uint32_t id = 0;
  WindowProcedure procedure = nullptr;
  uint32_t style = 0;
  bool openGL = false;
  DisplayRect windowed{0, 0, 0, 0};  // the client rectangle before fullscreen (width 0: none)
  // What the window shows was lost or resized since the last present (taken where it presents).
  std::atomic<bool> repaint{true};
};

struct Cursor {
  SDL_Cursor* sdl;
  int session;  // the video session that made it; SDL frees its cursors when video closes
};

namespace {

struct RegisteredClass {
  std::string name;
  WindowProcedure procedure;
};

bool g_VideoOpen = false;
// Goes up by one at each VideoQuit, so a cursor stamped with a lower number belongs to a session
// whose SDL cursors are gone.
int g_VideoSession = 0;
bool g_HasDisplay = false;
DisplayRect g_OffscreenDisplay{0, 0, 0, 0};  // width 0: the driver's own
std::thread::id g_VideoThread;
std::vector<RegisteredClass> g_Classes;
std::vector<Window*> g_Windows;
// The cursor last given to SDL, not owned here; SetCursor compares against it to skip needless
// calls.
SDL_Cursor* g_CurrentCursor = nullptr;
bool g_CursorHidden = false;
int g_FrameHeight = 0;

bool StartVideo(const char* forcedDriver) {
  // Override priority makes the forced name win over an SDL_VIDEODRIVER environment variable.
  // Resetting the hint in the other case removes a name forced by an earlier call and lets the
  // environment or SDL choose.
  if (forcedDriver) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Without DISPLAY or WAYLAND_DISPLAY there is no display server to find: probing the drivers would
// only have the Wayland library complain about a runtime folder on the console.
bool DisplayServerNamed() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    // A variable that is set but empty counts as missing.
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The largest display's size in pixels: a window may go full screen on any of them.
void LargestDisplay(int* width, int* height) {
  *width = *height = 0;
  for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
    SDL_DisplayMode mode;
    // Areas are compared in 64 bits so the products cannot overflow: 2560x1440 (3686400) replaces
    // 1920x1080 (2073600). An equal area keeps the earlier display, and one whose mode cannot be
    // read is skipped. With no readable display both sides stay 0.
    if (SDL_GetDesktopDisplayMode(i, &mode) != 0 || int64_t(mode.w) * mode.h <= int64_t(*width) * *height) continue;
    *width = mode.w;
    *height = mode.h;
  }
}

// A null name means SDL has no current driver, which counts as having no display.
bool IsDisplaylessDriver(const char* name) {
  return !name || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0;
}

// The result points into g_Classes, so it holds only until a registration adds a class and the
// vector may move.
const RegisteredClass* FindClass(const char* name) {
  if (!name) return nullptr;
  for (const RegisteredClass& c : g_Classes) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// SDL shows a window unless told otherwise, so the hidden flag is the inverse of kStyleVisible:
// style 0x21 (popup, visible) gives only borderless, style 0 gives only hidden. The caption,
// minimize and maximize bits set no flag.
uint32_t SdlFlagsForStyle(uint32_t style) {
  uint32_t flags = 0;
  if (style & kStylePopup) flags |= SDL_WINDOW_BORDERLESS;
  if (style & kStyleSizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!(style & kStyleVisible)) flags |= SDL_WINDOW_HIDDEN;
  return flags;
}

// Keeps the last useful measurement: a borderless window or a failed query leaves the earlier
// value alone. A top of 30 and a bottom of 5 are stored as 35.
void RememberFrameHeight(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top + bottom > 0)
    g_FrameHeight = top + bottom;
}

}  // namespace

// --- Video system ---------------------------------------------------------------------------

bool VideoInit(VideoDriver driver) {
  if (g_VideoOpen) return true;
  // Closing the last window must not end the program behind the runtime's back.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The real drivers are tried only for Auto and only when a display server is named; in every
  // other case, or if that start fails, the dummy driver is next.
  bool opened = driver == VideoDriver::Auto && DisplayServerNamed() && StartVideo(nullptr);
  if (!opened) opened = StartVideo("dummy");
  if (!opened) return false;
  g_VideoOpen = true;
  // Asks SDL which driver it really took, since even an Auto start can end on one that shows
  // nothing.
  g_HasDisplay = !IsDisplaylessDriver(SDL_GetCurrentVideoDriver());
  // Before the first window's context starts the rasteriser.
  int width = 0, height = 0;
  LargestDisplay(&width, &height);
  gpu::ChooseSoftwareRasteriserThreads(width, height);
  g_VideoThread = std::this_thread::get_id();
  return true;
}

// Windows go first, while SDL's video is still up to destroy them. The queue is emptied after
// that, because their WM_DESTROY handlers may still post messages. Registered classes are kept for
// the next VideoInit.
void VideoQuit() {
  if (!g_VideoOpen) return;
  while (!g_Windows.empty()) DestroyWindow(g_Windows.back());
  ResetMessageQueue();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_VideoOpen = false;
  g_HasDisplay = false;
  ++g_VideoSession;
  g_CurrentCursor = nullptr;
  g_CursorHidden = false;
}

bool VideoHasDisplay() { return g_VideoOpen && g_HasDisplay; }

bool IsVideoThread() { return g_VideoOpen && std::this_thread::get_id() == g_VideoThread; }

// --- Windows ----------------------------------------------------------------------------------

bool RegisterWindowClass(const WindowClass& windowClass) {
  if (!windowClass.name || !*windowClass.name || !windowClass.procedure) return false;
  for (RegisteredClass& c : g_Classes) {
    if (c.name == windowClass.name) {
      c.procedure = windowClass.procedure;
      return true;
    }
  }
  g_Classes.push_back({windowClass.name, windowClass.procedure});
  return true;
}

namespace {
// Called just before a window enters or leaves g_Windows, so the hook still finds the old list.
// Null means no hook.
void (*g_BeforeWindowsChange)() = nullptr;

void WindowsChange() {
  if (g_BeforeWindowsChange) g_BeforeWindowsChange();
}
}  // namespace

void SetBeforeWindowsChange(void (*hook)()) { g_BeforeWindowsChange = hook; }

Window* CreateWindow(const WindowCreateParams& params) {
  const RegisteredClass* windowClass = FindClass(params.className);
  if (!g_VideoOpen || !windowClass) return nullptr;
  uint32_t flags = SdlFlagsForStyle(params.style);
  // Without a real display the request for OpenGL is dropped, yet the window is still created;
  // WindowHasOpenGL then tells the caller.
  bool openGL = params.openGL && g_HasDisplay;
  if (openGL) {
    flags |= SDL_WINDOW_OPENGL;
    // SDL reads these attributes when it creates the window, so they must be set before
    // SDL_CreateWindow. They ask for a 3.3 core context with two colour buffers and no depth or
    // stencil bits for the window itself.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  }
  // Sides below 1 are raised to 1, so a 0x0 request still makes a window.
  SDL_Window* sdl = SDL_CreateWindow(params.title ? params.title : "", params.x, params.y,
                                     std::max(1, params.width), std::max(1, params.height), flags);
  if (!sdl) return nullptr;
  WatchForLostDisplay(sdl);
  Window* window = new Window;
  window->sdl = sdl;
  window->id = SDL_GetWindowID(sdl);
  window->procedure = windowClass->procedure;
  window->style = params.style;
  window->openGL = openGL;
  WindowsChange();
  g_Windows.push_back(window);
  RememberFrameHeight(sdl);
  return window;
}

// The order matters. WM_DESTROY is sent while the window is still listed, because
// SendWindowMessage ignores unlisted ones. Its queued messages are dropped next, including those
// the handler just posted, so none can name a freed window. The object is deleted last, since its
// SDL handle is needed until then.
void DestroyWindow(Window* window) {
  if (!IsWindow(window)) return;
  SendWindowMessage(window, WM_DESTROY, 0, 0);
  DropWindowMessages(window);
  WindowsChange();
  g_Windows.erase(std::find(g_Windows.begin(), g_Windows.end(), window));
  ForgetWindowPut(window);
  SDL_DestroyWindow(window->sdl);
  delete window;
}

// Compares addresses without reading through the pointer, so it can be asked about a handle that
// was already destroyed.
bool IsWindow(const Window* window) {
  return window && std::find(g_Windows.begin(), g_Windows.end(), window) != g_Windows.end();
}

bool WindowHasOpenGL(const Window* window) { return IsWindow(window) && window->openGL; }

uint32_t WindowSystemId(const Window* window) { return IsWindow(window) ? window->id : 0; }

SDL_Window* SdlWindowOf(const Window* window) { return IsWindow(window) ? window->sdl : nullptr; }

// Null for an id that matches no live window, such as one named by a system event that arrives
// after the window was destroyed.
Window* WindowFromSystemId(uint32_t id) {
  for (Window* window : g_Windows) {
    if (window->id == id) return window;
  }
  return nullptr;
}

Window* FirstWindow() { return g_Windows.empty() ? nullptr : g_Windows.front(); }

void SetWindowTitle(Window* window, const char* utf8) {
  if (IsWindow(window)) SDL_SetWindowTitle(window->sdl, utf8 ? utf8 : "");
}

void ShowWindow(Window* window) {
  if (!IsWindow(window)) return;
  SDL_ShowWindow(window->sdl);
  window->style |= kStyleVisible;
  // Measured again because the window manager may add its frame only once the window is shown.
  RememberFrameHeight(window->sdl);
}

void HideWindow(Window* window) {
  if (!IsWindow(window)) return;
  SDL_HideWindow(window->sdl);
  window->style &= ~kStyleVisible;
}

void MinimizeWindow(Window* window) {
  if (IsWindow(window)) SDL_MinimizeWindow(window->sdl);
}

void RestoreWindow(Window* window) {
  if (IsWindow(window)) SDL_RestoreWindow(window->sdl);
}

void BringWindowToFront(Window* window) {
  if (!IsWindow(window)) return;
  SDL_ShowWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
}

void SetWindowTopmost(Window* window, bool topmost) {
  if (IsWindow(window)) SDL_SetWindowAlwaysOnTop(window->sdl, topmost ? SDL_TRUE : SDL_FALSE);
}

// Replaces the whole style. Border, sizing and visibility are applied to the SDL window; the other
// bits are only stored for GetWindowStyle.
void SetWindowStyle(Window* window, uint32_t style) {
  if (!IsWindow(window)) return;
  SDL_SetWindowBordered(window->sdl, (style & kStylePopup) ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(window->sdl, (style & kStyleSizable) ? SDL_TRUE : SDL_FALSE);
  if (style & kStyleVisible) {
    SDL_ShowWindow(window->sdl);
  } else {
    SDL_HideWindow(window->sdl);
  }
  window->style = style;
}

uint32_t GetWindowStyle(const Window* window) { return IsWindow(window) ? window->style : 0; }

void SetWindowPosition(Window* window, int x, int y) {
  if (IsWindow(window)) SDL_SetWindowPosition(window->sdl, x, y);
}

// Both results are 0 for an unknown window, and either pointer may be null.
void GetWindowPosition(const Window* window, int* x, int* y) {
  int px = 0, py = 0;
  if (IsWindow(window)) SDL_GetWindowPosition(window->sdl, &px, &py);
  if (x) *x = px;
  if (y) *y = py;
}

void SetWindowClientSize(Window* window, int width, int height) {
  if (IsWindow(window)) SDL_SetWindowSize(window->sdl, std::max(1, width), std::max(1, height));
}

void GetWindowClientSize(const Window* window, int* width, int* height) {
  int w = 0, h = 0;
  if (IsWindow(window)) SDL_GetWindowSize(window->sdl, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

void SetWindowFullscreen(Window* window, bool fullscreen) {
  if (!IsWindow(window)) return;
  // Read before the switch below changes the flag. The rectangle is saved only on the way in, so
  // asking for fullscreen twice does not overwrite a saved 1280x720 with the display's size.
  const bool was = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
  if (fullscreen && !was) {
    DisplayRect& w = window->windowed;
    SDL_GetWindowPosition(window->sdl, &w.x, &w.y);
    SDL_GetWindowSize(window->sdl, &w.width, &w.height);
  }
  SDL_SetWindowFullscreen(window->sdl, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A window manager that carries out the request resizes the window itself; with none (or one
  // that ignores it) the window would keep its place while SDL takes it for the display's size,
  // so the window is put there directly, and back again on leaving.
  if (fullscreen) {
    DisplayRect display;
    if (GetDisplayBounds(WindowDisplayIndex(window), &display)) PlaceShownWindow(window, display);
  } else if (was && window->windowed.width > 0) {
    const DisplayRect& w = window->windowed;
    PlaceShownWindow(window, w);
    SDL_SetWindowSize(window->sdl, w.width, w.height);
    SDL_SetWindowPosition(window->sdl, w.x, w.y);
  }
}

void NoteWindowRepaint(Window* window) {
  if (IsWindow(window)) window->repaint = true;
}

bool TakeWindowRepaint(Window* window) {
  if (!IsWindow(window)) return false;
  // Reads and clears in one atomic step, so a repaint noted from another thread at that moment is
  // either returned now or kept for the next call.
  return window->repaint.exchange(false);
}

bool IsWindowMinimized(const Window* window) {
  return IsWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) != 0;
}

void CaptureMouse(Window* window, bool capture) {
  // SDL's capture belongs to no particular window; the argument only has to be a live one.
  if (IsWindow(window)) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// The message is sent, not queued, because the procedure fills in a structure on this stack frame
// through lparam. A minimum below 1 becomes 1 and a maximum of 0 or less becomes 16384: a minimum
// width of 640 with a maximum of 0 allows 640 to 16384.
void RefreshWindowSizeLimits(Window* window) {
  if (!IsWindow(window)) return;
  MinMaxInfo info;
  SendWindowMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<int64_t>(&info));
  constexpr int kNoLimit = 16384;
  SDL_SetWindowMinimumSize(window->sdl, std::max(1, info.minTrackWidth),
                           std::max(1, info.minTrackHeight));
  SDL_SetWindowMaximumSize(window->sdl, info.maxTrackWidth > 0 ? info.maxTrackWidth : kNoLimit,
                           info.maxTrackHeight > 0 ? info.maxTrackHeight : kNoLimit);
}

// --- Messages ---------------------------------------------------------------------------------

int64_t SendWindowMessage(Window* window, uint32_t message, uint64_t wparam, int64_t lparam) {
  // Also covers WM_QUIT, whose window is null: dispatching it calls nothing and returns 0.
  if (!IsWindow(window) || !window->procedure) return 0;
  return window->procedure(window, message, wparam, lparam);
}

int64_t DispatchWindowMessage(const WindowMessage& message) {
  return SendWindowMessage(message.window, message.message, message.wparam, message.lparam);
}

int64_t DefaultWindowProcedure(Window* window, uint32_t message, uint64_t wparam, int64_t) {
  // 115 is the virtual key of F4. WM_CLOSE is posted rather than acted on, so it passes through
  // the window's own procedure, which can keep the window open by not handing the message on to
  // here.
  if (message == WM_SYSKEYDOWN && wparam == 115) {
    PostWindowMessage(window, WM_CLOSE, 0, 0);
  } else if (message == WM_CLOSE) {
    // The window is freed on return, so a procedure that passes WM_CLOSE here must not use it
    // afterwards.
    DestroyWindow(window);
  }
  return 0;
}

// --- Cursors ----------------------------------------------------------------------------------

Cursor* CreateSystemCursor(SystemCursor kind) {
  if (!g_VideoOpen) return nullptr;
  SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
  switch (kind) {
    case SystemCursor::Arrow:
    // SDL2 has no up-arrow or help shape, so these two show the plain arrow.
    case SystemCursor::UpArrow:
    case SystemCursor::Help:
      id = SDL_SYSTEM_CURSOR_ARROW;
      break;
    case SystemCursor::Cross:
      id = SDL_SYSTEM_CURSOR_CROSSHAIR;
      break;
    case SystemCursor::TextBeam:
      id = SDL_SYSTEM_CURSOR_IBEAM;
      break;
    case SystemCursor::SizeNESW:
      id = SDL_SYSTEM_CURSOR_SIZENESW;
      break;
    case SystemCursor::SizeNS:
      id = SDL_SYSTEM_CURSOR_SIZENS;
      break;
    case SystemCursor::SizeNWSE:
      id = SDL_SYSTEM_CURSOR_SIZENWSE;
      break;
    case SystemCursor::SizeWE:
      id = SDL_SYSTEM_CURSOR_SIZEWE;
      break;
    case SystemCursor::Wait:
      id = SDL_SYSTEM_CURSOR_WAIT;
      break;
    case SystemCursor::Hand:
      id = SDL_SYSTEM_CURSOR_HAND;
      break;
    case SystemCursor::No:
      id = SDL_SYSTEM_CURSOR_NO;
      break;
    case SystemCursor::AppStarting:
      id = SDL_SYSTEM_CURSOR_WAITARROW;
      break;
    case SystemCursor::SizeAll:
      id = SDL_SYSTEM_CURSOR_SIZEALL;
      break;
  }
  SDL_Cursor* sdl = SDL_CreateSystemCursor(id);
  return sdl ? new Cursor{sdl, g_VideoSession} : nullptr;
}

void FreeCursor(Cursor* cursor) {
  if (!cursor) return;
  // SDL already freed the cursors of a closed session, so freeing one again would be a double
  // free; only the handle is deleted then. Clearing g_CurrentCursor keeps a later cursor at the
  // same address from being taken for the current one.
  if (g_VideoOpen && cursor->session == g_VideoSession) {
    if (g_CurrentCursor == cursor->sdl) g_CurrentCursor = nullptr;
    SDL_FreeCursor(cursor->sdl);
  }
  delete cursor;
}

void SetCursor(Cursor* cursor) {
  if (!g_VideoOpen) return;
  // Hiding leaves g_CurrentCursor as it is, so showing the same cursor again only needs
  // SDL_ShowCursor. g_CursorHidden limits that call to real changes.
  if (!cursor) {
    if (!g_CursorHidden) SDL_ShowCursor(SDL_DISABLE);
    g_CursorHidden = true;
    return;
  }
  if (cursor->session != g_VideoSession) return;
  if (g_CurrentCursor != cursor->sdl) SDL_SetCursor(cursor->sdl);
  g_CurrentCursor = cursor->sdl;
  if (g_CursorHidden) SDL_ShowCursor(SDL_ENABLE);
  g_CursorHidden = false;
}

void GetGlobalMousePosition(int* x, int* y) {
  int px = 0, py = 0;
  if (g_VideoOpen) SDL_GetGlobalMouseState(&px, &py);
  if (x) *x = px;
  if (y) *y = py;
}

void SetGlobalMousePosition(int x, int y) {
  if (g_VideoOpen) SDL_WarpMouseGlobal(x, y);
}

// --- Displays ---------------------------------------------------------------------------------

int DisplayCount() { return g_VideoOpen ? std::max(0, SDL_GetNumVideoDisplays()) : 0; }

// On false the rectangle is left untouched. The index is checked first even when the size set for
// the off-screen display replaces SDL's answer.
bool GetDisplayBounds(int index, DisplayRect* rect) {
  SDL_Rect r;
  if (!g_VideoOpen || index < 0 || index >= DisplayCount() || SDL_GetDisplayBounds(index, &r) != 0)
    return false;
  *rect = {r.x, r.y, r.w, r.h};
  if (!g_HasDisplay && g_OffscreenDisplay.width > 0) *rect = g_OffscreenDisplay;
  return true;
}

// May be called before VideoInit, and the size survives VideoQuit. A call such as (0, 720) is
// ignored and keeps the earlier size.
void SetOffscreenDisplaySize(int width, int height) {
  if (width > 0 && height > 0) g_OffscreenDisplay = {0, 0, width, height};
}

int WindowDisplayIndex(const Window* window) {
  if (!IsWindow(window)) return 0;
  // SDL answers a negative index on failure, which becomes display 0.
  return std::max(0, SDL_GetWindowDisplayIndex(window->sdl));
}

float DisplayRefreshRate(int index) {
  SDL_DisplayMode mode;
  if (!g_VideoOpen || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0.0f;
  return static_cast<float>(mode.refresh_rate);
}

int WindowFrameHeight() { return g_FrameHeight; }

}  // namespace host
