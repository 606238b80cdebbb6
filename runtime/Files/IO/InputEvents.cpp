/*
 * Turns the latched frame state into numbered events, in an order that handlers can observe. The
 * keyboard pass walks the keys upwards and closes with one summary event of each type. The mouse
 * pass updates the room position first, then raises button, enter/leave and wheel events. Both
 * passes only read g_InputFrame or the IO_ queries, and they send everything through the entries
 * of g_InputEventDispatch, where an unset entry means that the event is dropped.
 */
#include "runtime/Files/IO/InputEvents.h"

#include "runtime/Files/Graphics/Graphics_Window.h"
#include "runtime/Files/Graphics/WindowViews.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/ProfilerSections.h"

int32_t g_MouseRoomX = 0, g_MouseRoomY = 0;
int32_t g_MouseRoomPreviousX = 0, g_MouseRoomPreviousY = 0;

namespace {

constexpr int32_t kFirstEventKey = 8;  // keys below are the pseudo-keys and the mouse buttons

void PerformAll(int32_t type, int32_t number) {
  if (g_InputEventDispatch.performAll) g_InputEventDispatch.performAll(type, number);
}

void PerformUnderPointer(int32_t number) {
  if (g_InputEventDispatch.performUnderPointer) g_InputEventDispatch.performUnderPointer(number);
}

// The held-button events of buttons 1..3 (left, right, middle), or No Button.
void PerformHeldButtons() {
  bool any = false;
  for (int32_t b = 1; b <= 3; ++b) {
    // A click that began and ended within one frame is pressed but no longer held. Testing both
    // flags still gives it one round of held events.
    if (!IO_MouseButtonDown(b, 0) && !IO_MouseButtonPressed(b, 0)) continue;
    PerformUnderPointer(b - 1);
    Event_PerformMouseAll(MOUSE_GLOBAL_BUTTON + b);
    any = true;
  }
  if (!any) PerformUnderPointer(MOUSE_NO_BUTTON);
}

}  // namespace

void Event_PerformKeyboardAll(int32_t number) { PerformAll(EVENT_KEYBOARD, number); }
void Event_PerformKeyPressAll(int32_t number) { PerformAll(EVENT_KEYPRESS, number); }
void Event_PerformKeyReleaseAll(int32_t number) { PerformAll(EVENT_KEYRELEASE, number); }
void Event_PerformMouseAll(int32_t number) { PerformAll(EVENT_MOUSE, number); }

void Event_KeyboardPass() {
  const InputFrameState& f = g_InputFrame;
  // The spare flags have no key number of their own, so they count only towards the summary events
  // below. A press also counts as held, as it does for the keys in the loop.
  bool anyHeld = f.spareAnyHeld || f.spareAnyPressed;
  bool anyPressed = f.spareAnyPressed;
  bool anyReleased = f.spareAnyReleased;
  for (int32_t k = kFirstEventKey; k < IO_KEY_COUNT; ++k) {
    if (f.keyHeld[k] || f.keyPressed[k]) {
      Event_PerformKeyboardAll(k);
      anyHeld = true;
    }
    if (f.keyPressed[k]) {
      Event_PerformKeyPressAll(k);
      anyPressed = true;
    }
    if (f.keyReleased[k]) {
      Event_PerformKeyReleaseAll(k);
      anyReleased = true;
    }
  }
  // Numbers 0 and 1 are free for the summary because the loop starts at 8: 1 stands for any key, 0
  // for none. Each type gets exactly one of the two per pass.
  Event_PerformKeyboardAll(anyHeld ? 1 : 0);
  Event_PerformKeyPressAll(anyPressed ? 1 : 0);
  Event_PerformKeyReleaseAll(anyReleased ? 1 : 0);
}

void Event_MousePass() {
  if (!Window_GetVisible()) return;
  ProfilerMarkerScope profile(PROFILER_HANDLE_MOUSE);
  if (g_InputEventDispatch.gestureUpdate) g_InputEventDispatch.gestureUpdate();

  // The old position is saved before it is overwritten, and both are settled before any button
  // event runs. While the window is hidden neither pair changes.
  g_MouseRoomPreviousX = g_MouseRoomX;
  g_MouseRoomPreviousY = g_MouseRoomY;
  g_MouseRoomX = Window_ViewsMouseGetX(0);
  g_MouseRoomY = Window_ViewsMouseGetY(0);

  // Newer data runs the held events after the press events.
  if (!LayoutGeneration2) PerformHeldButtons();
  for (int32_t b = 1; b <= 3; ++b) {
    if (!IO_MouseButtonPressed(b, 0)) continue;
    // The number under the pointer is 4 to 6 for a press. For the right button, b = 2, the events
    // are 5 under the pointer, then 12, then 52 + 2 = 54.
    PerformUnderPointer(b + 3);
    Event_PerformMouseAll(MOUSE_PRESSED_ALL);
    Event_PerformMouseAll(MOUSE_GLOBAL_PRESSED + b);
  }
  if (LayoutGeneration2) PerformHeldButtons();
  for (int32_t b = 1; b <= 3; ++b) {
    if (!IO_MouseButtonReleased(b, 0)) continue;
    // Releases use 7 to 9 under the pointer, so the right button gives 8, then 13, then 55 + 2 =
    // 57.
    PerformUnderPointer(b + 6);
    Event_PerformMouseAll(MOUSE_RELEASED_ALL);
    Event_PerformMouseAll(MOUSE_GLOBAL_RELEASED + b);
  }
  if (g_InputEventDispatch.performEnterLeave) g_InputEventDispatch.performEnterLeave();
  if (IO_WheelUp(0)) Event_PerformMouseAll(MOUSE_WHEEL_UP);
  if (IO_WheelDown(0)) Event_PerformMouseAll(MOUSE_WHEEL_DOWN);
}
