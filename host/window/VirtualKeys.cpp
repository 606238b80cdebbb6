/*
 * Translates an SDL key, given as both its position (scancode) and its layout-dependent meaning
 * (keycode), into a Windows-style virtual key. Letters and digits follow the layout where it
 * yields them; everything else goes by position, through contiguous ranges first and then the
 * table.
 */
#include "host/window/VirtualKeys.h"

#include <SDL.h>

namespace host {

namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  int code;
  // Separates keys that share a code: both Enter keys give VK_RETURN, but only the keypad's is
  // extended. The two Shift keys are alike in both fields.
  bool extended;
};

// Keys other than letters and digits, by position.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, false},
    {SDL_SCANCODE_TAB, VK_TAB, false},
    {SDL_SCANCODE_SPACE, 32, false},
    {SDL_SCANCODE_MINUS, 189, false},
    {SDL_SCANCODE_EQUALS, 187, false},
    {SDL_SCANCODE_LEFTBRACKET, 219, false},
    {SDL_SCANCODE_RIGHTBRACKET, 221, false},
    {SDL_SCANCODE_BACKSLASH, 220, false},
    {SDL_SCANCODE_NONUSHASH, 220, false},
    {SDL_SCANCODE_SEMICOLON, 186, false},
    {SDL_SCANCODE_APOSTROPHE, 222, false},
    {SDL_SCANCODE_GRAVE, 192, false},
    {SDL_SCANCODE_COMMA, 188, false},
    {SDL_SCANCODE_PERIOD, 190, false},
    {SDL_SCANCODE_SLASH, 191, false},
    {SDL_SCANCODE_CAPSLOCK, 20, false},
    {SDL_SCANCODE_PRINTSCREEN, 44, true},
    {SDL_SCANCODE_SCROLLLOCK, 145, false},
    {SDL_SCANCODE_PAUSE, 19, false},
    {SDL_SCANCODE_INSERT, 45, true},
    {SDL_SCANCODE_HOME, 36, true},
    {SDL_SCANCODE_PAGEUP, 33, true},
    {SDL_SCANCODE_DELETE, 46, true},
    {SDL_SCANCODE_END, 35, true},
    {SDL_SCANCODE_PAGEDOWN, 34, true},
    {SDL_SCANCODE_RIGHT, 39, true},
    {SDL_SCANCODE_LEFT, 37, true},
    {SDL_SCANCODE_DOWN, 40, true},
    {SDL_SCANCODE_UP, 38, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144, true},
    {SDL_SCANCODE_KP_DIVIDE, 111, true},
    {SDL_SCANCODE_KP_MULTIPLY, 106, false},
    {SDL_SCANCODE_KP_MINUS, 109, false},
    {SDL_SCANCODE_KP_PLUS, 107, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, true},
    {SDL_SCANCODE_KP_PERIOD, 110, false},
    {SDL_SCANCODE_NONUSBACKSLASH, 226, false},
    {SDL_SCANCODE_APPLICATION, 93, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, false},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, true},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, false},
    {SDL_SCANCODE_LALT, VK_MENU, false},
    {SDL_SCANCODE_RALT, VK_MENU, true},
    {SDL_SCANCODE_LGUI, 91, true},
    {SDL_SCANCODE_RGUI, 92, true},
};

}  // namespace

VirtualKey VirtualKeyFromKey(int scancode, int keycode) {
  // The layout wins: on a French keyboard the key in the US Q position sends 'a' and gives 65, the
  // code of 'A'.
  if (keycode >= 'a' && keycode <= 'z') return {keycode - 'a' + 'A', false};
  if (keycode >= '0' && keycode <= '9') return {keycode, false};
  // Reached when the layout gives no Latin letter or digit, as with Cyrillic. The US position then
  // decides, so such a key still has a usable code.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return {scancode - SDL_SCANCODE_A + 'A', false};
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return {scancode - SDL_SCANCODE_1 + '1', false};
  // SDL places 0 after 9, so it falls outside the range above.
  if (scancode == SDL_SCANCODE_0) return {'0', false};
  // F4 gives 112 + 3 = 115.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return {scancode - SDL_SCANCODE_F1 + 112, false};
  // SDL numbers F13 to F24 apart from F1 to F12, though the virtual keys run on: F12 is 123, F13
  // is 124.
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
    return {scancode - SDL_SCANCODE_F13 + 124, false};
  // Keypad 5 gives 97 + 4 = 101, whatever the state of Num Lock.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return {scancode - SDL_SCANCODE_KP_1 + 97, false};
  if (scancode == SDL_SCANCODE_KP_0) return {96, false};
  for (const ScancodeKey& key : kScancodeKeys) {
    if (key.scancode == scancode) return {key.code, key.extended};
  }
  // Code 0 marks a key without a translation.
  return {0, false};
}

}  // namespace host
