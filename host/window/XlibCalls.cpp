#include "host/window/XlibCalls.h"

#include "host/HostLibrary.h"

namespace host {

const XlibCalls* LoadXlib() {
  static XlibCalls calls{};
  static const bool loaded = [] {
    Library* library = LoadLibrary("libX11.so.6", nullptr, 0);
    if (library == nullptr) return false;
    auto find = [library](auto** slot, const char* name) { return FindCall(library, name, slot); };
    return find(&calls.getWindowAttributes, "XGetWindowAttributes") && find(&calls.getImage, "XGetImage") &&
           find(&calls.sync, "XSync") && find(&calls.setErrorHandler, "XSetErrorHandler") &&
           find(&calls.translateCoordinates, "XTranslateCoordinates") &&
           find(&calls.moveResizeWindow, "XMoveResizeWindow");
  }();
  return loaded ? &calls : nullptr;
}

bool X11WindowOf(SDL_Window* sdl, Display** display, ::Window* window) {
  if (sdl == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *window = info.info.x11.window;
  return true;
}

}  // namespace host
