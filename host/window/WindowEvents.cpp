// The message queue and the translation of SDL events into window messages. The queue holds the
// messages in the order they arose; system events are read into it only when it runs empty, so
// a message posted while handling one is seen before newer input.
#include <deque>

#include "host/window/HostKeyState.h"
#include "host/window/VirtualKeys.h"
#include "host/window/WindowInternal.h"
#include "host/window/WindowMessages.h"

namespace host {

namespace {

// Entries hold bare Window pointers, so a closing window's entries have to leave through
// DropWindowMessages. WM_QUIT is queued with a null window and so survives that.
std::deque<WindowMessage> g_Queue;
// Bit 1 is Shift, 2 is Alt, 4 is Control. Key events alone refresh it, so mouse messages carry the
// modifiers as of the last key event.
int g_Modifiers = 0;
uint64_t g_Buttons = 0;
// Last mouse position in client coordinates, kept because TranslateWheel reports it with each
// wheel message.
int g_MouseX = 0;
int g_MouseY = 0;

void Queue(Window* window, uint32_t message, uint64_t wparam, int64_t lparam) {
  g_Queue.push_back({window, message, wparam, lparam});
}

int ModifiersFromSdl(uint16_t mod) {
  int bits = 0;
  if (mod & KMOD_SHIFT) bits |= 1;
  if (mod & KMOD_ALT) bits |= 2;
  if (mod & KMOD_CTRL) bits |= 4;
  return bits;
}

uint64_t ButtonBit(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MK_LBUTTON;
    case SDL_BUTTON_RIGHT:
      return MK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
      return MK_MBUTTON;
    case SDL_BUTTON_X1:
      return MK_XBUTTON1;
    case SDL_BUTTON_X2:
      return MK_XBUTTON2;
    default:
      return 0;
  }
}

// Alt has no MK_ bit here, so it is left out. The left button held with Control gives 0x01 | 0x08
// = 0x09.
uint64_t MouseWParam() {
  uint64_t w = g_Buttons;
  if (g_Modifiers & 1) w |= MK_SHIFT;
  if (g_Modifiers & 4) w |= MK_CONTROL;
  return w;
}

// Events after which the window system may no longer show the last picture presented.
bool LosesPicture(uint8_t event) {
  switch (event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}

void TranslateWindowEvent(Window* window, const SDL_WindowEvent& e) {
  // Runs apart from the switch below because some of these events, such as EXPOSED and SHOWN, need
  // a repaint but queue no message.
  if (LosesPicture(e.event)) NoteWindowRepaint(window);
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      uint32_t flags = SDL_GetWindowFlags(SdlWindowOf(window));
      // Minimised is tested first, so it wins when a window carries both flags.
      uint64_t kind = (flags & SDL_WINDOW_MINIMIZED) ? 1 : (flags & SDL_WINDOW_MAXIMIZED) ? 2 : 0;
      Queue(window, WM_SIZE, kind, PackPoint(e.data1, e.data2));
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      // These two events bring no size of their own, so the client size is asked for.
      int w = 0, h = 0;
      GetWindowClientSize(window, &w, &h);
      Queue(window, WM_SIZE, e.event == SDL_WINDOWEVENT_MINIMIZED ? 1 : 0, PackPoint(w, h));
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Queue(window, WM_ACTIVATEAPP, 1, 0);
      Queue(window, WM_NCACTIVATE, 1, 0);
      Queue(window, WM_ACTIVATE, 1, 0);
      Queue(window, WM_SETFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Queue(window, WM_NCACTIVATE, 0, 0);
      Queue(window, WM_ACTIVATE, 0, 0);
      Queue(window, WM_ACTIVATEAPP, 0, 0);
      Queue(window, WM_KILLFOCUS, 0, 0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Queue(window, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_ENTER:
      Queue(window, WM_SETCURSOR, 0, HTCLIENT);
      break;
    default:
      break;
  }
}

// Characters that the keyboard produces without a text event.
int ControlCharacter(int virtualKey) {
  switch (virtualKey) {
    case VK_BACK:
      return 8;
    case VK_TAB:
      return 9;
    case VK_RETURN:
      return 13;
    case VK_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

void TranslateKeyEvent(Window* window, const SDL_KeyboardEvent& e) {
  // Done before the return below, so a key without a virtual-key code still updates the modifiers.
  g_Modifiers = ModifiersFromSdl(e.keysym.mod);
  VirtualKey key = VirtualKeyFromKey(e.keysym.scancode, e.keysym.sym);
  if (key.code == 0) return;
  bool down = e.type == SDL_KEYDOWN;
  // The key state changes when the event is translated, so it can run ahead of key messages still
  // waiting in the queue.
  NoteKeyEvent(e.keysym.scancode, key.code, down);
  bool alt = (g_Modifiers & 2) != 0;
  // SDL has already cleared the Alt modifier when it reports the release of Alt, so the test of
  // the code is what keeps that release a system message.
  bool system = alt || key.code == VK_MENU || key.code == VK_F10;
  uint32_t message =
      down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // The repeat count is always 1, and the scan code is the low byte of SDL's own number. Scancode
  // 4 gives 0x00040001 on the first press and 0xC0040001 on release, where bits 30 and 31 are both
  // set. The 64-bit type keeps bit 31 from turning the value negative.
  int64_t lparam = 1 | (static_cast<int64_t>(e.keysym.scancode & 0xFF) << 16);
  if (key.extended) lparam |= int64_t{1} << 24;
  if (alt) lparam |= int64_t{1} << 29;
  if (!down || e.repeat) lparam |= int64_t{1} << 30;
  if (!down) lparam |= int64_t{1} << 31;
  Queue(window, message, static_cast<uint64_t>(key.code), lparam);
  if (!down) return;
  // Follows the WM_SYSKEYDOWN already queued. Repeats are left out, so holding Alt+Enter sends the
  // command once.
  if (alt && key.code == VK_RETURN && !e.repeat) {
    Queue(window, WM_SYSCOMMAND, SC_KEYMENU, '\r');
  } else if (!(g_Modifiers & 6)) {
    // Mask 6 covers Alt and Control, so Shift alone still lets the character through: Shift+Tab
    // gives 9.
    if (int ch = ControlCharacter(key.code))
      Queue(window, WM_CHAR, static_cast<uint64_t>(ch), lparam);
  }
}

// Decodes one UTF-8 sequence; returns its length, 0 at the end or for a broken sequence.
int DecodeUtf8(const unsigned char* s, uint32_t* codePoint) {
  if (s[0] == 0) return 0;
  if (s[0] < 0x80) {
    *codePoint = s[0];
    return 1;
  }
  // A continuation byte (0x80 to 0xBF) cannot start a sequence and gets length 0.
  int length = (s[0] >= 0xF0) ? 4 : (s[0] >= 0xE0) ? 3 : (s[0] >= 0xC0) ? 2 : 0;
  if (length == 0) return 0;
  // The shift leaves the payload bits of the first byte. For E2 82 AC the length is 3 and the mask
  // 0x0F, so the value goes 0x2, 0x82, 0x20AC.
  uint32_t value = s[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // The terminating zero fails this test too, so a sequence cut short is not read past the end
    // of the text.
    if ((s[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (s[i] & 0x3F);
  }
  *codePoint = value;
  return length;
}

void TranslateText(Window* window, const char* text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  uint32_t cp = 0;
  // A broken sequence ends the loop just as the terminator does; characters before it are already
  // queued.
  while (int length = DecodeUtf8(s, &cp)) {
    s += length;
    // WM_CHAR carries one UTF-16 unit, so a code point above 0xFFFF becomes two messages, high
    // surrogate first. U+1F600 leaves 0xF600, which gives 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      Queue(window, WM_CHAR, 0xD800 + (cp >> 10), 0);
      Queue(window, WM_CHAR, 0xDC00 + (cp & 0x3FF), 0);
    } else {
      Queue(window, WM_CHAR, cp, 0);
    }
  }
}

void TranslateButton(Window* window, const SDL_MouseButtonEvent& e) {
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  uint64_t bit = ButtonBit(e.button);
  if (bit == 0) return;
  g_MouseX = e.x;
  g_MouseY = e.y;
  // Updated before MouseWParam is read, so a press message includes its own button and a release
  // message does not.
  if (down)
    g_Buttons |= bit;
  else
    g_Buttons &= ~bit;
  uint32_t message = 0;
  uint64_t extra = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT:
      message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    default:
      message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
      // Only the two extra buttons get here, as unknown ones returned above. The second one
      // pressed alone gives 0x20000 | 0x40 = 0x20040.
      extra = (e.button == SDL_BUTTON_X1 ? uint64_t{1} : uint64_t{2}) << 16;
      break;
  }
  Queue(window, message, MouseWParam() | extra, PackPoint(e.x, e.y));
}

void TranslateWheel(Window* window, const SDL_MouseWheelEvent& e) {
  int steps = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
  // Purely horizontal scrolling has no vertical steps and queues nothing.
  if (steps == 0) return;
  // The unsigned cast stops the sign from spreading above the high word: one step back is -120, or
  // 0xFF88, and lands as 0xFF880000.
  uint64_t delta = static_cast<uint16_t>(static_cast<int16_t>(steps * kWheelDelta));
  Queue(window, WM_MOUSEWHEEL, (delta << 16) | MouseWParam(), PackPoint(g_MouseX, g_MouseY));
}

void TranslateFinger(const SDL_TouchFingerEvent& e) {
  // A touch event may name no window (id 0); it then goes to the first open one.
  Window* window = e.windowID ? WindowFromSystemId(e.windowID) : FirstWindow();
  if (!window) return;
  int w = 0, h = 0;
  GetWindowClientSize(window, &w, &h);
  uint32_t message = e.type == SDL_FINGERDOWN ? WM_POINTERDOWN
                     : e.type == SDL_FINGERUP ? WM_POINTERUP
                                              : WM_POINTERUPDATE;
  uint64_t pointerId = static_cast<uint64_t>(e.fingerId) & 0xFFFF;
  // SDL gives finger positions as fractions of the window, so 0.5 across a client width of 800
  // becomes 400.
  Queue(window, message, pointerId,
        PackPoint(static_cast<int>(e.x * static_cast<float>(w)),
                  static_cast<int>(e.y * static_cast<float>(h))));
}

}  // namespace

void TranslateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (Window* w = WindowFromSystemId(event.window.windowID))
        TranslateWindowEvent(w, event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (Window* w = WindowFromSystemId(event.key.windowID)) TranslateKeyEvent(w, event.key);
      break;
    case SDL_TEXTINPUT:
      if (Window* w = WindowFromSystemId(event.text.windowID)) TranslateText(w, event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (Window* w = WindowFromSystemId(event.motion.windowID)) {
        g_MouseX = event.motion.x;
        g_MouseY = event.motion.y;
        Queue(w, WM_MOUSEMOVE, MouseWParam(), PackPoint(g_MouseX, g_MouseY));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (Window* w = WindowFromSystemId(event.button.windowID)) TranslateButton(w, event.button);
      break;
    case SDL_MOUSEWHEEL:
      if (Window* w = WindowFromSystemId(event.wheel.windowID)) TranslateWheel(w, event.wheel);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      TranslateFinger(event.tfinger);
      break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
      // Joystick events belong to no window, so the first open one is told; with none open the
      // event is dropped.
      if (Window* w = FirstWindow()) Queue(w, WM_DEVICECHANGE, 0, 0);
      break;
    case SDL_QUIT:  // the process was asked to end (a signal): close the window
      if (Window* w = FirstWindow()) Queue(w, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void DropWindowMessages(const Window* window) {
  for (auto it = g_Queue.begin(); it != g_Queue.end();) {
    // Erasing invalidates a deque's iterators, so the walk goes on from the one erase returns and
    // asks for end() afresh each turn.
    it = it->window == window ? g_Queue.erase(it) : it + 1;
  }
}

void ResetMessageQueue() {
  g_Queue.clear();
  ResetKeyState();
  g_Modifiers = 0;
  g_Buttons = 0;
  g_MouseX = g_MouseY = 0;
}

bool PeekWindowMessage(WindowMessage* message) {
  // Posted messages are still delivered when video is not running. The loop drains SDL completely,
  // since one event may yield several messages or none.
  if (g_Queue.empty() && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) TranslateEvent(event);
  }
  if (g_Queue.empty()) return false;
  *message = g_Queue.front();
  g_Queue.pop_front();
  return true;
}

void PostWindowMessage(Window* window, uint32_t message, uint64_t wparam, int64_t lparam) {
  if (IsWindow(window)) Queue(window, message, wparam, lparam);
}

void PostQuitMessage(int exitCode) {
  // Going through 32 bits makes exit code -1 arrive as 0xFFFFFFFF instead of filling all 64 bits.
  // Messages queued earlier are still delivered first.
  Queue(nullptr, WM_QUIT, static_cast<uint64_t>(static_cast<uint32_t>(exitCode)), 0);
}

int KeyModifierState() { return g_Modifiers; }

uint64_t MouseButtonState() { return g_Buttons; }

}  // namespace host
