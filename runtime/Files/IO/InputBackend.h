// The window procedure's input handlers: they turn key, character, mouse-button, wheel and
// pointer messages into the message-side input state (runtime/Files/IO/InputState.h). The window
// procedure reaches them through its hooks (WindowHooks.h). Main thread only.
#pragma once
#include <cstdint>

// Fills the input entries of g_WindowHooks with the handlers below.
void InputBackend_Install();

// `code` is the message's virtual key before the key map; `repeat` is the previous-state bit.
void Input_KeyDown(int32_t code, bool repeat);
void Input_KeyUp(int32_t code);
// One UTF-16 code unit of typed text.
void Input_Character(uint32_t codeUnit);
// Buttons 1 left, 2 right, 3 middle, 4 and 5 the extra buttons; x, y in client coordinates.
void Input_MouseButtonDown(int32_t button, int32_t x, int32_t y);
void Input_MouseButtonUp(int32_t button, int32_t x, int32_t y);
// True when a wheel flag was set.
bool Input_MouseWheel(bool up);
// Pointer entry `device` (0..9) of the window's touch table moved to (x, y), in contact or not.
void Input_TouchDevice(int32_t device, int32_t x, int32_t y, bool pressed);
