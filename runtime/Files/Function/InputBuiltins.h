// The keyboard, mouse and virtual-key built-in functions over the input state
// (runtime/Files/IO/InputState.h).
#pragma once
#include <cstdint>

// The interaction group: the dialogs, the high-score table, keyboard and mouse queries,
// clearing, the key map and synthetic key presses, in their fixed order. (The virtual keys and
// the device-mouse functions register with the OS services, VexoFunctions.h.)
void InteractionFunctions_Register();

// keyboard_check for compiled code: key 0 "no key held", 1 "any key held", 2..255 the key.
bool KVC_KeyboardCheck(int32_t key);
