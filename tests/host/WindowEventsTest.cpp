// System events become window messages: injected SDL events on the driver without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/VirtualKeys.h"
#include "host/window/WindowMessages.h"

namespace {

// Each test hands SDL events or posted messages to one window made on the dummy video driver, then
// checks what the window procedure received. Record notes a message in g_Seen and passes it on to
// default handling, so messages which that handling causes in turn are noted too. SetUp empties
// the list after creation, so index 0 is the test's own first message. Pushed events reach Record
// only once Pump drains the queue.
struct Seen {
  uint32_t message;
  uint64_t wparam;
  int64_t lparam;
};
std::vector<Seen> g_Seen;

int64_t Record(host::Window* window, uint32_t message, uint64_t wparam, int64_t lparam) {
  // Noted before the default call, so WM_CLOSE stands ahead of the WM_DESTROY that its default
  // handling causes.
  g_Seen.push_back({message, wparam, lparam});
  return host::DefaultWindowProcedure(window, message, wparam, lparam);
}

class WindowEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host::VideoInit(host::VideoDriver::Dummy));
    ASSERT_TRUE(host::RegisterWindowClass({"TestClass", Record}));
    window = host::CreateWindow({"TestClass", "test", 0, 0, 320, 200, host::kStyleCaption, false});
    ASSERT_NE(window, nullptr);
    // Creation may queue messages of its own; they are drained here and then dropped, or the
    // indexes used below would shift.
    Pump();
    g_Seen.clear();
  }
  void TearDown() override { host::VideoQuit(); }

  // Runs until the queue is empty, so messages posted during a dispatch are delivered in the same
  // call.
  void Pump() {
    host::WindowMessage m;
    while (host::PeekWindowMessage(&m)) host::DispatchWindowMessage(m);
  }

  void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod,
               bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = host::WindowSystemId(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    // Alt is told by this field alone: the tests never push a key event for Alt itself.
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }

  void PushWindowEvent(uint8_t event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = host::WindowSystemId(window);
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }

  std::vector<uint32_t> Messages() const {
    std::vector<uint32_t> m;
    for (const Seen& s : g_Seen) m.push_back(s.message);
    return m;
  }

  host::Window* window = nullptr;
};

TEST_F(WindowEventsTest, KeysCarryVirtualKeysAndFlags) {
  PushKey(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL);
  PushKey(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
  PushKey(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, true);
  PushKey(false, SDL_SCANCODE_A, SDLK_a, KMOD_NONE);
  Pump();
  // An assertion that stops the test, since the lines below index the list up to 3.
  ASSERT_EQ(g_Seen.size(), 4u);
  EXPECT_EQ(g_Seen[0].message, host::WM_KEYDOWN);
  EXPECT_EQ(g_Seen[0].wparam, uint64_t(host::VK_CONTROL));
  // Both Control keys arrive as VK_CONTROL; bit 24 of lparam is what tells right from left.
  EXPECT_TRUE(g_Seen[0].lparam & (int64_t{1} << 24)) << "right Control is an extended key";
  EXPECT_EQ(g_Seen[1].wparam, uint64_t('A'));
  EXPECT_FALSE(g_Seen[1].lparam & (int64_t{1} << 30));
  EXPECT_TRUE(g_Seen[2].lparam & (int64_t{1} << 30)) << "a repeat was down before";
  EXPECT_EQ(g_Seen[3].message, host::WM_KEYUP);
}

TEST_F(WindowEventsTest, AltKeysAreSystemKeysAndAltF4Closes) {
  PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  PushKey(true, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
  Pump();
  // Alt+Enter gives a system key-down and then a menu command carrying the character 13; Alt+F4
  // gives its key-down, then the close and the destruction that follows from it.
  std::vector<uint32_t> expected = {host::WM_SYSKEYDOWN, host::WM_SYSCOMMAND, host::WM_SYSKEYDOWN,
                                    host::WM_CLOSE, host::WM_DESTROY};
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(g_Seen[1].wparam, host::SC_KEYMENU);
  EXPECT_EQ(g_Seen[1].lparam, '\r');
  EXPECT_FALSE(host::IsWindow(window)) << "default handling of WM_CLOSE destroys the window";
}

TEST_F(WindowEventsTest, TextBecomesUtf16Characters) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = host::WindowSystemId(window);
  std::strcpy(e.text.text, "a\xC3\xA9\xF0\x9F\x98\x80");  // a, e acute, a character beyond 16 bits
  SDL_PushEvent(&e);
  // Backspace comes with no text event here, so its character 8 has to be made from the key-down.
  PushKey(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE);
  Pump();
  std::vector<uint64_t> chars;
  for (const Seen& s : g_Seen)
    if (s.message == host::WM_CHAR) chars.push_back(s.wparam);
  // C3 A9 decodes to E9. The four-byte character is 1F600, which becomes a surrogate pair: less
  // 10000 it is F600, the upper ten bits 3D give D83D and the lower ten bits 200 give DE00.
  std::vector<uint64_t> expected = {'a', 0xE9, 0xD83D, 0xDE00, 8};
  EXPECT_EQ(chars, expected);
}

TEST_F(WindowEventsTest, WindowEventsBecomeSizeFocusAndClose) {
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  Pump();
  // Size gives one message, focus gained the next four, focus lost four more, and close the last
  // two. WM_ACTIVATEAPP leads on gain but follows WM_ACTIVATE on loss. Indexes 3 and 6 below are
  // the two WM_ACTIVATE messages.
  std::vector<uint32_t> expected = {host::WM_SIZE,     host::WM_ACTIVATEAPP, host::WM_NCACTIVATE,
                                    host::WM_ACTIVATE, host::WM_SETFOCUS,    host::WM_NCACTIVATE,
                                    host::WM_ACTIVATE, host::WM_ACTIVATEAPP, host::WM_KILLFOCUS,
                                    host::WM_CLOSE,    host::WM_DESTROY};
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(host::PointX(g_Seen[0].lparam), 640);
  EXPECT_EQ(host::PointY(g_Seen[0].lparam), 480);
  EXPECT_EQ(g_Seen[3].wparam, 1u);
  EXPECT_EQ(g_Seen[6].wparam, 0u);
  EXPECT_EQ(g_Seen[6].lparam, 0) << "focus went to another program";
}

TEST_F(WindowEventsTest, MouseButtonsWheelAndPosition) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = host::WindowSystemId(window);
  e.button.button = SDL_BUTTON_X2;
  // A negative x shows that the packed halves of lparam are read back with their sign.
  e.button.x = -5;
  e.button.y = 17;
  SDL_PushEvent(&e);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.windowID = host::WindowSystemId(window);
  w.wheel.y = -1;
  SDL_PushEvent(&w);
  Pump();
  ASSERT_EQ(g_Seen.size(), 2u);
  EXPECT_EQ(g_Seen[0].message, host::WM_XBUTTONDOWN);
  EXPECT_EQ(g_Seen[0].wparam >> 16, 2u);
  EXPECT_EQ(host::PointX(g_Seen[0].lparam), -5);
  EXPECT_EQ(host::PointY(g_Seen[0].lparam), 17);
  EXPECT_EQ(g_Seen[1].message, host::WM_MOUSEWHEEL);
  EXPECT_EQ(host::WordHighSigned(g_Seen[1].wparam), -host::kWheelDelta);
  // The wheel event names no button: X2 is still held because its press was never followed by a
  // release.
  EXPECT_EQ(host::WordLow(g_Seen[1].wparam) & host::MK_XBUTTON2, host::MK_XBUTTON2);
  // The wheel event sets no position either, so 17 is carried over from the button press.
  EXPECT_EQ(host::PointY(g_Seen[1].lparam), 17);
}

TEST_F(WindowEventsTest, PostedMessagesKeepTheirOrderAndQuitNamesNoWindow) {
  host::PostWindowMessage(window, host::WM_SIZING, 0, 0);
  host::PostQuitMessage(3);
  host::WindowMessage m;
  ASSERT_TRUE(host::PeekWindowMessage(&m));
  EXPECT_EQ(m.message, host::WM_SIZING);
  ASSERT_TRUE(host::PeekWindowMessage(&m));
  EXPECT_EQ(m.message, host::WM_QUIT);
  EXPECT_EQ(m.window, nullptr);
  // The exit code given to PostQuitMessage travels in wparam.
  EXPECT_EQ(m.wparam, 3u);
  EXPECT_FALSE(host::PeekWindowMessage(&m));
}

TEST_F(WindowEventsTest, DestroyDropsQueuedMessages) {
  host::PostWindowMessage(window, host::WM_SIZING, 0, 0);
  host::DestroyWindow(window);
  // Pump is not called, so WM_DESTROY came straight from DestroyWindow, and the posted WM_SIZING
  // never reached the procedure.
  EXPECT_EQ(Messages(), std::vector<uint32_t>{host::WM_DESTROY});
  host::WindowMessage m;
  EXPECT_FALSE(host::PeekWindowMessage(&m));
}

}  // namespace
