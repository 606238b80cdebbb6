// The slot table: slots 0..3 the standard controllers, 4..11 the joystick pool's pads; the
// translation of the standard input codes per slot; the discovery events on restart; and the
// loading of the mapping list at registration.
#include <cstring>
#include <vector>

#include "host/HostEnv.h"
#include "host/input/HostGamepads.h"
#include "runtime/Files/IO/Gamepad.h"
#include "runtime/Files/IO/InputControllers.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Never destroyed: a run that ends at once on an uncaught error (std::exit, no shutdown steps)
// would otherwise drop the table before the process ends and leave its pads unreachable. The
// shutdown step frees the pads.
std::vector<CGamepad*>& g_Slots = *new std::vector<CGamepad*>();
int32_t g_SlotCount = 0;

// Standard button and axis indices of codes 0x8001..0x8014 on a standard-controller slot.
constexpr int32_t kStandardIndex[20] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4,
                                        6,  7,  0,  1,  2, 3, 0, 1,  2, 3};
constexpr int32_t kFirstStandard = 0x8001;
constexpr int32_t kFirstStandardAxis = 0x8011;
constexpr int32_t kLastStandard = 0x8014;

bool IsStandardSlot(int32_t slot) { return slot >= 0 && slot < GAMEPAD_STANDARD_SLOTS; }

void SetCount(int32_t count) {
  if (g_DebugConsole) g_DebugConsole->Output("Attempting to set gamepadcount to %d\n", count);
  if (count == g_SlotCount) return;
  g_Slots.resize(size_t(count), nullptr);
  g_SlotCount = count;
}

}  // namespace

void Gamepad_Init(int32_t joystickSlots) {
  SetCount(joystickSlots + GAMEPAD_STANDARD_SLOTS);
  for (int32_t s = 0; s < GAMEPAD_STANDARD_SLOTS && s < g_SlotCount; ++s) {
    if (g_Slots[size_t(s)] == nullptr) Gamepad_SetSlot(s, new CGamepad(16, 4, 0));
  }
  if (!g_WindowSettings.noDirectInput) DInput_PlacePads();
  XInput_CheckConnections();
}

void Gamepad_SetSlot(int32_t slot, CGamepad* pad) {
  if (slot < 0 || slot >= g_SlotCount) return;
  g_Slots[size_t(slot)] = pad;
  if (pad != nullptr) pad->slot = slot;
}

void Gamepad_Update() {
  host::GamepadsUpdate();
  if (!g_WindowSettings.noDirectInput) DInput_Poll();
  XInput_Poll();
}

void Gamepad_Shutdown() {
  for (CGamepad*& pad : g_Slots) {
    delete pad;
    pad = nullptr;
  }
  g_Slots.clear();
  g_SlotCount = 0;
  if (!g_WindowSettings.noDirectInput) DInput_Shutdown();
  XInput_Unload();
  GamepadMapping_FreeAll();
}

bool Gamepad_IsSupported() { return XInput_IsLoaded(); }

void Gamepad_PostDiscovered() {
  for (CGamepad* pad : g_Slots) {
    if (pad != nullptr && pad->connected) {
      pad->connected = false;  // SetConnected posts only on a change
      pad->SetConnected(true);
    }
  }
}

int32_t Gamepad_Count() { return g_SlotCount; }

CGamepad* Gamepad_Slot(int32_t slot) {
  return slot >= 0 && slot < g_SlotCount ? g_Slots[size_t(slot)] : nullptr;
}

int32_t Gamepad_TranslateButton(int32_t slot, int32_t code) {
  if (code < 0x8000) return code;
  const bool standardButton = code >= kFirstStandard && code < kFirstStandardAxis;
  if (!IsStandardSlot(slot)) return standardButton ? code - kFirstStandard : code;
  return standardButton ? kStandardIndex[code - kFirstStandard] : 0;
}

int32_t Gamepad_TranslateAxis(int32_t slot, int32_t code) {
  if (code < 0x8000) return code;
  if (code < kFirstStandardAxis || code > kLastStandard) return IsStandardSlot(slot) ? 0 : code;
  const int32_t axis = code - kFirstStandardAxis;
  // A standard controller's sticks read up-positive: the standard y axes read down-positive.
  if (IsStandardSlot(slot)) return (axis == 1 || axis == 3) ? (axis | 0x8000) : axis;
  return axis;
}

// --- Mapping files ------------------------------------------------------------------------------

int32_t GamepadMapping_LoadFile(const char* name) {
  int32_t size = 0;
  uint8_t* block = LoadSave_ReadFile(name, &size);
  if (block == nullptr) block = LoadSave_ReadSaveFile(name, &size);
  if (block == nullptr) return 0;
  const char* text = reinterpret_cast<const char*>(block);
  const int32_t added = GamepadMapping_ParseList(text, size);
  XInput_AddMappings(text, size);
  KV_FREE(block);
  return added;
}

void GamepadMapping_LoadAll() {
  GamepadMapping_FreeAll();  // a second run in one process starts from the same list
  XInput_Load();             // the controller library holds the built-in list
  XInput_AddBuiltinMappings();
  GamepadMapping_LoadFile("gamecontrollerdb.txt");
  if (const char* line = host::GetEnv("SDL_GAMECONTROLLERCONFIG")) {
    if (CGamepadMapping* mapping = GamepadMapping_Parse(line)) {
      GamepadMapping_AddToList(mapping);
      XInput_AddMappings(line, int32_t(std::strlen(line)));
    } else if (g_DebugConsole) {
      g_DebugConsole->Output("Unable to parse mapping string - %s\n", line);
    }
  }
  InputControllers_Install();
}
