// The Mouse events of the instances under the pointer, for the mouse-event pass: the button
// events of the instances whose shape holds device 0's room position, and Mouse Enter / Mouse
// Leave from each instance's 2-bit pointer-over state. Main thread only.
#pragma once
#include <cstdint>

constexpr int32_t MOUSE_ENTER = 10;
constexpr int32_t MOUSE_LEAVE = 11;

// Mouse event `number` on every live instance, listed for it and older than the pass, whose
// shape holds the pointer's room position (precise test).
void Mouse_PerformEventUnderPointer(int32_t number);
// Updates the pointer-over state of every instance of the objects listed for Mouse Enter or
// Mouse Leave, then raises Enter on those that came under the pointer and Leave on those that
// left it. The state word: bits 0-1 the state (1 over, 2 not over, 0 never tested), bits 2-3 the
// old state XOR the new one.
void Mouse_PerformEnterLeave();
