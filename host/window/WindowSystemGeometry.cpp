// Where the window system itself shows a window. SDL keeps its own idea of a window's place and
// size, which runs ahead of the X server's: a window manager applies a move, a resize or a
// fullscreen request later, and with no window manager a fullscreen request changes nothing but
// SDL's idea. These read the server's geometry and, where it must follow, set it directly.
#include <SDL.h>

#include <algorithm>

#include "host/window/WindowInternal.h"
// After our own headers (X11's define global names).
#include "host/window/XlibCalls.h"

namespace host {

namespace {
constexpr uint32_t kFrameAnswerMs = 250;
}  // namespace

bool GetShownWindowRect(const Window* window, DisplayRect* rect) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  const XlibCalls* x = X11WindowOf(SdlWindowOf(window), &display, &xwindow) ? LoadXlib() : nullptr;
  if (x == nullptr) return false;
  XWindowAttributes attributes;
  if (!x->getWindowAttributes(display, xwindow, &attributes)) return false;
  int left = 0, top = 0;
  ::Window child = 0;
  if (!x->translateCoordinates(display, xwindow, attributes.root, 0, 0, &left, &top, &child)) return false;
  *rect = {left, top, attributes.width, attributes.height};
  return true;
}

bool WaitForShownWindowRect(const Window* window, const DisplayRect& wanted, int timeoutMs) {
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    DisplayRect shown;
    if (!GetShownWindowRect(window, &shown)) return true;  // the system cannot tell: nothing to wait for
    if (shown.x == wanted.x && shown.y == wanted.y && shown.width == wanted.width && shown.height == wanted.height)
      return true;
    if (SDL_GetTicks() - start >= static_cast<uint32_t>(std::max(0, timeoutMs))) return false;
    SDL_Delay(5);
  }
}

void PlaceShownWindow(const Window* window, const DisplayRect& rect) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  const XlibCalls* x = X11WindowOf(SdlWindowOf(window), &display, &xwindow) ? LoadXlib() : nullptr;
  if (x == nullptr || rect.width <= 0 || rect.height <= 0) return;
  auto place = [&](int left, int top) {
    x->moveResizeWindow(display, xwindow, left, top, static_cast<unsigned>(rect.width),
                        static_cast<unsigned>(rect.height));
    x->sync(display, False);
  };
  place(rect.x, rect.y);
  // A window manager that keeps its frame around the window puts the client area inside the
  // frame, below its title: the window moves back by that much, so the client area lands on the
  // rectangle. The manager answers within a few milliseconds, or not at all.
  const uint32_t start = SDL_GetTicks();
  while (SDL_GetTicks() - start < kFrameAnswerMs) {
    DisplayRect shown;
    if (!GetShownWindowRect(window, &shown)) return;
    if (shown.width == rect.width && shown.height == rect.height) {
      if (shown.x != rect.x || shown.y != rect.y) place(2 * rect.x - shown.x, 2 * rect.y - shown.y);
      return;
    }
    SDL_Delay(5);
  }
}

}  // namespace host
