// The joystick layer: joysticks that SDL does not map as controllers, each with a pad from a
// pool of 8 (slots 4..11), read raw every frame and rearranged by the pad's mapping when its
// GUID has one. Records are kept newest first; a joystick beyond the pool keeps a record
// without a pad, which the poll skips.
#include <cstdio>
#include <iterator>
#include <vector>

#include "host/input/HostGamepads.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/IO/InputControllers.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kMaxDevices = 64;
constexpr int32_t kPoolButtons = 128;
constexpr int32_t kPoolAxes = 40;

struct JoystickRecord {
  host::PadDeviceInfo device;
  host::PadCounts counts;
  CGamepad* pad = nullptr;
};

std::vector<JoystickRecord> g_Records;  // newest first
CGamepad* g_Pool[GAMEPAD_JOYSTICK_SLOTS] = {};
std::vector<CGamepad*> g_FreePads;  // a stack: the back is popped
bool g_Available = false;
// Reused each frame for the raw readings.
std::vector<float> g_Buttons, g_Axes;
std::vector<int32_t> g_Hats;

void AssignPad(JoystickRecord* record) {
  if (record->pad != nullptr || g_FreePads.empty()) return;
  record->pad = g_FreePads.back();
  g_FreePads.pop_back();
  record->pad->SetGUID(record->device.guid);
  record->pad->SetDescription(record->pad->mapping ? record->pad->mapping->name
                                                   : record->device.name);
}

void ReleasePad(JoystickRecord* record) {
  if (record->pad == nullptr) return;
  record->pad->SetConnected(false);
  record->pad->description[0] = 0;
  g_FreePads.push_back(record->pad);
  record->pad = nullptr;
}

// The attached joysticks that SDL does not map, opened; answers how many.
int32_t Enumerate(std::vector<JoystickRecord>* known, std::vector<JoystickRecord>* out) {
  host::PadDeviceInfo devices[kMaxDevices];
  const int32_t count = host::ListPadDevices(devices, kMaxDevices);
  for (int32_t i = count - 1; i >= 0; --i) {  // newest first
    if (devices[i].controller) continue;
    bool kept = false;
    for (auto it = known->begin(); it != known->end() && !kept; ++it) {
      if (it->device.id != devices[i].id) continue;
      out->push_back(*it);
      known->erase(it);
      kept = true;
    }
    if (kept) continue;
    JoystickRecord record;
    record.device = devices[i];
    if (host::OpenPad(devices[i].id, false, &record.counts)) out->push_back(record);
  }
  return int32_t(out->size());
}

}  // namespace

void DInput_CreatePads() {
  if (g_Pool[0] != nullptr || g_WindowSettings.noDirectInput) return;
  for (int32_t i = 0; i < GAMEPAD_JOYSTICK_SLOTS; ++i)
    g_Pool[i] = new CGamepad(kPoolButtons, kPoolAxes, 0);
  g_FreePads.assign(std::rbegin(g_Pool), std::rend(g_Pool));  // pad 0 is popped first
}

int32_t DInput_Init() {
  if (g_WindowSettings.noDirectInput) {
    Gamepad_Init(0);
    return -1;
  }
  g_Available = XInput_IsLoaded();
  std::vector<JoystickRecord> none;
  g_Records.clear();
  if (g_Available) Enumerate(&none, &g_Records);
  Gamepad_Init(GAMEPAD_JOYSTICK_SLOTS);
  return g_Available ? int32_t(g_Records.size()) : -1;
}

void DInput_PlacePads() {
  if (g_Pool[0] == nullptr) DInput_CreatePads();
  for (int32_t i = 0; i < GAMEPAD_JOYSTICK_SLOTS; ++i)
    Gamepad_SetSlot(GAMEPAD_STANDARD_SLOTS + i, g_Pool[i]);
  for (JoystickRecord& record : g_Records) AssignPad(&record);
}

void DInput_Poll() {
  for (JoystickRecord& record : g_Records) {
    CGamepad* pad = record.pad;
    if (pad == nullptr) continue;
    const host::PadCounts& c = record.counts;
    g_Buttons.resize(size_t(c.buttons));
    g_Axes.resize(size_t(c.axes));
    g_Hats.resize(size_t(c.hats));
    if (host::ReadJoystickPad(record.device.id, g_Buttons.data(), c.buttons, g_Axes.data(),
                              c.axes, g_Hats.data(), c.hats)) {
      pad->ApplyRawReading(g_Buttons.data(), c.buttons, g_Axes.data(), c.axes, g_Hats.data(),
                           c.hats);
      pad->SetConnected(true);
    } else if (pad->connected) {
      pad->SetConnected(false);
      if (g_DebugConsole)
        g_DebugConsole->Output("Lost device -> %s - %08x\n", record.device.name, 0u);
    }
  }
}

void DInput_Rescan() {
  if (!g_Available) return;
  std::vector<JoystickRecord> found;
  Enumerate(&g_Records, &found);
  for (JoystickRecord& gone : g_Records) {  // what was not found again
    ReleasePad(&gone);
    host::ClosePad(gone.device.id);
  }
  g_Records = std::move(found);
  for (JoystickRecord& record : g_Records) AssignPad(&record);
}

void DInput_Shutdown() {
  // The pads belong to the slots, which the gamepad shutdown has deleted.
  for (JoystickRecord& record : g_Records) host::ClosePad(record.device.id);
  g_Records.clear();
  g_FreePads.clear();
  for (CGamepad*& pad : g_Pool) pad = nullptr;
  g_Available = false;
}
