// Key, character, button, wheel and pointer messages into the message-side input state.
#include "runtime/Files/IO/InputBackend.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Files/Shell/WindowHooks.h"

namespace {

constexpr int32_t kPointerDown = int32_t(0x80000003u);
constexpr uint32_t kBackspace = 8;

bool MappedKey(int32_t code, int32_t* key) {
  int32_t k = IO_GetKeyMap(code);
  if (!IO_IsKey(k)) return false;
  *key = k;
  return true;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void TerminateString() { g_InputMessage.keyboardString[g_KeyboardStringLength] = 0; }

}  // namespace

void Input_KeyDown(int32_t code, bool repeat) {
  int32_t k;
  if (!MappedKey(code, &k)) return;
  InputMessageState& m = g_InputMessage;
  m.previousCurrentKey = m.currentKey;
  m.currentKey = m.lastKey = k;
  if (!m.keyHeld[k] && !repeat) m.keyPressed[k] = 1;
  m.keyHeld[k] = 1;
}

void Input_KeyUp(int32_t code) {
  int32_t k;
  if (!MappedKey(code, &k)) return;
  InputMessageState& m = g_InputMessage;
  if (k == m.currentKey) {
    int32_t previous = m.previousCurrentKey;
    m.currentKey = IO_IsKey(previous) && m.keyHeld[previous] && previous != k ? previous : 0;
  }
  m.keyHeld[k] = 0;
  m.keyReleased[k] = 1;
}

// Typing past the capacity drops the further characters (backspace still works), so the text
// typed so far stays readable. Backspace removes a whole surrogate pair, never half of one.
void Input_Character(uint32_t codeUnit) {
  g_InputMessage.lastChar = int32_t(codeUnit);
  uint32_t* text = g_InputMessage.keyboardString;
  int32_t& length = g_KeyboardStringLength;
  if (codeUnit == kBackspace) {
    if (length > 0) {
      --length;
      if (length > 0 && IsLowSurrogate(text[length]) && IsHighSurrogate(text[length - 1]))
        --length;
    }
  } else if (codeUnit >= 32 && length < IO_STRING_MAX_LENGTH) {
    text[length++] = codeUnit;
  }
  TerminateString();
}

void Input_MouseButtonDown(int32_t button, int32_t x, int32_t y) {
  if (!IO_IsButton(button)) return;
  InputMessageState& m = g_InputMessage;
  m.lastButton = m.currentButton = button;
  if (!m.buttonHeld[button - 1]) m.buttonPressed[button - 1] = 1;
  m.buttonHeld[button - 1] = 1;
  if (button == 1) g_GameWindow.touch[0] = TouchPointer{kPointerDown, x, y, 0};
}

// The pressed flag stays, as a key's does: a click inside one frame (a tap, a synthetic click)
// reads as pressed and released in the next frame, so a button that answers the press takes it.
void Input_MouseButtonUp(int32_t button, int32_t x, int32_t y) {
  if (!IO_IsButton(button)) return;
  InputMessageState& m = g_InputMessage;
  m.currentButton = 0;
  m.buttonHeld[button - 1] = 0;
  m.buttonReleased[button - 1] = 1;
  if (button == 1) g_GameWindow.touch[0] = TouchPointer{0, x, y, 0};
}

bool Input_MouseWheel(bool up) {
  if (up) {
    g_InputMessage.wheelUp = 1;
  } else {
    g_InputMessage.wheelDown = 1;
  }
  return true;
}

void Input_TouchDevice(int32_t device, int32_t x, int32_t y, bool pressed) {
  if (!IO_IsDevice(device)) return;
  g_InputFrame.deviceX[device] = x;
  g_InputFrame.deviceY[device] = y;
  g_InputMessage.contact[device] = pressed ? 1 : 0;
}

void InputBackend_Install() {
  g_WindowHooks.keyDown = [](int key, int, bool previous) { Input_KeyDown(key, previous); };
  g_WindowHooks.keyUp = [](int key, int) { Input_KeyUp(key); };
  g_WindowHooks.character = Input_Character;
  g_WindowHooks.mouseButtonDown = Input_MouseButtonDown;
  g_WindowHooks.mouseButtonUp = Input_MouseButtonUp;
  g_WindowHooks.mouseWheel = [](bool up, int, int, int) { return Input_MouseWheel(up); };
  g_WindowHooks.touchDevice = Input_TouchDevice;
  g_WindowHooks.clearKeys = IO_ClearKeys;
  g_WindowHooks.clearMouseDevice = IO_ClearMouseDevice;
}
