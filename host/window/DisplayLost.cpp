#include "host/window/DisplayLost.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/window/XlibCalls.h"

namespace host {

namespace {

std::atomic<bool> g_Watching{false};
char g_Line[160] = "";  // said when the display is lost, made while all is well

// Any thread: Xlib does not come back from here.
[[noreturn]] int OnDisplayLost(Display*) {
  static std::atomic<bool> ending{false};
  if (!ending.exchange(true)) {
    const ssize_t written = write(STDERR_FILENO, g_Line, std::strlen(g_Line));
    (void)written;
    std::fflush(nullptr);  // the console's files, as far as they got
  }
  _exit(0);
}

}  // namespace

void WatchForLostDisplay(SDL_Window* sdl) {
  Display* display = nullptr;
  ::Window window = 0;
  const XlibCalls* x = X11WindowOf(sdl, &display, &window) ? LoadXlib() : nullptr;
  if (x == nullptr || g_Watching.exchange(true)) return;
  const char* name = std::getenv("DISPLAY");
  std::snprintf(g_Line, sizeof g_Line, "The display %s was lost: the game ends\n", name && *name ? name : "(unnamed)");
  x->setIOErrorHandler(OnDisplayLost);
}

}  // namespace host
