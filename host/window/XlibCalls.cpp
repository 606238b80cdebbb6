/*
 * Loads the libX11 functions at run time, finds the X11 display and window behind an SDL window,
 * and catches protocol errors around a group of requests. X reports errors late, so a catch first
 * settles earlier requests, then installs its handler, and Sync waits for the server before
 * reading the result. The recorded error is one global, so a nested catch would reset the outer
 * one's.
 */
#include "host/window/XlibCalls.h"

#include "host/HostLibrary.h"

namespace host {

const XlibCalls* LoadXlib() {
  static XlibCalls calls{};
  // Tried once: a single missing function makes every later call return null.
  static const bool loaded = [] {
    Library* library = LoadLibrary("libX11.so.6", nullptr, 0);
    if (library == nullptr) return false;
    auto find = [library](auto** slot, const char* name) { return FindCall(library, name, slot); };
    return find(&calls.getWindowAttributes, "XGetWindowAttributes") && find(&calls.getImage, "XGetImage") &&
           find(&calls.sync, "XSync") && find(&calls.setErrorHandler, "XSetErrorHandler") &&
           find(&calls.translateCoordinates, "XTranslateCoordinates") &&
           find(&calls.moveResizeWindow, "XMoveResizeWindow") && find(&calls.createGC, "XCreateGC") &&
           find(&calls.freeGC, "XFreeGC") && find(&calls.setIOErrorHandler, "XSetIOErrorHandler") &&
           find(&calls.nextRequest, "XNextRequest") &&
           find(&calls.lastKnownRequestProcessed, "XLastKnownRequestProcessed");
  }();
  return loaded ? &calls : nullptr;
}

namespace {

int g_XError = 0;  // the first error a catch saw
int RecordXError(Display*, XErrorEvent* event) {
  // Later errors are often consequences, so the first is kept.
  if (g_XError == 0) g_XError = event->error_code;
  return 0;
}

}  // namespace

XErrorsCaught::XErrorsCaught(const XlibCalls& x, Display* display) : x_(x), display_(display) {
  // A round trip less a frame: the window's puts follow one another with nothing asked between.
  if (x_.nextRequest(display_) - 1 != x_.lastKnownRequestProcessed(display_)) x_.sync(display_, False);
  g_XError = 0;
  previous_ = x_.setErrorHandler(RecordXError);
}

XErrorsCaught::~XErrorsCaught() {
  // Waits while the recording handler is still installed, so late errors do not reach the previous
  // one.
  if (!synced_) x_.sync(display_, False);
  x_.setErrorHandler(previous_);
}

int XErrorsCaught::Sync() {
  x_.sync(display_, False);
  synced_ = true;
  return g_XError;
}

bool X11WindowOf(SDL_Window* sdl, Display** display, ::Window* window) {
  if (sdl == nullptr) return false;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version filled in beforehand.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *window = info.info.x11.window;
  return true;
}

}  // namespace host
