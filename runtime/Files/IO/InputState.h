// The keyboard and mouse state that scripts read, in two copies. The window procedure's input
// handlers (runtime/Files/IO/InputBackend.h) write the message state at any moment between frames;
// once per frame the input step latches it into the frame state, which stays constant while the
// frame's events and scripts run. Main thread only, no lock.
//
// Invariants:
// - Keys are virtual-key codes 0..255 (0 "no key" and 1 "any key" are pseudo-keys), mouse buttons
//   1..5, devices 0..9 (0 the system mouse, 1..9 further touch contacts). Every flag is a byte
//   holding 0 or 1. Readers answer 0 outside those ranges and writers ignore them.
// - The keyboard string holds at most 1,024 elements and is always terminated after its last
//   element; its length is shared by both copies.
// - Frame pressed and released flags are only set by the latch (and the virtual keys); the input
//   step clears them before each latch. Held flags come straight from the message state.
#pragma once
#include <cstdint>

#include "runtime/Files/Shell/GameWindow.h"

constexpr int32_t IO_KEY_COUNT = 256;
constexpr int32_t IO_DEVICE_COUNT = 10;
constexpr int32_t IO_BUTTON_COUNT = 5;
constexpr int32_t IO_STRING_ELEMENTS = 1025;  // 1,024 elements and the terminator
constexpr int32_t IO_STRING_MAX_LENGTH = IO_STRING_ELEMENTS - 1;

constexpr int32_t VK_NOKEY = 0;
constexpr int32_t VK_ANYKEY = 1;
constexpr int32_t MB_ANY = -1;
constexpr int32_t MB_NONE = 0;

constexpr int32_t VK_LSHIFT = 160;
constexpr int32_t VK_RSHIFT = 161;

inline bool IO_IsKey(int32_t key) { return static_cast<uint32_t>(key) < uint32_t(IO_KEY_COUNT); }
inline bool IO_IsDevice(int32_t device) {
  return static_cast<uint32_t>(device) < uint32_t(IO_DEVICE_COUNT);
}
inline bool IO_IsButton(int32_t button) { return button >= 1 && button <= IO_BUTTON_COUNT; }

// What scripts and events read; latched once per frame.
struct InputFrameState {
  int32_t lastChar;
  uint32_t keyboardString[IO_STRING_ELEMENTS];
  int32_t lastKey;
  int32_t currentKey;
  uint8_t keyHeld[IO_KEY_COUNT];
  uint8_t keyReleased[IO_KEY_COUNT];
  uint8_t keyPressed[IO_KEY_COUNT];
  int32_t lastButton[IO_DEVICE_COUNT];
  int32_t currentButton[IO_DEVICE_COUNT];
  uint8_t buttonHeld[IO_DEVICE_COUNT][IO_BUTTON_COUNT];  // [device][button - 1]
  uint8_t buttonReleased[IO_DEVICE_COUNT][IO_BUTTON_COUNT];
  uint8_t buttonPressed[IO_DEVICE_COUNT][IO_BUTTON_COUNT];
  uint8_t wheelUp[IO_DEVICE_COUNT];
  uint8_t wheelDown[IO_DEVICE_COUNT];
  int32_t cursorX, cursorY;  // the system cursor on the screen
  int32_t mouseX, mouseY;    // device 0 in window client coordinates
  int32_t deviceX[IO_DEVICE_COUNT];
  int32_t deviceY[IO_DEVICE_COUNT];
  // Set only by an input playback; cleared with the keys.
  uint8_t spareAnyPressed, spareAnyReleased, spareAnyHeld;
};

// What the window-procedure handlers write between frames. The mouse position of device 0 is the
// window's (g_GameWindow.mouseX, mouseY), stored by the procedure on every mouse move.
struct InputMessageState {
  int32_t lastChar;
  uint32_t keyboardString[IO_STRING_ELEMENTS];
  int32_t previousCurrentKey;
  int32_t lastKey;
  int32_t currentKey;
  uint8_t keyHeld[IO_KEY_COUNT];
  uint8_t keyReleased[IO_KEY_COUNT];
  uint8_t keyPressed[IO_KEY_COUNT];
  int32_t lastButton;  // device 0 only
  int32_t currentButton;
  uint8_t buttonHeld[IO_BUTTON_COUNT];
  uint8_t buttonReleased[IO_BUTTON_COUNT];
  uint8_t buttonPressed[IO_BUTTON_COUNT];
  uint8_t wheelUp, wheelDown;
  // Touch devices: bit 0 contact down, bit 1 second button; and the word at the previous latch.
  uint32_t contact[IO_DEVICE_COUNT];
  uint32_t previousContact[IO_DEVICE_COUNT];
};

extern InputFrameState g_InputFrame;
extern InputMessageState g_InputMessage;
extern int32_t g_KeyboardStringLength;  // elements in use, shared by both copies
extern int32_t g_KeyMap[IO_KEY_COUNT];  // applied to every key code from the window procedure
extern bool g_InputFirstPoll;           // the first latch seeds the message state
// The frame's copy of the window's touch-pointer table; only the virtual-key test reads it.
extern TouchPointer g_InputFramePointers[kTouchPointerCount];

// --- Life -------------------------------------------------------------------------------------

// Zeroes both copies and the frame pointer table, resets the key map, opens the record or
// playback file, allocates the virtual-key table and connects the window procedure's handlers.
void IO_Init();
// Shuts the gamepads down, closes the record or playback file, frees the virtual-key table.
void IO_End();
// Copies the window's live touch-pointer table into the frame's copy (the main loop, before each
// tick).
void IO_CopyTouchPointers();

// --- Clearing ----------------------------------------------------------------------------------

// Keyboard string, keys and characters, spare flags, all keys in both copies, and device 0's
// buttons and wheel in both copies; touch devices keep their state.
void IO_Clear();
// On activation changes: keys, characters and spare flags in both copies; string and mouse stay.
void IO_ClearKeys();
void IO_ClearKey(int32_t key);
void IO_ClearMouseDevice(int32_t device);
void IO_ClearMouseButton(int32_t button, int32_t device);

// --- Queries of the frame state ----------------------------------------------------------------

inline uint8_t IO_KeyDown(int32_t key) { return IO_IsKey(key) ? g_InputFrame.keyHeld[key] : 0; }
inline uint8_t IO_KeyPressed(int32_t key) {
  return IO_IsKey(key) ? g_InputFrame.keyPressed[key] : 0;
}
inline uint8_t IO_KeyReleased(int32_t key) {
  return IO_IsKey(key) ? g_InputFrame.keyReleased[key] : 0;
}
inline uint8_t IO_MouseButtonDown(int32_t button, int32_t device) {
  return IO_IsButton(button) && IO_IsDevice(device) ? g_InputFrame.buttonHeld[device][button - 1]
                                                    : 0;
}
inline uint8_t IO_MouseButtonPressed(int32_t button, int32_t device) {
  return IO_IsButton(button) && IO_IsDevice(device)
             ? g_InputFrame.buttonPressed[device][button - 1]
             : 0;
}
inline uint8_t IO_MouseButtonReleased(int32_t button, int32_t device) {
  return IO_IsButton(button) && IO_IsDevice(device)
             ? g_InputFrame.buttonReleased[device][button - 1]
             : 0;
}
inline uint8_t IO_WheelUp(int32_t device) {
  return IO_IsDevice(device) ? g_InputFrame.wheelUp[device] : 0;
}
inline uint8_t IO_WheelDown(int32_t device) {
  return IO_IsDevice(device) ? g_InputFrame.wheelDown[device] : 0;
}

// map[key] for keys 0..255; any other key maps to itself and cannot be remapped.
int32_t IO_GetKeyMap(int32_t key);
void IO_SetKeyMap(int32_t key, int32_t value);
void IO_ResetKeyMap();
