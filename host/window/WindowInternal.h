// What the rest of host/ may see of a window: its SDL window. Not for code above host/.
#pragma once
#include <SDL.h>

#include "host/window/HostWindow.h"

namespace host {

SDL_Window* SdlWindowOf(const Window* window);
// The window an SDL window id names, or null.
Window* WindowFromSystemId(uint32_t id);
// The first window still open, or null.
Window* FirstWindow();
// The window's picture must be drawn again at the next present (HostWindow.cpp).
void NoteWindowRepaint(Window* window);
// Queues the messages of one SDL event (WindowEvents.cpp).
void TranslateEvent(const SDL_Event& event);
// Drops the queued messages of a window that closes.
void DropWindowMessages(const Window* window);
// Empties the queue and forgets the modifier and button state (the video system closes).
void ResetMessageQueue();

// Sets the client rectangle in the window system directly, past SDL's own idea of it
// (WindowSystemGeometry.cpp); nothing where the system offers no such call.
void PlaceShownWindow(const Window* window, const DisplayRect& rect);

enum class ShownPixels {
  Read,
  NotFromSystem,  // the window system offers no read of a window's pixels (not X11)
  Unavailable,    // the window is not on the screen, or its pixels cannot be turned into RGBA
};
// Reads the pixels the window system holds for a rectangle of the window's client area, as it
// shows them: rows top first, RGBA (WindowShownPixels.cpp).
ShownPixels ReadShownWindowPixels(const Window* window, int x, int y, int width, int height,
                                  void* rgba);

}  // namespace host
