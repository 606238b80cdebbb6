// The game window's message procedure.
#include "host/window/HostWindow.h"
#include "host/window/VirtualKeys.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Win32/Window.h"

using namespace host;

namespace {

// Both values have the top bit set, so as int32 they are negative (0x80000003 is -2147483645). The
// sign tells whether a touch slot is in use: negative means taken, zero or above means free.
constexpr int32_t kTouchDown = int32_t(0x80000003u);
constexpr int32_t kTouchMoved = int32_t(0x80000002u);

// The hooks are optional, so each is tested before it is called. The modifiers are sampled at the
// moment of the call, not taken from the message.
void KeyDown(int key, bool previous) {
  if (g_WindowHooks.keyDown) g_WindowHooks.keyDown(key, KeyModifierState(), previous);
}

void KeyUp(int key) {
  if (g_WindowHooks.keyUp) g_WindowHooks.keyUp(key, KeyModifierState());
}

// Alt and Control are recorded as the generic key and then the left or right one.
void RecordKey(bool down, int key, bool extended, bool previous) {
  // Right Alt gives VK_MENU and then VK_RMENU, left Alt VK_MENU and then VK_LMENU. Any other key,
  // Shift included, is recorded once.
  auto record = [&](int k) { down ? KeyDown(k, previous) : KeyUp(k); };
  record(key);
  if (key == VK_MENU) record(extended ? VK_RMENU : VK_LMENU);
  if (key == VK_CONTROL) record(extended ? VK_RCONTROL : VK_LCONTROL);
}

int ButtonOf(uint32_t message, uint64_t wparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      return 2;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
      return 3;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_NCXBUTTONUP:
      // The high word of wparam says which X button it was: 0x00010000 gives 4, 0x00020000 gives
      // 5.
      return ((wparam >> 16) & 0xFFFF) == 1 ? 4 : 5;
    default:
      return 0;
  }
}

// Kinds 0 (restored) and 2 (maximized) ask for a display reset; a minimize does not. While the
// user drags the frame these messages are ignored, and WM_EXITSIZEMOVE makes one request for the
// final size.
void HandleSize(uint64_t kind, int64_t lparam) {
  if (g_GameWindow.sizing || Window_IsFullscreen() || (kind != 0 && kind != 2) ||
      g_Display.swapChainResizing)
    return;
  // Swallows a single message. The flag is used up only by a size message that got past the checks
  // above, so a minimize leaves it set.
  if (g_GameWindow.ignoreNextSize) {
    g_GameWindow.ignoreNextSize = false;
    return;
  }
  if (g_DisplayResetCountdown > 0) return;
  g_GameWindow.sizeChanged = true;
  int w = PointX(lparam), h = PointY(lparam);
  // If either side is zero, both are replaced: 800 by 0 is requested as -1 by -1.
  if (w == 0 || h == 0) w = h = -1;
  Window_RequestDisplayReset(w, h);
}

// The held mouse buttons are added as bits above the keyboard modifiers: left and middle together
// add 8 + 32 = 40.
int64_t HandleWheel(uint64_t wparam, int64_t lparam) {
  int modifiers = KeyModifierState();
  if (wparam & MK_LBUTTON) modifiers |= 8;
  if (wparam & MK_RBUTTON) modifiers |= 16;
  if (wparam & MK_MBUTTON) modifiers |= 32;
  int delta = WordHighSigned(wparam);
  // Only the direction is passed on, so a delta of 120 and one of 240 both arrive as a single
  // "true" call. A delta of zero calls nothing.
  bool taken = delta != 0 && g_WindowHooks.mouseWheel &&
               g_WindowHooks.mouseWheel(delta > 0, modifiers, PointX(lparam), PointY(lparam));
  return taken ? 0 : 1;
}

// The position is read from the slot, so the caller must store x and y first. Slots from
// kTouchDeviceCount on are tracked but not passed to the hook.
void MirrorTouch(int index, bool pressed) {
  if (index < kTouchDeviceCount && g_WindowHooks.touchDevice)
    g_WindowHooks.touchDevice(index, g_GameWindow.touch[index].x, g_GameWindow.touch[index].y,
                              pressed);
}

int FindPointer(int id) {
  for (int i = 0; i < kTouchPointerCount; ++i) {
    // The state is tested along with the id because a freed slot has its id reset to 0 and would
    // otherwise match a pointer whose id is 0.
    if (g_GameWindow.touch[i].state < 0 && g_GameWindow.touch[i].id == id) return i;
  }
  return -1;
}

// False when the message goes to default handling unrecorded.
bool HandlePointer(uint32_t message, uint64_t wparam, int64_t lparam) {
  int id = WordLow(wparam);
  int index = -1;
  if (message == WM_POINTERDOWN) {
    // A new pointer takes the first free slot and keeps that index until it is lifted.
    for (int i = 0; i < kTouchPointerCount && index < 0; ++i) {
      if (g_GameWindow.touch[i].state >= 0) index = i;
    }
  } else {
    index = FindPointer(id);
  }
  // Reached when a new pointer finds every slot taken, or when an update or release belongs to a
  // pointer that was never given a slot.
  if (index < 0) return false;
  TouchPointer& p = g_GameWindow.touch[index];
  p.x = PointX(lparam);
  p.y = PointY(lparam);
  if (message == WM_POINTERDOWN) {
    p.id = id;
    p.state = kTouchDown;
    MirrorTouch(index, true);
  } else if (message == WM_POINTERUPDATE) {
    MirrorTouch(index, true);
    p.state = kTouchMoved;
  } else {
    // The release is sent before the slot is cleared; state 0 then frees it for the next pointer.
    MirrorTouch(index, false);
    p.id = 0;
    p.state = 0;
  }
  return true;
}

void SetFullscreen(bool fullscreen) {
  if (g_WindowHooks.setFullscreen) g_WindowHooks.setFullscreen(fullscreen);
}

}  // namespace

// A case that breaks goes on to default handling as well; a case that returns ends the message
// here.
int64_t Window_Procedure(Window* window, uint32_t message, uint64_t wparam, int64_t lparam) {
  switch (message) {
    case WM_DESTROY:
      if (window == g_GameWindow.handle) g_GameWindow.handle = nullptr;
      PostQuitMessage(0);
      break;
    case WM_SIZE:
      HandleSize(wparam, lparam);
      break;
    case WM_ACTIVATE:
      // Both are zero when the window loses activation without being minimized and the message
      // names no other window.
      if (wparam == 0 && lparam == 0 && g_WindowHooks.requestSystemPause)
        g_WindowHooks.requestSystemPause();
      if (Window_IsFullscreen()) {
        if (wparam != 0)
          RestoreWindow(window);
        else
          MinimizeWindow(window);
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      g_GameWindow.hasFocus = message == WM_SETFOCUS;
      return 0;
    case WM_CLOSE:
      if (g_ReleaseConsole) g_ReleaseConsole->Output("###game_end###254\n");
      Window_PostQuit();
      return 0;
    case WM_ERASEBKGND:
      // Nonzero tells Windows the background is already erased, so it is not painted over the
      // game's picture.
      return 1;
    case WM_ACTIVATEAPP:
      // Runs on gaining and on losing activation: a key released while another application is
      // active sends no key-up here and would stay held.
      if (g_WindowHooks.clearKeys) g_WindowHooks.clearKeys();
      if (g_WindowHooks.clearMouseDevice) g_WindowHooks.clearMouseDevice(0);
      g_GameWindow.hasFocus = wparam != 0;
      break;
    case WM_SETCURSOR:
      // Outside the client area default handling picks the cursor, such as the resize arrows on
      // the frame.
      if ((lparam & 0xFFFF) != HTCLIENT) break;
      SetCursor(g_WindowSettings.showCursor ? g_GameWindow.cursors[g_GameWindow.currentCursor]
                                            : nullptr);
      return 1;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MinMaxInfo*>(lparam);
      // The frame lies outside the client area, so client and tracking sizes are the same.
      if (info && g_GameWindow.clientWidth > 0) {
        if (g_GameWindow.minWidth > 0) info->minTrackWidth = g_GameWindow.minWidth;
        if (g_GameWindow.minHeight > 0) info->minTrackHeight = g_GameWindow.minHeight;
        if (g_GameWindow.maxWidth > 0) info->maxTrackWidth = g_GameWindow.maxWidth;
        if (g_GameWindow.maxHeight > 0) info->maxTrackHeight = g_GameWindow.maxHeight;
      }
      break;
    }
    case WM_NCACTIVATE:
      if (!g_GameWindow.hasFocus && wparam != 0) g_GameWindow.hasFocus = true;
      if (Window_IsFullscreen() && !g_Display.modeSwitching) {
        if (g_DebugConsole)
          g_DebugConsole->Output("Trying to reset display as we're not in fullscreen\n");
        Window_RequestDisplayReset(g_Display.savedClientWidth, g_Display.savedClientHeight);
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      int key = int(wparam);
      if (key == VK_F4 && message == WM_SYSKEYDOWN) break;  // Alt+F4 closes the window
      bool extended = (lparam >> 24) & 1, previous = (lparam >> 30) & 1;
      RecordKey(true, key, extended, previous);
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      RecordKey(false, int(wparam), (lparam >> 24) & 1, false);
      return 0;
    case WM_CHAR:
      if (g_WindowHooks.character) g_WindowHooks.character(uint32_t(wparam));
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wparam itself, so they are masked off before comparing.
      // Alt+Enter is consumed even when the setting is off.
      if ((wparam & 0xFFF0) == SC_KEYMENU && lparam == VK_RETURN) {
        if (g_WindowSettings.altEnterFullscreen) SetFullscreen(!Window_IsFullscreen());
        return 0;
      }
      break;
    case WM_MOUSEMOVE:
      g_GameWindow.mouseX = PointX(lparam);
      g_GameWindow.mouseY = PointY(lparam);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
      // The count follows the buttons held: the first press captures the mouse and the last
      // release lets it go, so a drag that leaves the window still reports its release.
      if (++g_GameWindow.captureCount == 1) CaptureMouse(window, true);
      if (g_WindowHooks.mouseButtonDown)
        g_WindowHooks.mouseButtonDown(ButtonOf(message, wparam), PointX(lparam), PointY(lparam));
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONUP:
    case WM_NCXBUTTONUP:
      // A release whose press was not seen here would take the count below zero, so it is put back
      // to 0.
      if (--g_GameWindow.captureCount <= 0) {
        g_GameWindow.captureCount = 0;
        CaptureMouse(window, false);
      }
      if (g_WindowHooks.mouseButtonUp)
        g_WindowHooks.mouseButtonUp(ButtonOf(message, wparam), PointX(lparam), PointY(lparam));
      break;
    case WM_MOUSEWHEEL:
      return HandleWheel(wparam, lparam);
    case WM_SIZING:
      g_GameWindow.sizing = true;
      return 0;
    case WM_EXITSIZEMOVE:
      // Moving the window also ends with this message, but without a WM_SIZING before it, so a
      // plain move requests no reset.
      if (g_GameWindow.sizing) {
        g_GameWindow.sizing = false;
        g_GameWindow.sizeChanged = true;
        int w = 0, h = 0;
        GetWindowClientSize(window, &w, &h);
        Window_RequestDisplayReset(w > 1 ? w : 1, h > 1 ? h : 1);
      }
      return 0;
    case WM_DEVICECHANGE:
      if (g_WindowHooks.refreshJoysticks) g_WindowHooks.refreshJoysticks();
      if (g_WindowHooks.xinputRescan) g_WindowHooks.xinputRescan();
      if (!g_WindowSettings.noDirectInput && g_WindowHooks.dinputRescan)
        g_WindowHooks.dinputRescan();
      break;
    case WM_POINTERDOWN:
    case WM_POINTERUPDATE:
    case WM_POINTERUP:
      // The result is not needed, as default handling follows in both cases.
      HandlePointer(message, wparam, lparam);
      break;
    case WM_IME_NOTIFY:
      if (wparam == IMN_OPENCANDIDATE) SetFullscreen(false);
      break;
    default:
      break;
  }
  return DefaultWindowProcedure(window, message, wparam, lparam);
}
