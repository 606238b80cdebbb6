// The input event passes of the update phase: the keyboard pass raises Keyboard, Key press and
// Key release events, the mouse pass the button, enter/leave and wheel Mouse events, from the
// frame state the input step latched. The events reach instances through g_InputEventDispatch
// (InputSeams.h). Main thread only.
#pragma once
#include <cstdint>

#include "runtime/Files/Object/Event.h"

// Mouse event numbers.
constexpr int32_t MOUSE_NO_BUTTON = 3;
constexpr int32_t MOUSE_PRESSED_ALL = 12;
constexpr int32_t MOUSE_RELEASED_ALL = 13;
constexpr int32_t MOUSE_GLOBAL_BUTTON = 49;    // + button: 50, 51, 52
constexpr int32_t MOUSE_GLOBAL_PRESSED = 52;   // + button: 53, 54, 55
constexpr int32_t MOUSE_GLOBAL_RELEASED = 55;  // + button: 56, 57, 58
constexpr int32_t MOUSE_WHEEL_UP = 60;
constexpr int32_t MOUSE_WHEEL_DOWN = 61;

// Device 0 in room coordinates, as the mouse pass computed it this frame and the last.
extern int32_t g_MouseRoomX, g_MouseRoomY;
extern int32_t g_MouseRoomPreviousX, g_MouseRoomPreviousY;

void Event_KeyboardPass();
// Runs only while the window is visible.
void Event_MousePass();

// Raise event type 5, 9, 10 or 6 with `number` on every live instance of every listed object.
void Event_PerformKeyboardAll(int32_t number);
void Event_PerformKeyPressAll(int32_t number);
void Event_PerformKeyReleaseAll(int32_t number);
void Event_PerformMouseAll(int32_t number);
