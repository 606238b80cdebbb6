// What the rest of host/ may see of a window: its SDL window. Not for code above host/.
#pragma once
#include <cstddef>
#include <cstdint>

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

// A picture shown by putting its texels into the window through the window system's shared memory
// (WindowImagePut.cpp), for the rasteriser whose own swap is the processor's copy anyway.
// Where the texels go, for a picture of `width` x `height` (the client size): rows top first,
// `pitch` bytes a row, blue, green, red and a byte left alone. Null when the window cannot take
// such puts (then never again): the caller shows the picture its own way.
uint8_t* WindowPutTexels(const Window* window, int width, int height, size_t* pitch);
// Puts those rectangles of the texels (client coordinates) onto the window; returns once the server
// has read them. False when they were not put.
bool PutWindowRects(const Window* window, const DisplayRect* rects, int count);
// The window closes: its image is freed.
void ForgetWindowPut(const Window* window);

// Runs before a window is made or closes: another thread presenting to a window looks it up
// among them meanwhile.
void SetBeforeWindowsChange(void (*hook)());

}  // namespace host
