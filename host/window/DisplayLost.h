// The X server gone from under the game (killed, or its connection broken). Xlib's default
// handler calls exit from whichever thread met the broken connection, the render thread's
// included, where exit's destructors join that very thread; and once the connection is broken,
// Xlib's other threads may wait in it for ever, so no orderly shutdown can follow. The game ends
// at once instead, as a closed window ends it for the files it keeps (every save is a whole file
// at every moment, a write cut short leaves the old one): one line naming the display, exit
// status 0, no core, no wait.
#pragma once
#include <SDL.h>

namespace host {

// Watches the display of an X11 window (nothing for another window system).
void WatchForLostDisplay(SDL_Window* sdl);

}  // namespace host
