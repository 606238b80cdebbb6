// The window and clipboard built-in functions: argument conversion over the window operations
// (Graphics_Window.h) and the view conversions (WindowViews.h).
#pragma once

// The window built-ins of the drawing group.
void WindowFunctions_Register();
// The clipboard and the window and device handles, in the miscellaneous group.
void WindowFunctions_RegisterMisc();
