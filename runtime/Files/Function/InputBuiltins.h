// The keyboard, mouse and virtual-key built-in functions over the input state
// (runtime/Files/IO/InputState.h).
#pragma once
#include <cstdint>

// The interaction group: keyboard and mouse queries, clearing, the key map and synthetic key
// presses, in their fixed order.
void InteractionFunctions_Register();
// The input part of the OS-services group: virtual keys and the device-mouse functions, each
// under both of its names.
void VexoInputFunctions_Register();

// keyboard_check for compiled code: key 0 "no key held", 1 "any key held", 2..255 the key.
bool KVC_KeyboardCheck(int32_t key);
