// The gamepad built-in functions over the gamepad slots (runtime/Files/IO/Gamepad.h).
#pragma once

// The gamepad group's 29 functions, in their fixed order. The group's slot then loads the
// controller mappings (GamepadMapping_LoadAll).
void GamepadFunctions_Register();
