// Virtual-key codes that key messages carry, and the translation of the system's key positions.
#pragma once
#include <cstdint>

namespace host {

constexpr int VK_BACK = 8;
constexpr int VK_TAB = 9;
constexpr int VK_RETURN = 13;
constexpr int VK_SHIFT = 16;
constexpr int VK_CONTROL = 17;
constexpr int VK_MENU = 18;
constexpr int VK_ESCAPE = 27;
constexpr int VK_F4 = 115;
constexpr int VK_F10 = 121;
constexpr int VK_LCONTROL = 162;
constexpr int VK_RCONTROL = 163;
constexpr int VK_LMENU = 164;
constexpr int VK_RMENU = 165;

struct VirtualKey {
  int code;       // 0 when the key has no virtual-key code
  bool extended;  // the right-hand Control and Alt, the cursor block, keypad Enter and divide
};

// The virtual key of a key: letters and digits follow the keyboard layout (the key code),
// every other key its position (the scan code).
VirtualKey VirtualKeyFromKey(int scancode, int keycode);

}  // namespace host
