// Game controllers and joysticks over SDL2's game-controller and joystick API. A device that SDL
// maps as a game controller is read in the standard controller order (buttons 0 d-pad up,
// 1 down, 2 left, 3 right, 4 start, 5 back, 6 left stick, 7 right stick, 8 left shoulder, 9 right
// shoulder, 10 left trigger (analogue), 11 right trigger, 12 A, 13 B, 14 X, 15 Y; axes left x,
// left y, right x, right y with y up-positive); any other joystick is read raw. Devices are
// named by SDL's instance id, stable while attached. Main thread only.
#pragma once
#include <cstdint>

namespace host {

constexpr int32_t kPadNameMax = 128;

struct PadDeviceInfo {
  int32_t id = -1;          // the instance id
  bool controller = false;  // SDL maps it as a game controller
  uint8_t guid[16] = {};
  char name[kPadNameMax] = {};
  // What the game is told the pad is: for a controller of a known family the family's product
  // text by SDL's controller type ("Xbox 360 Controller", "PlayStation 4 Controller",
  // "Nintendo Switch Pro Controller"), since SDL's own names often lack the family's word;
  // otherwise the name.
  char description[kPadNameMax] = {};
};

struct PadCounts {
  int32_t buttons = 0;
  int32_t axes = 0;
  int32_t hats = 0;
};

// Starts the controller and joystick subsystems, with events also while the window lacks
// focus; true when the controller subsystem runs. Stopping closes every opened device.
bool GamepadsStart();
void GamepadsStop();
bool GamepadsRunning();
// Reads the devices' state now (and queues their added/removed events).
void GamepadsUpdate();

// SDL's own mapping database, one line each (with its "platform:" field), to `take`.
void ForEachBuiltinMapping(void (*take)(const char* line, void* user), void* user);
// Adds one mapping line to SDL's database; false when SDL refuses it.
bool AddPadMapping(const char* line);

// The attached devices, in SDL's order; answers how many were written.
int32_t ListPadDevices(PadDeviceInfo* out, int32_t capacity);
// Opens the device (as a controller or as a raw joystick); false when it cannot be opened.
bool OpenPad(int32_t id, bool asController, PadCounts* counts);
void ClosePad(int32_t id);
// A controller's reading in the standard order; false when it is no longer attached.
bool ReadControllerPad(int32_t id, float buttons[16], float axes[4]);
// A raw joystick's reading: buttons 0/1, axes /32768, hats as masks 1 up, 2 right, 4 down,
// 8 left; false when it is no longer attached.
bool ReadJoystickPad(int32_t id, float* buttons, int32_t buttonCount, float* axes,
                     int32_t axisCount, int32_t* hats, int32_t hatCount);
// Motors 0..1; a device without motors ignores it.
void RumblePad(int32_t id, float left, float right);

// Joystick `index` (in SDL's order) as the multimedia joystick query reports it: axes 0..65535,
// bit b-1 of the mask is button b; false when there is no such joystick.
bool ReadJoystickPosition(int32_t index, uint32_t* x, uint32_t* y, uint32_t* buttons);

}  // namespace host
