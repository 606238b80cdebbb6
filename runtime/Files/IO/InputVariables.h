// The built-in variables over the input state: keyboard_key, keyboard_lastkey,
// keyboard_lastchar, keyboard_string, mouse_button and mouse_lastbutton. Reads come from the frame
// state; a few writes reach the message state too, so typing goes on from what a script set.
#pragma once
#include <cstdint>

struct RValue;

// keyboard_key: a new value 0..255 lasts until the next latch; other values are ignored.
int32_t IO_GetKeyboardKey();
void IO_SetKeyboardKey(int32_t value);
// keyboard_lastkey: both copies; the message state's current key becomes 0.
int32_t IO_GetLastKey();
void IO_SetLastKey(int32_t value);
// keyboard_lastchar: the last character as a one-character UTF-8 string. Setting from a string
// stores its first byte (sign-extended) in both copies; other kinds are ignored.
void IO_GetLastChar(RValue* out);
void IO_SetLastChar(const RValue* value);
// keyboard_string: the typed text as UTF-8 (surrogate pairs joined), valid until the next read.
const char* IO_GetKeyboardString();
// At most 1,024 code points of the text; a null text empties the string. The message string
// takes the same text.
void IO_SetKeyboardStringText(const char* utf8);
// A non-string value empties the string.
void IO_SetKeyboardString(const RValue* value);
// mouse_button and mouse_lastbutton of device 0..9 (0 for others); setting takes only 1..5 and
// writes the frame copy.
int32_t IO_GetMouseButton(int32_t device);
void IO_SetMouseButton(int32_t device, int32_t value);
int32_t IO_GetMouseLastButton(int32_t device);
void IO_SetMouseLastButton(int32_t device, int32_t value);
