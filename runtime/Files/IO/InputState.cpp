/*
 * Holds both copies of the keyboard and mouse state and the routines that start, reset and end
 * them. Clearing mostly changes the frame and message copies together, because the next latch
 * would otherwise bring a cleared key or button back from the message state. Touch devices have
 * only contact words on the message side, so message button flags are cleared for device 0 alone.
 * IO_Init must run before the key map is used, since the map starts as zeros, not as the identity.
 */
#include "runtime/Files/IO/InputState.h"

#include <cstring>

#include "runtime/Files/IO/InputBackend.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/VirtualKeyTable.h"

InputFrameState g_InputFrame;
InputMessageState g_InputMessage;
int32_t g_KeyboardStringLength = 0;
int32_t g_KeyMap[IO_KEY_COUNT];
bool g_InputFirstPoll = true;
TouchPointer g_InputFramePointers[kTouchPointerCount];

namespace {

void ClearKeyArrays() {
  std::memset(g_InputFrame.keyHeld, 0, sizeof g_InputFrame.keyHeld);
  std::memset(g_InputFrame.keyPressed, 0, sizeof g_InputFrame.keyPressed);
  std::memset(g_InputFrame.keyReleased, 0, sizeof g_InputFrame.keyReleased);
  std::memset(g_InputMessage.keyHeld, 0, sizeof g_InputMessage.keyHeld);
  std::memset(g_InputMessage.keyPressed, 0, sizeof g_InputMessage.keyPressed);
  std::memset(g_InputMessage.keyReleased, 0, sizeof g_InputMessage.keyReleased);
}

void ClearKeysAndCharacters() {
  g_InputFrame.lastKey = g_InputFrame.currentKey = 0;
  g_InputMessage.lastKey = g_InputMessage.currentKey = 0;
  g_InputFrame.lastChar = g_InputMessage.lastChar = 0;
  g_InputFrame.spareAnyPressed = g_InputFrame.spareAnyReleased = g_InputFrame.spareAnyHeld = 0;
  ClearKeyArrays();
}

// The caller checks the index. Contact words stay, so a touch that is still down becomes held
// again at the next latch, without a new press.
void ClearFrameDevice(int32_t device) {
  g_InputFrame.lastButton[device] = g_InputFrame.currentButton[device] = 0;
  std::memset(g_InputFrame.buttonHeld[device], 0, IO_BUTTON_COUNT);
  std::memset(g_InputFrame.buttonPressed[device], 0, IO_BUTTON_COUNT);
  std::memset(g_InputFrame.buttonReleased[device], 0, IO_BUTTON_COUNT);
  g_InputFrame.wheelUp[device] = g_InputFrame.wheelDown[device] = 0;
}

void ClearMessageMouse() {
  g_InputMessage.lastButton = g_InputMessage.currentButton = 0;
  std::memset(g_InputMessage.buttonHeld, 0, sizeof g_InputMessage.buttonHeld);
  std::memset(g_InputMessage.buttonPressed, 0, sizeof g_InputMessage.buttonPressed);
  std::memset(g_InputMessage.buttonReleased, 0, sizeof g_InputMessage.buttonReleased);
  g_InputMessage.wheelUp = g_InputMessage.wheelDown = 0;
}

}  // namespace

void IO_Init() {
  std::memset(&g_InputFrame, 0, sizeof g_InputFrame);
  std::memset(&g_InputMessage, 0, sizeof g_InputMessage);
  std::memset(g_InputFramePointers, 0, sizeof g_InputFramePointers);
  g_KeyboardStringLength = 0;
  g_InputFirstPoll = true;
  IO_ResetKeyMap();
  if (g_InputHooks.openRecordFiles) g_InputHooks.openRecordFiles();
  VirtualKey_CreateTable();
  // Connected last, so the handlers find zeroed state and an identity key map.
  InputBackend_Install();
}

void IO_End() {
  if (g_InputHooks.shutdownGamepads) g_InputHooks.shutdownGamepads();
  if (g_InputHooks.closeRecordFiles) g_InputHooks.closeRecordFiles();
  VirtualKey_FreeTable();
}

void IO_CopyTouchPointers() {
  // The size is the destination's, so the window's table must hold at least kTouchPointerCount
  // entries.
  std::memcpy(g_InputFramePointers, g_GameWindow.touch, sizeof g_InputFramePointers);
}

void IO_Clear() {
  g_KeyboardStringLength = 0;
  // A zero first element is enough to empty the string, as readers stop there; the elements behind
  // it keep their old values.
  g_InputFrame.keyboardString[0] = g_InputMessage.keyboardString[0] = 0;
  ClearKeysAndCharacters();
  ClearFrameDevice(0);
  ClearMessageMouse();
}

void IO_ClearKeys() { ClearKeysAndCharacters(); }

void IO_ClearKey(int32_t key) {
  if (!IO_IsKey(key)) return;
  // Only this key's flags go; lastKey and currentKey keep the code even when it is this key.
  g_InputFrame.keyHeld[key] = g_InputFrame.keyPressed[key] = g_InputFrame.keyReleased[key] = 0;
  g_InputMessage.keyHeld[key] = g_InputMessage.keyPressed[key] = g_InputMessage.keyReleased[key] =
      0;
}

void IO_ClearMouseDevice(int32_t device) {
  if (!IO_IsDevice(device)) return;
  ClearFrameDevice(device);
  // The message buttons and wheel belong to device 0, so clearing a touch device must not drop the
  // system mouse's pending presses.
  if (device == 0) ClearMessageMouse();
}

void IO_ClearMouseButton(int32_t button, int32_t device) {
  if (!IO_IsButton(button) || !IO_IsDevice(device)) return;
  // Buttons count from 1 but the arrays from 0: button 2 is index 1.
  const int32_t b = button - 1;
  g_InputFrame.buttonHeld[device][b] = g_InputFrame.buttonPressed[device][b] =
      g_InputFrame.buttonReleased[device][b] = 0;
  if (device == 0)
    g_InputMessage.buttonHeld[b] = g_InputMessage.buttonPressed[b] =
        g_InputMessage.buttonReleased[b] = 0;
}

int32_t IO_GetKeyMap(int32_t key) { return IO_IsKey(key) ? g_KeyMap[key] : key; }

void IO_SetKeyMap(int32_t key, int32_t value) {
  if (IO_IsKey(key)) g_KeyMap[key] = value;
}

void IO_ResetKeyMap() {
  for (int32_t k = 0; k < IO_KEY_COUNT; ++k) g_KeyMap[k] = k;
}
