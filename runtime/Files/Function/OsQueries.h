// The operating system's answers behind the OS, display and device built-ins: screen size and
// DPI, device kind, network state, the user's language and region, the kernel version, the
// platform identifier, the game's machine id and a map of graphics-adapter facts.
#pragma once
#include <cstdint>

constexpr int32_t OS_PLATFORM_LINUX = 6;  // `os_type` and the controller-mapping platform
constexpr int32_t OS_DEVICE_NONE = -1;    // no special device (phone, tablet, console)

double OS_DisplayWidth();
double OS_DisplayHeight();
// Logical pixels per inch of the screen; 96 when the video system cannot tell.
double OS_DpiX();
double OS_DpiY();
int32_t OS_DeviceKind();
bool OS_NetworkConnected();
// The ISO 639 code of the user's language, "--" when unknown (C/POSIX or no locale).
const char* OS_Language();
// The ISO 3166 code of the user's region, "--" when unknown.
const char* OS_Region();
// Kernel major * 65536 + minor, or -1.
double OS_Version();
int32_t OS_Platform();
// A digest of the machine id that is different for every game (keyed by the data file's game
// id and identifier), so scripts never see the raw id; "NOT SUPPORTED" when the id cannot be
// read. Lower-case hexadecimal, always terminated.
void OS_MachineId(char* out, int32_t capacity);
// The file the machine id is read from; tests point it at a file of their own.
extern const char* g_OsMachineIdPath;
// A new map with the adapter's facts ("video_adapter_description" and its numbers), built
// under "DsMutex"; -1 when no map can be made.
int32_t OS_GraphicsInfo();
