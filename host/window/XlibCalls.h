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
  decltype(&XCreateGC) createGC;
  decltype(&XFreeGC) freeGC;
  decltype(&XSetIOErrorHandler) setIOErrorHandler;
  decltype(&XNextRequest) nextRequest;
  decltype(&XLastKnownRequestProcessed) lastKnownRequestProcessed;
};

// Null when libX11 or one of its calls is missing. Loaded once and kept for the process.
const XlibCalls* LoadXlib();

// Catches the X errors of the requests made while it lives, where Xlib's default handler would end
// the process. The requests before it are synced first, unless the server is known to have handled
// them all (a catch's own sync ended with nothing asked since): their errors belong to their own
// handler.
// One thread at a time: the one presenting, or the video thread once no present is under way.
class XErrorsCaught {
 public:
  XErrorsCaught(const XlibCalls& x, Display* display);
  ~XErrorsCaught();
  XErrorsCaught(const XErrorsCaught&) = delete;
  XErrorsCaught& operator=(const XErrorsCaught&) = delete;
  // Waits for the server to handle every request so far; the first error's code since the catch
  // began, 0 for none. The catch then ends without another wait, so no request may follow it.
  int Sync();

 private:
  const XlibCalls& x_;
  Display* display_;
  XErrorHandler previous_;
  bool synced_ = false;
};

// The X display and window of an SDL window; false when it is no X11 window.
bool X11WindowOf(SDL_Window* sdl, Display** display, ::Window* window);

}  // namespace host
