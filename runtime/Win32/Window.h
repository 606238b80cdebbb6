// The game window and its message procedure. SDL events reach the procedure as window messages
// (host/window/WindowMessages.h); it records input, focus and activation, asks the display for
// a deferred reset after a resize, and turns closing into the end of the main loop. Messages are
// handled on the main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Shell/GameWindow.h"

extern const char kWindowClassName[];

// Creates and shows the game window; on failure g_GameWindow.handle stays null.
void Window_Create(int width, int height);
int64_t Window_Procedure(host::Window* window, uint32_t message, uint64_t wparam, int64_t lparam);
void Window_Destroy(host::Window* window);
// Asks for a display reset in 10 frames at that client size (-1, -1: the window's own).
void Window_RequestDisplayReset(int width, int height);

// Shrinks a client size that does not fit the screen; with `keepAspect` the other side shrinks
// in proportion. `border` is the height the frame adds.
void Window_FitToScreen(int* width, int* height, int screenWidth, int screenHeight, int border,
                        bool keepAspect);
