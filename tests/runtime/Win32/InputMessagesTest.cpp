// The road of one input: injected SDL events become window messages, the window procedure's input
// handlers write the message state, the input step latches it, and the event passes raise events.
// Runs on the video driver without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/InputBuiltinHandlers.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/IO/InputEvents.h"
#include "runtime/Files/IO/InputFakeDispatch.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/InputStep.h"
#include "runtime/Files/IO/InputVariables.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Win32/Window.h"

namespace {

using input_test::Raised;
using input_test::RaisedEvents;

// Feeds input in at the system end and checks what the game-facing queries and event passes
// report. The Push helpers queue SDL events carrying the game window's id; Frame pumps them
// through the window procedure and then runs the input step, after which the IO queries are read.
// Touch and synthetic key tests enter further along, by calling the window procedure or a
// built-in. The window, input state and hooks are globals, so SetUp resets them for each test, and
// nothing pushed is visible until Frame has run.
class InputMessagesTest : public ::testing::Test {
 protected:
  // The window needs the video driver, and the input code is started once the window exists. One
  // frame is then run to use up the messages of window creation, and the fake dispatch goes in
  // last, so a test begins with no events recorded from start-up.
  void SetUp() override {
    g_GameWindow = GameWindowState{};
    g_Display = DisplayState{};
    g_DisplayResetCountdown = 0;
    g_WindowSettings = WindowSettings{};
    g_WindowHooks = WindowHooks{};
    ASSERT_TRUE(host::VideoInit(host::VideoDriver::Dummy));
    Window_Create(320, 200);
    ASSERT_NE(g_GameWindow.handle, nullptr);
    IO_Init();
    ProcessMessages();
    Frame();
    input_test::InstallFakeDispatch();
  }

  // Undoes SetUp in reverse. It also runs when an assertion in SetUp fails, so the window may not
  // exist and its handle is checked first.
  void TearDown() override {
    input_test::RemoveFakeDispatch();
    IO_End();
    if (g_GameWindow.handle) Window_Destroy(g_GameWindow.handle);
    host::VideoQuit();
    g_WindowHooks = WindowHooks{};
  }

  // One frame's input: pump what arrived, then the input step.
  void Frame() {
    ProcessMessages();
    IO_Update();
  }

  uint32_t Id() const { return host::WindowSystemId(g_GameWindow.handle); }

  // A true repeat marks a key-down as the keyboard's own auto-repeat, which holds the key but does
  // not count as a new press.
  void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE,
               bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = Id();
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }

  void PushButton(bool down, uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = Id();
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = Id();
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }

  void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = Id();
    // The event was zeroed and the last byte is never written, so the text stays terminated;
    // longer text is cut there.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }

  void PushWheel(int steps) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = Id();
    e.wheel.y = steps;
    SDL_PushEvent(&e);
  }
};

TEST_F(InputMessagesTest, AKeyTappedWithinOneFrameIsPressedAndReleasedButNotHeld) {
  PushKey(true, SDL_SCANCODE_A, SDLK_a);
  PushKey(false, SDL_SCANCODE_A, SDLK_a);
  Frame();
  EXPECT_EQ(IO_KeyPressed('A'), 1);
  EXPECT_EQ(IO_KeyReleased('A'), 1);
  EXPECT_EQ(IO_KeyDown('A'), 0);
  Event_KeyboardPass();
  // The held event is expected for 'A' even though IO_KeyDown already reads 0, so a quick tap
  // still reaches a keyboard event. Each kind is raised once more with number 1 beside the key's
  // own number.
  const Raised tapped = {{EVENT_KEYBOARD, 'A'}, {EVENT_KEYPRESS, 'A'}, {EVENT_KEYRELEASE, 'A'},
                         {EVENT_KEYBOARD, 1},   {EVENT_KEYPRESS, 1},   {EVENT_KEYRELEASE, 1}};
  EXPECT_EQ(RaisedEvents(), tapped);

  // The recorded list keeps growing until cleared; without this the idle frame would be compared
  // with the tap's events too.
  RaisedEvents().clear();
  Frame();
  EXPECT_EQ(IO_KeyPressed('A'), 0);
  EXPECT_EQ(IO_KeyReleased('A'), 0);
  Event_KeyboardPass();
  const Raised idle = {{EVENT_KEYBOARD, 0}, {EVENT_KEYPRESS, 0}, {EVENT_KEYRELEASE, 0}};
  EXPECT_EQ(RaisedEvents(), idle) << "the 'no key' events run on every frame without input";
}

TEST_F(InputMessagesTest, AutoRepeatSetsPressedOnlyOnce) {
  PushKey(true, SDL_SCANCODE_Z, SDLK_z);
  Frame();
  EXPECT_EQ(IO_KeyPressed('Z'), 1);
  for (int frame = 0; frame < 3; ++frame) {
    // Two repeats in one frame, and no key-up between frames, so the key stays held throughout.
    PushKey(true, SDL_SCANCODE_Z, SDLK_z, KMOD_NONE, true);
    PushKey(true, SDL_SCANCODE_Z, SDLK_z, KMOD_NONE, true);
    Frame();
    EXPECT_EQ(IO_KeyPressed('Z'), 0) << "frame " << frame;
    EXPECT_EQ(IO_KeyDown('Z'), 1) << "frame " << frame;
  }
  PushKey(false, SDL_SCANCODE_Z, SDLK_z);
  Frame();
  EXPECT_EQ(IO_KeyDown('Z'), 0);
  EXPECT_EQ(IO_KeyReleased('Z'), 1);
}

TEST_F(InputMessagesTest, ControlAndShiftSetTheGenericAndTheSidedKey) {
  PushKey(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL);
  PushKey(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  Frame();
  // 17 and 16 are the generic control and shift codes; 163 and 162 are right and left control.
  // Only the side that was pushed may read as down.
  EXPECT_EQ(IO_KeyDown(17), 1);
  EXPECT_EQ(IO_KeyDown(163), 1);
  EXPECT_EQ(IO_KeyDown(162), 0);
  EXPECT_EQ(IO_KeyDown(16), 1);
  EXPECT_EQ(IO_KeyDown(VK_LSHIFT), 1);
  EXPECT_EQ(IO_KeyPressed(VK_LSHIFT), 1);
  EXPECT_EQ(IO_KeyDown(VK_RSHIFT), 0);

  Frame();
  EXPECT_EQ(IO_KeyDown(VK_LSHIFT), 1) << "held frames do not press again";
  EXPECT_EQ(IO_KeyPressed(VK_LSHIFT), 0);

  PushKey(false, SDL_SCANCODE_RCTRL, SDLK_RCTRL);
  PushKey(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
  Frame();
  EXPECT_EQ(IO_KeyReleased(17), 1);
  EXPECT_EQ(IO_KeyReleased(163), 1);
  EXPECT_EQ(IO_KeyReleased(16), 1);
  EXPECT_EQ(IO_KeyReleased(VK_LSHIFT), 1);
  EXPECT_EQ(IO_KeyDown(VK_LSHIFT), 0);
}

TEST_F(InputMessagesTest, SideShiftNeedsTheGenericShiftHeld) {
  PushKey(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT);
  Frame();
  EXPECT_EQ(IO_KeyDown(VK_RSHIFT), 1);
  IO_ClearKey(16);  // the generic key is gone from the state while the key stays down
  // No event is pushed for this frame, so the change comes from the input step working out the
  // sided key again.
  Frame();
  EXPECT_EQ(IO_KeyDown(VK_RSHIFT), 0);
}

// In the queries the first argument is the button, 1 for left and 2 for right, and the second is
// the device, 0 for the mouse.
TEST_F(InputMessagesTest, AClickWithinOneFrameIsPressedAndReleased) {
  PushButton(true, SDL_BUTTON_LEFT, 10, 20);
  PushButton(false, SDL_BUTTON_LEFT, 11, 21);
  Frame();
  EXPECT_EQ(IO_MouseButtonReleased(1, 0), 1);
  EXPECT_EQ(IO_MouseButtonPressed(1, 0), 1) << "a tap is not lost";
  EXPECT_EQ(IO_MouseButtonDown(1, 0), 0);
  EXPECT_EQ(g_GameWindow.touch[0].state, 0) << "the left button frees pointer entry 0";

  PushButton(true, SDL_BUTTON_RIGHT, 5, 6);
  Frame();
  EXPECT_EQ(IO_MouseButtonPressed(2, 0), 1);
  EXPECT_EQ(IO_MouseButtonDown(2, 0), 1);
  EXPECT_EQ(g_InputFrame.currentButton[0], 2);
  // No release was pushed: the press lasts one frame while the button stays down.
  Frame();
  EXPECT_EQ(IO_MouseButtonPressed(2, 0), 0);
  EXPECT_EQ(IO_MouseButtonDown(2, 0), 1);
}

TEST_F(InputMessagesTest, TheLeftButtonDrivesPointerEntryZeroAtTheMouse) {
  PushMotion(40, 50);
  PushButton(true, SDL_BUTTON_LEFT, 40, 50);
  Frame();
  // The cast keeps the bits of a constant too large for a signed 32-bit value, so it can be
  // compared with the signed state.
  EXPECT_EQ(g_GameWindow.touch[0].state, int32_t(0x80000003u));
  EXPECT_EQ(g_InputFrame.mouseX, 40);
  EXPECT_EQ(g_InputFrame.deviceY[0], 50);
  EXPECT_EQ(g_GameWindow.touch[0].x, 40);
}

TEST_F(InputMessagesTest, WheelFlagsLastOneFrame) {
  PushWheel(1);
  Frame();
  EXPECT_EQ(IO_WheelUp(0), 1);
  EXPECT_EQ(IO_WheelDown(0), 0);
  Frame();
  EXPECT_EQ(IO_WheelUp(0), 0);
  PushWheel(-2);
  Frame();
  // Two steps down still read as 1: this is a flag, not a count.
  EXPECT_EQ(IO_WheelDown(0), 1);
}

TEST_F(InputMessagesTest, TypedTextBuildsTheKeyboardString) {
  PushText("h\xC3\xA9");
  // All three inputs arrive in one frame and are applied in order: "hé" loses its last character,
  // two bytes in UTF-8, and becomes "h", and the next text makes it "hy" and the emoji.
  PushKey(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  PushText("y\xF0\x9F\x98\x80");  // U+1F600 arrives as two UTF-16 units
  Frame();
  EXPECT_STREQ(IO_GetKeyboardString(), "hy\xF0\x9F\x98\x80");
  PushKey(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true);
  Frame();
  EXPECT_STREQ(IO_GetKeyboardString(), "hy") << "backspace removes the whole pair";
  // 8 is the backspace character, so backspace is stored as the last character as well as editing
  // the string.
  EXPECT_EQ(g_InputFrame.lastChar, 8);
}

TEST_F(InputMessagesTest, LosingActivationClearsKeysButKeepsTheString) {
  PushText("ok");
  PushKey(true, SDL_SCANCODE_D, SDLK_d);
  PushButton(true, SDL_BUTTON_LEFT, 1, 1);
  Frame();
  // Makes sure the key was held before focus goes, or the checks below would pass without proving
  // anything.
  ASSERT_EQ(IO_KeyDown('D'), 1);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = Id();
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No key-up or button-up is pushed, so the loss of focus alone has to clear both.
  SDL_PushEvent(&e);
  Frame();
  EXPECT_EQ(IO_KeyDown('D'), 0);
  EXPECT_EQ(IO_MouseButtonDown(1, 0), 0);
  EXPECT_STREQ(IO_GetKeyboardString(), "ok");
}

TEST_F(InputMessagesTest, TouchContactsDriveTheTouchDevices) {
  // Calls the window procedure directly, without the SDL queue, passing the contact's id and its
  // packed position.
  const auto send = [](uint32_t message, int id, int x, int y) {
    Window_Procedure(g_GameWindow.handle, message, uint64_t(id), host::PackPoint(x, y));
  };
  // Contact 7 is never lifted. It keeps entry 0 taken, so contact 8 lands in entry 1 and stays
  // there through its move and release.
  send(host::WM_POINTERDOWN, 7, 1, 1);   // entry 0: the mouse's device
  send(host::WM_POINTERDOWN, 8, 30, 40);  // entry 1: touch device 1
  Frame();
  EXPECT_EQ(IO_MouseButtonPressed(1, 1), 1);
  EXPECT_EQ(IO_MouseButtonDown(1, 1), 1);
  EXPECT_EQ(g_InputFrame.deviceX[1], 30);
  send(host::WM_POINTERUPDATE, 8, 33, 44);
  Frame();
  EXPECT_EQ(IO_MouseButtonPressed(1, 1), 0);
  EXPECT_EQ(IO_MouseButtonDown(1, 1), 1);
  EXPECT_EQ(g_InputFrame.deviceY[1], 44);
  send(host::WM_POINTERUP, 8, 33, 44);
  Frame();
  EXPECT_EQ(IO_MouseButtonDown(1, 1), 0);
  EXPECT_EQ(IO_MouseButtonReleased(1, 1), 1);
}

// The built-ins are called with one argument and no event is pushed by the test; the key state is
// read after Frame has pumped the messages they cause.
TEST_F(InputMessagesTest, SyntheticKeyPressesComeBackThroughTheWindow) {
  RValue result{};
  RValue key{};
  RValue_FromReal(&key, 'K');
  F_KeyboardKeyPress(&result, nullptr, nullptr, 1, &key);
  Frame();
  EXPECT_EQ(IO_KeyPressed('K'), 1);
  EXPECT_EQ(IO_KeyDown('K'), 1);
  F_KeyboardKeyRelease(&result, nullptr, nullptr, 1, &key);
  Frame();
  EXPECT_EQ(IO_KeyReleased('K'), 1);
  EXPECT_EQ(IO_KeyDown('K'), 0);
}

TEST_F(InputMessagesTest, KeyboardClearHoldsOffUntilANewKeyDown) {
  PushKey(true, SDL_SCANCODE_X, SDLK_x);
  Frame();
  RValue result{};
  RValue key{};
  RValue_FromReal(&key, 'X');
  // The key is still physically down, as no key-up was pushed. The next frame must read it as up
  // all the same.
  F_KeyboardClear(&result, nullptr, nullptr, 1, &key);
  Frame();
  EXPECT_EQ(IO_KeyDown('X'), 0);
  PushKey(true, SDL_SCANCODE_X, SDLK_x, KMOD_NONE, true);
  Frame();
  EXPECT_EQ(IO_KeyDown('X'), 1) << "the repeat's key-down holds it again";
  EXPECT_EQ(IO_KeyPressed('X'), 0);
}

}  // namespace
