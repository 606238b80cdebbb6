// The controller and joystick devices over SDL2. Opened devices are kept by instance id; the
// legacy joystick query opens its joysticks by index and keeps them open until the stop.
#include "host/input/HostGamepads.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace host {

namespace {

// Every stored entry has a joystick handle, but when controller is set that handle belongs to the
// controller. Such an entry is closed through the controller alone, and only a raw entry closes
// its joystick directly.
struct OpenDevice {
  int32_t id;
  SDL_GameController* controller;  // null: a raw joystick
  SDL_Joystick* joystick;
  bool rumbling;
};

constexpr uint32_t kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;
constexpr uint32_t kRumbleMs = 250;  // renewed by every poll while the motors run

bool g_Running = false;
std::vector<OpenDevice> g_Open;
std::vector<SDL_Joystick*> g_PositionJoysticks;

// Points into g_Open, so the result holds only until the next push_back or erase. Null means the
// id is not open.
OpenDevice* Find(int32_t id) {
  for (OpenDevice& d : g_Open) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

// Dividing by 32768 makes the lowest reading exactly -1.0, while the highest, 32767, gives about
// 0.99997 and so stays just under 1.
float Axis(Sint16 value) { return float(value) / 32768.0f; }

// Triggers rest at 0 and top out at 32767, so this divisor reaches exactly 1.0 at full pull.
// Negative readings become 0.
float Trigger(Sint16 value) { return value <= 0 ? 0.0f : float(value) / 32767.0f; }

// The product text of a controller family, or null for a type that names no family.
const char* FamilyDescription(SDL_GameControllerType type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
      return "Xbox 360 Controller";
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return "Xbox One Controller";
    case SDL_CONTROLLER_TYPE_PS3:
      return "PlayStation 3 Controller";
    case SDL_CONTROLLER_TYPE_PS4:
      return "PlayStation 4 Controller";
    case SDL_CONTROLLER_TYPE_PS5:
      return "PlayStation 5 Controller";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
      return "Nintendo Switch Pro Controller";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return "Nintendo Switch Joy-Con";
    default:
      return nullptr;
  }
}

}  // namespace

bool GamepadsStart() {
  if (g_Running) return true;
  // Controllers keep reporting while the window lacks focus, as standard pads do.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // A failed start leaves g_Running false, so a later call tries again. SDL counts subsystem
  // starts, and the guard above keeps this to one start for the one quit in GamepadsStop.
  g_Running = SDL_InitSubSystem(kSubsystems) == 0;
  return g_Running;
}

void GamepadsStop() {
  if (!g_Running) return;
  // All handles are closed before the subsystems quit, because SDL's handles do not outlive them.
  // Clearing both lists keeps a later start from finding stale ones.
  for (OpenDevice& d : g_Open) {
    if (d.controller) {
      SDL_GameControllerClose(d.controller);
    } else {
      SDL_JoystickClose(d.joystick);
    }
  }
  g_Open.clear();
  for (SDL_Joystick* j : g_PositionJoysticks) SDL_JoystickClose(j);
  g_PositionJoysticks.clear();
  SDL_QuitSubSystem(kSubsystems);
  g_Running = false;
}

bool GamepadsRunning() { return g_Running; }

void GamepadsUpdate() {
  // The controller update also refreshes plain joysticks, so this one call serves both kinds of
  // reading.
  if (g_Running) SDL_GameControllerUpdate();
}

void ForEachBuiltinMapping(void (*take)(const char* line, void* user), void* user) {
  if (!g_Running) return;
  const int count = SDL_GameControllerNumMappings();
  for (int i = 0; i < count; ++i) {
    char* line = SDL_GameControllerMappingForIndex(i);
    if (line == nullptr) continue;
    // The text is freed as soon as the callback returns, so `take` has to copy what it wants to
    // keep.
    take(line, user);
    SDL_free(line);
  }
}

bool AddPadMapping(const char* line) {
  // SDL answers 1 for a new mapping and 0 for one that replaces an existing entry; both count as
  // success.
  return g_Running && line != nullptr && SDL_GameControllerAddMapping(line) >= 0;
}

int32_t ListPadDevices(PadDeviceInfo* out, int32_t capacity) {
  if (!g_Running) return 0;
  const int count = SDL_NumJoysticks();
  int32_t written = 0;
  for (int i = 0; i < count && written < capacity; ++i) {
    PadDeviceInfo& info = out[written];
    info.id = SDL_JoystickGetDeviceInstanceID(i);
    // A device can vanish between the count and this query, which then gives -1. `written` stays
    // put, so the next device reuses the slot: with indexes 0, 1 and 2 and the middle one gone,
    // out[0] and out[1] hold devices 0 and 2.
    if (info.id < 0) continue;
    info.controller = SDL_IsGameController(i) == SDL_TRUE;
    const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
    std::memcpy(info.guid, guid.data, sizeof info.guid);
    const char* name =
        info.controller ? SDL_GameControllerNameForIndex(i) : SDL_JoystickNameForIndex(i);
    SDL_strlcpy(info.name, name ? name : "", sizeof info.name);
    const char* family = info.controller ? FamilyDescription(SDL_GameControllerTypeForIndex(i)) : nullptr;
    SDL_strlcpy(info.description, family ? family : info.name, sizeof info.description);
    ++written;
  }
  return written;
}

// An id that is already open is not opened again: the call only reports its counts, and
// asController has no effect then. One ClosePad therefore undoes any number of OpenPad calls.
bool OpenPad(int32_t id, bool asController, PadCounts* counts) {
  OpenDevice* device = Find(id);
  if (device == nullptr) {
    // SDL opens by device index, and indexes shift as devices come and go, so the index is looked
    // up from the id at the moment of opening.
    int index = -1;
    for (int i = 0, n = SDL_NumJoysticks(); i < n && index < 0; ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
    }
    if (index < 0) return false;
    OpenDevice d{id, nullptr, nullptr, false};
    if (asController) {
      d.controller = SDL_GameControllerOpen(index);
      d.joystick = d.controller ? SDL_GameControllerGetJoystick(d.controller) : nullptr;
    } else {
      d.joystick = SDL_JoystickOpen(index);
    }
    // Covers both ways of opening, since a controller that failed to open leaves the joystick null
    // too.
    if (d.joystick == nullptr) return false;
    g_Open.push_back(d);
    // Taken after the push_back, which may move the elements.
    device = &g_Open.back();
  }
  if (counts) {
    counts->buttons = SDL_JoystickNumButtons(device->joystick);
    counts->axes = SDL_JoystickNumAxes(device->joystick);
    counts->hats = SDL_JoystickNumHats(device->joystick);
  }
  return true;
}

// An id occurs at most once, because OpenPad adds only what Find misses, so the search ends at the
// first match. Returning right after the erase also avoids using the invalidated iterator. An
// unknown id does nothing.
void ClosePad(int32_t id) {
  for (auto it = g_Open.begin(); it != g_Open.end(); ++it) {
    if (it->id != id) continue;
    if (it->controller) {
      SDL_GameControllerClose(it->controller);
    } else {
      SDL_JoystickClose(it->joystick);
    }
    g_Open.erase(it);
    return;
  }
}

bool ReadControllerPad(int32_t id, float buttons[16], float axes[4]) {
  OpenDevice* d = Find(id);
  if (d == nullptr || d->controller == nullptr || !SDL_GameControllerGetAttached(d->controller))
    return false;
  SDL_GameController* c = d->controller;
  // The index here is the button number handed to the caller, so the order must not change.
  // Entries 10 and 11 only hold the places of the triggers, which SDL reports as axes; the loop
  // writes 0 there and the lines after it fill in the analogue values.
  static const SDL_GameControllerButton kOrder[16] = {
      SDL_CONTROLLER_BUTTON_DPAD_UP,       SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_DPAD_LEFT,     SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_START,         SDL_CONTROLLER_BUTTON_BACK,
      SDL_CONTROLLER_BUTTON_LEFTSTICK,     SDL_CONTROLLER_BUTTON_RIGHTSTICK,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER,  SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
      SDL_CONTROLLER_BUTTON_INVALID,       SDL_CONTROLLER_BUTTON_INVALID,
      SDL_CONTROLLER_BUTTON_A,             SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_X,             SDL_CONTROLLER_BUTTON_Y};
  for (int i = 0; i < 16; ++i) {
    buttons[i] = kOrder[i] != SDL_CONTROLLER_BUTTON_INVALID && SDL_GameControllerGetButton(c, kOrder[i])
                     ? 1.0f
                     : 0.0f;
  }
  buttons[10] = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  buttons[11] = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  // SDL's sticks read down-positive; the standard order reads up-positive.
  axes[0] = Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  // Fully up reads -32768 and becomes 1.0; fully down reads 32767 and becomes about -0.99997.
  axes[1] = -Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  axes[2] = Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
  axes[3] = -Axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  return true;
}

// Also works for a device opened as a controller, since its entry carries the joystick handle too.
// The caller sizes the arrays, normally from the counts OpenPad gave; SDL reads an index the
// device lacks as 0.
bool ReadJoystickPad(int32_t id, float* buttons, int32_t buttonCount, float* axes,
                     int32_t axisCount, int32_t* hats, int32_t hatCount) {
  OpenDevice* d = Find(id);
  if (d == nullptr || !SDL_JoystickGetAttached(d->joystick)) return false;
  for (int32_t i = 0; i < buttonCount; ++i)
    buttons[i] = SDL_JoystickGetButton(d->joystick, i) ? 1.0f : 0.0f;
  for (int32_t i = 0; i < axisCount; ++i) axes[i] = Axis(SDL_JoystickGetAxis(d->joystick, i));
  // SDL's hat bits are the masks 1 up, 2 right, 4 down, 8 left.
  for (int32_t i = 0; i < hatCount; ++i) hats[i] = SDL_JoystickGetHat(d->joystick, i);
  return true;
}

void RumblePad(int32_t id, float left, float right) {
  OpenDevice* d = Find(id);
  if (d == nullptr || d->controller == nullptr) return;
  const bool on = left > 0.0f || right > 0.0f;
  // A stop is sent only once after a run; repeated zero requests end here. Nonzero requests always
  // go through, because each one restarts the 250 ms that SDL keeps the motors on.
  if (!on && !d->rumbling) return;
  d->rumbling = on;
  // The strengths must lie in 0..1 to fit 16 bits: 0.5 becomes 32767 and 1.0 becomes 65535.
  SDL_GameControllerRumble(d->controller, Uint16(left * 65535.0f), Uint16(right * 65535.0f),
                           on ? kRumbleMs : 0);
}

bool ReadJoystickPosition(int32_t index, uint32_t* x, uint32_t* y, uint32_t* buttons) {
  if (!g_Running || index < 0 || index >= SDL_NumJoysticks()) return false;
  // A joystick that is already open, from here or from OpenPad, is found by its instance id and
  // borrowed. Only one opened here joins g_PositionJoysticks, so repeated queries do not pile up
  // handles.
  SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  if (j == nullptr) {
    j = SDL_JoystickOpen(index);
    if (j == nullptr) return false;
    g_PositionJoysticks.push_back(j);
  }
  *x = uint32_t(int32_t(SDL_JoystickGetAxis(j, 0)) + 32768);
  *y = uint32_t(int32_t(SDL_JoystickGetAxis(j, 1)) + 32768);
  uint32_t mask = 0;
  // The count from SDL starts at 0, so pressed buttons 0 and 3 give mask 9. The limit of 32 keeps
  // the shift within the mask's width.
  for (int b = 0, n = SDL_JoystickNumButtons(j); b < n && b < 32; ++b) {
    if (SDL_JoystickGetButton(j, b)) mask |= 1u << b;
  }
  *buttons = mask;
  return true;
}

}  // namespace host
