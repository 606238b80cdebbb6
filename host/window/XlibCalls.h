// The few Xlib calls host/ makes itself, opened at run time the way SDL opens the library, so the
// program keeps no fixed dependency on it (a Wayland-only machine runs without it). Include after
// our own headers: X11's headers define names (Window, Cursor, None, Bool ...) at global scope.
#pragma once
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace host {

struct XlibCalls {
  decltype(&XGetWindowAttributes) getWindowAttributes;
  decltype(&XGetImage) getImage;
  decltype(&XSync) sync;
  decltype(&XSetErrorHandler) setErrorHandler;
  decltype(&XTranslateCoordinates) translateCoordinates;
  decltype(&XMoveResizeWindow) moveResizeWindow;
};

// Null when libX11 or one of its calls is missing. Loaded once and kept for the process.
const XlibCalls* LoadXlib();

// The X display and window of an SDL window; false when it is no X11 window.
bool X11WindowOf(SDL_Window* sdl, Display** display, ::Window* window);

}  // namespace host
