// The window operations behind the window built-ins: place and size, fullscreen, caption, cursor,
// colour, size limits, the mouse, focus and the displays. Positions and sizes are those of the
// client area (the host's window frame lies outside it). None of the moving operations acts in
// fullscreen or in wallpaper mode. Main thread only.
#pragma once
#include <cstdint>

// Fills the window procedure's caption and fullscreen hooks and the display's keep-on-screen
// hook with the operations below (start-up, before the window is created).
void Window_InstallOperations();

void Window_Center();
// (x, y) is where the client area's top-left corner goes.
void Window_SetPosition(int32_t x, int32_t y);
// Ignored unless both are above 0; the display resizes the window after its reset countdown.
void Window_SetSize(int32_t width, int32_t height);
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height);
bool Window_GetFullscreen();
void Window_SetFullscreen(bool fullscreen);

int32_t Window_GetClientWidth();
int32_t Window_GetClientHeight();
int32_t Window_GetX();
int32_t Window_GetY();
int32_t Window_GetRenderWidth();
int32_t Window_GetRenderHeight();

// A null or empty text gives an empty caption.
void Window_SetCaption(const char* text);
const char* Window_GetCaption();
// Stores the value (what Window_GetCursor answers) and shows its cursor: 0 and -2 the arrow, -1
// and -5 none, -3 .. -22 the system cursors; -20 and values outside -22..0 change nothing else.
void Window_SetCursor(int32_t value);
int32_t Window_GetCursor();
// 0xBBGGRR; stored with alpha 255.
void Window_SetColour(uint32_t colour);
uint32_t Window_GetColour();
// Client-size limits; 0 or less is "none".
void Window_SetMinWidth(int32_t width);
void Window_SetMaxWidth(int32_t width);
void Window_SetMinHeight(int32_t height);
void Window_SetMaxHeight(int32_t height);

// Moves the system cursor to a client point, only while the window has the focus.
void Window_MouseSet(int32_t x, int32_t y);
// Device 0 in window pixels.
int32_t Window_MouseGetX();
int32_t Window_MouseGetY();
bool Window_HasFocus();
bool Window_GetVisible();

// Per display, eight numbers: the part of the rectangle on it (left, top, right, bottom; zeros
// when they do not overlap) and its desktop rectangle. Writes at most `capacity` displays into
// `out` and answers the number of displays.
int32_t Window_GetVisibleRects(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double* out,
                               int32_t capacity);
// Moves a window that lies on no display onto the nearest one.
void Window_KeepOnScreen();
