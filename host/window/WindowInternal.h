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
// Queues the messages of one SDL event (WindowEvents.cpp).
void TranslateEvent(const SDL_Event& event);
// Drops the queued messages of a window that closes.
void DropWindowMessages(const Window* window);
// Empties the queue and forgets the modifier and button state (the video system closes).
void ResetMessageQueue();

}  // namespace host
