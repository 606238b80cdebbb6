/*
 * Builds each frame's input from the state that the window procedure's handlers wrote since the
 * last one. IO_Update first wipes the frame's one-frame flags, then either a playback file
 * supplies the input or IO_Latch copies it over. The latch takes held flags as they are, merges
 * pressed and released flags, and then clears those flags at the source so that each is reported
 * once. Touch devices carry no such flags, so theirs are worked out by comparing contact words
 * between latches.
 */
#include "runtime/Files/IO/InputStep.h"

#include <cstring>

#include "host/window/HostKeyState.h"
#include "host/window/HostWindow.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/VirtualKeyTable.h"

namespace {

constexpr int32_t VK_SHIFT = 16;

// Held flags are left alone: the latch overwrites them, and LatchSideShift still needs last
// frame's values.
void ClearFramePressedAndReleased() {
  InputFrameState& f = g_InputFrame;
  std::memset(f.keyPressed, 0, sizeof f.keyPressed);
  std::memset(f.keyReleased, 0, sizeof f.keyReleased);
  std::memset(f.buttonPressed, 0, sizeof f.buttonPressed);
  std::memset(f.buttonReleased, 0, sizeof f.buttonReleased);
  std::memset(f.wheelUp, 0, sizeof f.wheelUp);
  std::memset(f.wheelDown, 0, sizeof f.wheelDown);
}

// Carries over what the frame state held before the first latch, and replaces anything the
// handlers wrote until then. Only device 0 has a message copy to seed.
void SeedMessageFromFrame() {
  const InputFrameState& f = g_InputFrame;
  InputMessageState& m = g_InputMessage;
  m.lastChar = f.lastChar;
  std::memcpy(m.keyboardString, f.keyboardString, sizeof m.keyboardString);
  m.lastKey = f.lastKey;
  m.currentKey = f.currentKey;
  std::memcpy(m.keyHeld, f.keyHeld, sizeof m.keyHeld);
  std::memcpy(m.keyPressed, f.keyPressed, sizeof m.keyPressed);
  std::memcpy(m.keyReleased, f.keyReleased, sizeof m.keyReleased);
  m.lastButton = f.lastButton[0];
  m.currentButton = f.currentButton[0];
  std::memcpy(m.buttonHeld, f.buttonHeld[0], IO_BUTTON_COUNT);
  std::memcpy(m.buttonPressed, f.buttonPressed[0], IO_BUTTON_COUNT);
  std::memcpy(m.buttonReleased, f.buttonReleased[0], IO_BUTTON_COUNT);
  m.wheelUp = f.wheelUp[0];
  m.wheelDown = f.wheelDown[0];
}

// The message procedure sees only the generic Shift; the sides come from the key state, and
// count as held only while the generic key is held in the message state.
void LatchSideShift(int32_t key) {
  InputMessageState& m = g_InputMessage;
  const uint8_t down = host::KeyIsDown(key) ? 1 : 0;
  // This is still last frame's value, so the function must run before IO_Latch copies the held
  // flags.
  const uint8_t wasHeld = g_InputFrame.keyHeld[key];
  if (down && m.keyHeld[VK_SHIFT]) {
    m.keyHeld[key] = 1;
    m.keyReleased[key] = 0;
    // On the first frame down is 1 and wasHeld 0, giving a press; on the next both are 1, giving
    // none.
    m.keyPressed[key] = down != wasHeld;
  } else {
    m.keyHeld[key] = 0;
    m.keyPressed[key] = 0;
    m.keyReleased[key] = down != wasHeld;
  }
}

void LatchTouchDevices() {
  InputMessageState& m = g_InputMessage;
  InputFrameState& f = g_InputFrame;
  for (int32_t device = 1; device < IO_DEVICE_COUNT; ++device) {
    const uint32_t now = m.contact[device];
    // Bits that differ are the edges: from 01 to 10 gives 11, so the first button is released and
    // the second pressed.
    const uint32_t changed = now ^ m.previousContact[device];
    for (int32_t bit = 0; bit < 2; ++bit) {
      const uint32_t mask = 1u << bit;
      if (now & mask) {
        f.buttonHeld[device][bit] = 1;
        // Edge flags are only set here, never cleared, so they rely on IO_Update having wiped
        // them.
        if (changed & mask) f.buttonPressed[device][bit] = 1;
      } else {
        f.buttonHeld[device][bit] = 0;
        if (changed & mask) f.buttonReleased[device][bit] = 1;
      }
    }
    m.previousContact[device] = now;
  }
}

}  // namespace

void IO_Latch() {
  InputMessageState& m = g_InputMessage;
  InputFrameState& f = g_InputFrame;
  if (g_InputFirstPoll) {
    SeedMessageFromFrame();
    g_InputFirstPoll = false;
  }

  host::GetGlobalMousePosition(&f.cursorX, &f.cursorY);
  f.mouseX = f.deviceX[0] = g_GameWindow.mouseX;
  f.mouseY = f.deviceY[0] = g_GameWindow.mouseY;
  g_GameWindow.touch[0].x = g_GameWindow.mouseX;
  g_GameWindow.touch[0].y = g_GameWindow.mouseY;

  // Both sides go into the message state first, so the copies below carry them like other keys.
  LatchSideShift(VK_LSHIFT);
  LatchSideShift(VK_RSHIFT);

  f.lastChar = m.lastChar;
  std::memcpy(f.keyboardString, m.keyboardString, sizeof f.keyboardString);
  f.lastKey = m.lastKey;
  f.currentKey = m.currentKey;
  std::memcpy(f.keyHeld, m.keyHeld, sizeof f.keyHeld);
  // A key tapped between two frames arrives with held 0 but pressed and released both 1, so the
  // tap is not lost.
  for (int32_t k = 0; k < IO_KEY_COUNT; ++k) {
    f.keyPressed[k] |= m.keyPressed[k];
    f.keyReleased[k] |= m.keyReleased[k];
  }

  f.lastButton[0] = m.lastButton;
  f.currentButton[0] = m.currentButton;
  std::memcpy(f.buttonHeld[0], m.buttonHeld, IO_BUTTON_COUNT);
  f.wheelUp[0] = m.wheelUp;
  f.wheelDown[0] = m.wheelDown;
  for (int32_t b = 0; b < IO_BUTTON_COUNT; ++b) {
    f.buttonPressed[0][b] |= m.buttonPressed[b];
    f.buttonReleased[0][b] |= m.buttonReleased[b];
  }

  LatchTouchDevices();

  // Without this the same press would be reported again on the next frame. Held flags stay until a
  // handler or a clear changes them.
  std::memset(m.keyPressed, 0, sizeof m.keyPressed);
  std::memset(m.keyReleased, 0, sizeof m.keyReleased);
  std::memset(m.buttonPressed, 0, sizeof m.buttonPressed);
  std::memset(m.buttonReleased, 0, sizeof m.buttonReleased);
  m.wheelUp = m.wheelDown = 0;
}

void IO_Update() {
  ClearFramePressedAndReleased();
  const bool playback = g_InputHooks.playbackFrame && g_InputHooks.playbackFrame();
  // During playback nothing is latched, so pressed and released flags gather in the message state
  // until the next latch.
  if (!playback) {
    IO_Latch();
    if (g_InputHooks.updateGamepads) g_InputHooks.updateGamepads();
    VirtualKey_Test();
    // Runs after the latch and the virtual keys, so a recording includes their keys and a replay
    // has the last word on the frame.
    if (g_InputHooks.recorderFrame) g_InputHooks.recorderFrame();
  }
  if (g_InputHooks.recordFileFrame) g_InputHooks.recordFileFrame();
}
