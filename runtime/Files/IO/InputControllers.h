// The two controller layers under the gamepad slots (runtime/Files/IO/Gamepad.h), over the
// host's SDL controllers (host/input/HostGamepads.h):
// - the standard layer: a device that SDL maps as a game controller takes slots 0..3 and is read
//   in the standard raw order (16 buttons with the triggers as analogue buttons 10 and 11, four
//   stick axes with y up-positive); it vibrates through SDL;
// - the joystick layer: a joystick that SDL does not map takes one of the 8 pool pads in slots
//   4..11 with its raw buttons, axes and hats, looked up in the gamepad mapping list by its GUID.
// The window procedure rescans both on a device change. Main thread only.
#pragma once
#include <cstdint>

// Standard layer.
void XInput_Load();     // starts SDL's controller subsystem
void XInput_Unload();
bool XInput_IsLoaded();
void XInput_CheckConnections();  // at Gamepad_Init and on a device change
void XInput_Poll();
void XInput_Rescan();
// SDL's mapping database into the gamepad mapping list; further lines also to SDL.
void XInput_AddBuiltinMappings();
void XInput_AddMappings(const char* text, int32_t length);

// Joystick layer.
void DInput_CreatePads();
// Enumerates the joysticks, then Gamepad_Init (0 joystick slots when switched off, else 8);
// answers the number of joysticks, or -1 when switched off or unavailable.
int32_t DInput_Init();
void DInput_PlacePads();  // from Gamepad_Init: the pool into slots 4..11, pads to the joysticks
void DInput_Poll();
void DInput_Rescan();
void DInput_Shutdown();

// Fills the window's controller hooks, the input step's gamepad hooks, the restart's discovery
// hook and the legacy joystick query.
void InputControllers_Install();
