// Held keys are counted per virtual key, so the generic Shift stays down until both Shift keys are
// up. Each held scancode remembers the codes it counted, so its release takes back exactly those
// even if the keyboard layout changed meanwhile.
#include "host/window/HostKeyState.h"

#include <SDL.h>

#include <cstdint>

#include "host/window/HostWindow.h"
#include "host/window/WindowInternal.h"
#include "host/window/WindowMessages.h"

namespace host {

namespace {

constexpr int kKeyCount = 256;

struct HeldScancode {
  uint8_t code;  // 0: not held
  uint8_t side;  // the side-specific code, 0 when the key has none
};

uint8_t g_HeldCount[kKeyCount];
HeldScancode g_Held[SDL_NUM_SCANCODES];

int SideCode(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
      return 160;
    case SDL_SCANCODE_RSHIFT:
      return 161;
    case SDL_SCANCODE_LCTRL:
      return 162;
    case SDL_SCANCODE_RCTRL:
      return 163;
    case SDL_SCANCODE_LALT:
      return 164;
    case SDL_SCANCODE_RALT:
      return 165;
    default:
      return 0;
  }
}

bool MouseButtonDown(int virtualKey) {
  uint64_t buttons = MouseButtonState();
  switch (virtualKey) {
    case 1:
      return buttons & MK_LBUTTON;
    case 2:
      return buttons & MK_RBUTTON;
    case 4:
      return buttons & MK_MBUTTON;
    case 5:
      return buttons & MK_XBUTTON1;
    case 6:
      return buttons & MK_XBUTTON2;
    default:
      return false;
  }
}

}  // namespace

void NoteKeyEvent(int scancode, int virtualKey, bool down) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  HeldScancode& held = g_Held[scancode];
  if (down) {
    if (held.code != 0 || virtualKey <= 0 || virtualKey >= kKeyCount) return;  // a repeat
    held.code = static_cast<uint8_t>(virtualKey);
    held.side = static_cast<uint8_t>(SideCode(scancode));
    ++g_HeldCount[held.code];
    if (held.side) ++g_HeldCount[held.side];
  } else if (held.code != 0) {
    --g_HeldCount[held.code];
    if (held.side) --g_HeldCount[held.side];
    held = HeldScancode{};
  }
}

void ResetKeyState() {
  for (uint8_t& count : g_HeldCount) count = 0;
  for (HeldScancode& held : g_Held) held = HeldScancode{};
}

bool KeyIsDown(int virtualKey) {
  if (virtualKey < 0 || virtualKey >= kKeyCount) return false;
  if (virtualKey < 8) return MouseButtonDown(virtualKey);
  return g_HeldCount[virtualKey] != 0;
}

bool NumLockIsOn() { return (SDL_GetModState() & KMOD_NUM) != 0; }

void SetNumLock(bool on) {
  SDL_Keymod mod = SDL_GetModState();
  SDL_SetModState(static_cast<SDL_Keymod>(on ? (mod | KMOD_NUM) : (mod & ~KMOD_NUM)));
}

bool WindowHasKeyboardFocus(const Window* window) {
  if (!IsWindow(window)) return false;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  return focus != nullptr && focus == SdlWindowOf(window);
}

}  // namespace host
