// The window and clipboard built-in functions: argument conversion over the window operations
// (Graphics_Window.h) and the view conversions (WindowViews.h).
#pragma once

struct BuiltinRows;

// The window rows of the graphics group (Graphics_RegisterBuiltins places them).
BuiltinRows WindowFunctions_Rows();
// The clipboard, the window and device handles and the focus query, in the miscellaneous group.
void WindowFunctions_RegisterMisc();
