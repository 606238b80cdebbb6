// The standard controller layer: SDL game controllers in slots 0..3, read in the standard raw
// order each frame, with their vibration sent back; and the hooks that connect both layers.
#include <cstring>

#include "host/input/HostGamepads.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/IO/InputControllers.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/WindowHooks.h"

namespace {

// Devices listed beyond this many are not seen by a connection check.
constexpr uint64_t kStandardFeature = 4;  // header FeatureMask bit 2
constexpr int32_t kMaxDevices = 64;

bool g_Loaded = false;
// Holds the host id of the device in each slot. A negative value reads as free, so a slot is taken
// exactly when its entry is 0 or more.
int32_t g_DeviceOfSlot[GAMEPAD_STANDARD_SLOTS] = {-1, -1, -1, -1};

bool Enabled() { return g_Loaded && (FeatureMask & kStandardFeature) != 0; }

// The slot must hold a device when this is called, and the host closes it by id before the entry
// is cleared. The pad then loses its description and its connected flag, which makes XInput_Poll
// skip it.
void Disconnect(int32_t slot) {
  host::ClosePad(g_DeviceOfSlot[slot]);
  g_DeviceOfSlot[slot] = -1;
  if (CGamepad* pad = Gamepad_Slot(slot)) {
    pad->description[0] = 0;
    pad->SetConnected(false);
  }
}

bool Assigned(int32_t id) {
  for (int32_t d : g_DeviceOfSlot) {
    if (d == id) return true;
  }
  return false;
}

// Callback for the host's list of built-in mappings. A line that GamepadMapping_Parse gives no
// mapping for is passed over.
void AddMappingLine(const char* line, void*) {
  if (CGamepadMapping* mapping = GamepadMapping_Parse(line)) GamepadMapping_AddToList(mapping);
}

bool ReadJoystickPosition(int32_t joystick, JoystickPosition* out) {
  return host::ReadJoystickPosition(joystick, &out->x, &out->y, &out->buttons);
}

}  // namespace

void XInput_Load() { g_Loaded = host::GamepadsStart(); }

void XInput_Unload() {
  // Emptying the table lets a later load start with free slots, with no id left over from the
  // stopped host layer.
  for (int32_t& d : g_DeviceOfSlot) d = -1;
  host::GamepadsStop();
  g_Loaded = false;
}

bool XInput_IsLoaded() { return g_Loaded; }

void XInput_CheckConnections() {
  if (!Enabled()) return;
  host::PadDeviceInfo devices[kMaxDevices];
  const int32_t count = host::ListPadDevices(devices, kMaxDevices);
  // Slots whose device has gone are freed before new devices are placed, so a newcomer can take a
  // slot freed in the same call. With slots {7, 9, -1, -1} and controllers 9 and 12 listed, slot 0
  // is freed, 9 keeps slot 1 and 12 gets slot 0.
  for (int32_t slot = 0; slot < GAMEPAD_STANDARD_SLOTS; ++slot) {
    if (g_DeviceOfSlot[slot] < 0) continue;
    bool present = false;
    for (int32_t i = 0; i < count && !present; ++i)
      present = devices[i].controller && devices[i].id == g_DeviceOfSlot[slot];
    if (!present) Disconnect(slot);
  }
  for (int32_t i = 0; i < count; ++i) {
    const host::PadDeviceInfo& device = devices[i];
    if (!device.controller || Assigned(device.id)) continue;
    int32_t slot = 0;
    while (slot < GAMEPAD_STANDARD_SLOTS && g_DeviceOfSlot[slot] >= 0) ++slot;
    CGamepad* pad = Gamepad_Slot(slot);
    // A device that can't be opened leaves the slot free for the next one in the list, and is
    // tried again at the next check.
    if (pad == nullptr || !host::OpenPad(device.id, true, nullptr)) continue;
    g_DeviceOfSlot[slot] = device.id;
    pad->SetConnected(true);
    pad->SetDescription(device.description);
  }
}

void XInput_Rescan() { XInput_CheckConnections(); }

void XInput_Poll() {
  if (!Enabled()) return;
  float buttons[16];
  float axes[4];
  for (int32_t slot = 0; slot < GAMEPAD_STANDARD_SLOTS; ++slot) {
    CGamepad* pad = Gamepad_Slot(slot);
    if (pad == nullptr || g_DeviceOfSlot[slot] < 0 || !pad->connected) continue;
    // A failed read counts as an unplugged device, without waiting for the next connection check.
    // The slot's entry is -1 after Disconnect, so the rumble call below must be skipped.
    if (!host::ReadControllerPad(g_DeviceOfSlot[slot], buttons, axes)) {
      Disconnect(slot);
      continue;
    }
    pad->Update(buttons, axes);
    host::RumblePad(g_DeviceOfSlot[slot], pad->vibrationLeft, pad->vibrationRight);
  }
}

void XInput_AddBuiltinMappings() { host::ForEachBuiltinMapping(AddMappingLine, nullptr); }

void XInput_AddMappings(const char* text, int32_t length) {
  // SDL takes one line at a time; comments and blank lines it refuses are skipped here.
  const char* end = text + length;
  for (const char* line = text; line < end;) {
    const char* stop = line;
    while (stop < end && *stop != '\r' && *stop != '\n' && *stop != 0) ++stop;
    char buffer[1024];
    const size_t n = size_t(stop - line);
    // At most 1023 characters fit, which leaves one byte for the terminator.
    if (n > 0 && n < sizeof buffer && *line != '#') {  // a longer line is no mapping SDL takes
      std::memcpy(buffer, line, n);
      buffer[n] = 0;
      host::AddPadMapping(buffer);
    }
    // A zero byte ends the text even before `length`. The line before it has already been handled,
    // and without the break the loop would stand on that byte forever.
    if (stop < end && *stop == 0) break;
    line = stop;
    while (line < end && (*line == '\r' || *line == '\n')) ++line;
  }
}

void InputControllers_Install() {
  g_WindowHooks.createPads = DInput_CreatePads;
  g_WindowHooks.initControllers = [] { DInput_Init(); };
  g_WindowHooks.refreshJoysticks = Joystick_Detect;
  g_WindowHooks.xinputRescan = XInput_Rescan;
  g_WindowHooks.dinputRescan = DInput_Rescan;
  g_InputHooks.updateGamepads = Gamepad_Update;
  g_InputHooks.shutdownGamepads = Gamepad_Shutdown;
  g_RunFrameHooks.postGamepadsDiscovered = Gamepad_PostDiscovered;
  g_JoystickQuery.readPosition = ReadJoystickPosition;
}
