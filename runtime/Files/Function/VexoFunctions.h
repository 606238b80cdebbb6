// The OS, display and device built-ins ("Vexo.." group): application-surface and GUI settings,
// virtual keys, device positions, URLs, OS and display queries, base64 and hashing entry points,
// and the names of other platforms that answer a fixed value here.
#pragma once
#include <cstdint>

// Registers every name of the group in its order and ends with the script-object intrinsics.
void Vexo_Functions_Register();
// os_type, os_device, os_version, os_browser, browser_width, browser_height (read-only).
void Vexo_Functions_RegisterVariables();

// The window lost activation to another application: the next frame reports os_is_paused.
void OS_RequestPause();
// Once per frame after the input step: turns a requested pause into one paused frame.
void OS_UpdatePauseEvent();
bool OS_IsPausedThisFrame();
// Tests and restarts: no pause requested or reported.
void OS_ResetPause();

// Window coordinates to GUI coordinates through the GUI transform (no rounding).
void Display_WindowToGui(float x, float y, float* guiX, float* guiY);
// The window position of device 0 to 9 (mouse or touch point); 0 for any other index.
int32_t Input_DeviceRawX(int32_t device);
int32_t Input_DeviceRawY(int32_t device);

// url_open's rule over a script's text: a name without a scheme (or with a drive letter) is a
// saved or included file, a "file:/" text is refused, anything else goes to OpenURL. The script
// errors are raised here; the result is 0, or OpenURL's.
int32_t Vexo_OpenUrl(const char* url);
