// The game window's message procedure, driven by injected SDL events on the driver without a
// display, and by messages sent to it directly.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/window/HostWindow.h"
#include "host/window/WindowMessages.h"
#include "runtime/Files/Graphics_API/WinMetro/FrameTiming.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Shell/WindowHooks.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Win32/Window.h"

namespace {

// The hooks that SetUp installs are lambdas without captures, so they can reach the running test
// only through the global g_Rec.
struct Recorded {
  std::vector<std::pair<int, bool>> keys;  // key, down
  int clearKeys = 0;
  int pauses = 0;
  std::vector<bool> fullscreenSwitches;
  std::vector<int> touchDevices;
  // Set by the test, not by a hook: it is the answer the mouseWheel hook gives, and so decides
  // what the window procedure returns.
  bool wheelTaken = true;
  int wheelModifiers = 0;
};
Recorded g_Rec;

// Each test gets reset globals, recording hooks and a 320 x 200 window on the dummy driver. The
// Push helpers only queue an SDL event, which takes effect at the next ProcessMessages; Send calls
// the procedure at once and gives back its result.
class WindowProcedureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These globals outlive a test, so a capture count, a countdown or a touch entry left by one
    // would change the results of the next.
    g_Rec = Recorded{};
    g_GameWindow = GameWindowState{};
    g_Display = DisplayState{};
    g_DisplayResetCountdown = 0;
    g_Running = 1;
    g_Quit = false;
    g_WindowSettings = WindowSettings{};
    g_WindowSettings.windowWidth = 320;
    g_WindowSettings.windowHeight = 200;
    g_WindowHooks = WindowHooks{};
    g_WindowHooks.keyDown = [](int key, int, bool) { g_Rec.keys.push_back({key, true}); };
    g_WindowHooks.keyUp = [](int key, int) { g_Rec.keys.push_back({key, false}); };
    g_WindowHooks.clearKeys = [] { ++g_Rec.clearKeys; };
    g_WindowHooks.requestSystemPause = [] { ++g_Rec.pauses; };
    g_WindowHooks.setFullscreen = [](bool on) { g_Rec.fullscreenSwitches.push_back(on); };
    g_WindowHooks.touchDevice = [](int device, int, int, bool) {
      g_Rec.touchDevices.push_back(device);
    };
    g_WindowHooks.mouseWheel = [](bool, int modifiers, int, int) {
      g_Rec.wheelModifiers = modifiers;
      return g_Rec.wheelTaken;
    };
    // The console is swapped before the window exists, so whatever creation prints also lands in
    // this fixture's output.
    savedOutput = g_ReleaseConsole;
    g_ReleaseConsole = &output;
    ASSERT_TRUE(host::VideoInit(host::VideoDriver::Dummy));
    Window_Create(320, 200);
    ASSERT_NE(g_GameWindow.handle, nullptr);
    // Handles what creating the window queued, so that tests see only their own events. Only the
    // keys are cleared afterwards; the focus test's exact counts rely on creation leaving
    // clearKeys and pauses at zero.
    ProcessMessages();
    g_Rec.keys.clear();
  }

  void TearDown() override {
    // The handle is already null when a test destroyed the window itself. The window has to go
    // before the video subsystem it belongs to.
    if (g_GameWindow.handle) Window_Destroy(g_GameWindow.handle);
    host::VideoQuit();
    // The global points at a member of this fixture, which is gone once the test ends.
    g_ReleaseConsole = savedOutput;
    g_WindowHooks = WindowHooks{};
    g_DisplayResetCountdown = 0;
    g_Running = 0;
  }

  uint32_t Id() const { return host::WindowSystemId(g_GameWindow.handle); }

  // For a size event data1 is the width and data2 the height. SDL copies the event into its queue,
  // so the local may go out of scope.
  void PushWindowEvent(uint8_t event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = Id();
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }

  // A pushed event does not update SDL's own keyboard state, so a key pressed with Alt or Control
  // held must carry that modifier in mod itself.
  void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = Id();
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }

  int64_t Send(uint32_t message, uint64_t wparam, int64_t lparam) {
    return Window_Procedure(g_GameWindow.handle, message, wparam, lparam);
  }

  std::string Output() const { return output.Text(); }

  TErrStreamConsole output;
  tagIConsole* savedOutput = nullptr;
};

TEST_F(WindowProcedureTest, SizeAsksForADisplayResetAfterTheFirstSizeMessage) {
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  ProcessMessages();
  EXPECT_EQ(g_DisplayResetCountdown, 0) << "the first size message is not a resize";
  // The size is the same as before: it is being the second message that makes it count, not a
  // change in the numbers.
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  ProcessMessages();
  EXPECT_EQ(g_DisplayResetCountdown, kDisplayResetFrames);
  EXPECT_EQ(g_Display.savedClientWidth, 640);
  EXPECT_EQ(g_Display.savedClientHeight, 480);
  EXPECT_TRUE(g_GameWindow.sizeChanged);
  // While the reset counts down, further sizes wait for it.
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
  ProcessMessages();
  EXPECT_EQ(g_Display.savedClientWidth, 640);
  // Ends the wait by hand; otherwise the next size would be ignored like the 800 x 600 one.
  g_DisplayResetCountdown = 0;
  // Only the width is empty, yet both saved sides become -1: the 480 is not kept.
  Send(host::WM_SIZE, 0, host::PackPoint(0, 480));
  EXPECT_EQ(g_Display.savedClientWidth, -1) << "an empty side asks for the window's own size";
  EXPECT_EQ(g_Display.savedClientHeight, -1);
}

TEST_F(WindowProcedureTest, SizeMessagesThatAreNotResizesAreIgnored) {
  Send(host::WM_SIZE, 0, host::PackPoint(100, 100));  // uses up the one-shot
  struct Case {
    const char* what;
    // The message's wparam, as in Win32: 0 restored, 1 minimised, 2 maximised.
    uint64_t kind;
    bool sizing, fullscreen, resizingSwapChain;
  };
  const Case cases[] = {{"minimised", 1, false, false, false},
                        {"while sizing", 0, true, false, false},
                        {"in fullscreen", 2, false, true, false},
                        {"while the swap chain resizes", 0, false, false, true}};
  for (const Case& c : cases) {
    g_GameWindow.sizing = c.sizing;
    g_Display.fullscreenRequested = c.fullscreen;
    g_Display.swapChainResizing = c.resizingSwapChain;
    // Cleared for each case, so a countdown started by one cannot be blamed on the next.
    g_DisplayResetCountdown = 0;
    Send(host::WM_SIZE, c.kind, host::PackPoint(500, 400));
    EXPECT_EQ(g_DisplayResetCountdown, 0) << c.what;
  }
  // With the flags down, the same kind 2 that was ignored in fullscreen now starts the countdown,
  // so it was the flag that held it back.
  g_GameWindow.sizing = false;
  g_Display.fullscreenRequested = false;
  g_Display.swapChainResizing = false;
  Send(host::WM_SIZE, 2, host::PackPoint(500, 400));
  EXPECT_EQ(g_DisplayResetCountdown, kDisplayResetFrames) << "enlarged to the screen";
}

TEST_F(WindowProcedureTest, EndOfSizingAsksForTheClientSize) {
  EXPECT_EQ(Send(host::WM_SIZING, 0, 0), 0);
  EXPECT_TRUE(g_GameWindow.sizing);
  // This message carries no size, so the 320 x 200 expected below is read from the window. No
  // WM_SIZE came first, so the rule about the first size message does not apply here.
  EXPECT_EQ(Send(host::WM_EXITSIZEMOVE, 0, 0), 0);
  EXPECT_FALSE(g_GameWindow.sizing);
  EXPECT_EQ(g_DisplayResetCountdown, kDisplayResetFrames);
  EXPECT_EQ(g_Display.savedClientWidth, 320);
  EXPECT_EQ(g_Display.savedClientHeight, 200);
}

TEST_F(WindowProcedureTest, FocusFollowsActivationAndLosingItPauses) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  ProcessMessages();
  EXPECT_TRUE(g_GameWindow.hasFocus);
  EXPECT_EQ(g_Rec.clearKeys, 1);
  EXPECT_EQ(g_Rec.pauses, 0);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  ProcessMessages();
  EXPECT_FALSE(g_GameWindow.hasFocus);
  EXPECT_EQ(g_Rec.clearKeys, 2) << "keys are cleared on both changes";
  EXPECT_EQ(g_Rec.pauses, 1);
  EXPECT_TRUE(g_Running) << "focus changes do not end the game";
}

TEST_F(WindowProcedureTest, CloseLogsTheGameEndAndStopsTheLoop) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  ProcessMessages();
  EXPECT_NE(Output().find("###game_end###254\n"), std::string::npos);
  EXPECT_FALSE(g_Running);
  EXPECT_TRUE(g_Quit);
  EXPECT_NE(g_GameWindow.handle, nullptr) << "closing does not destroy the window";
}

TEST_F(WindowProcedureTest, AltF4ClosesThroughTheCloseMessage) {
  PushKey(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
  PushKey(true, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
  ProcessMessages();
  EXPECT_NE(Output().find("###game_end###254\n"), std::string::npos);
  EXPECT_TRUE(g_Quit);
  // Win32 key codes: 18 is Alt and 164 left Alt, both recorded for the one press.
  std::vector<std::pair<int, bool>> expected = {{18, true}, {164, true}};
  EXPECT_EQ(g_Rec.keys, expected) << "F4 itself is not recorded";
}

TEST_F(WindowProcedureTest, ControlAndAltRecordTheGenericAndTheSidedKey) {
  PushKey(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL);
  PushKey(false, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE);
  PushKey(true, SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT);
  PushKey(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT);
  PushKey(true, SDL_SCANCODE_Q, SDLK_q, KMOD_NONE);
  ProcessMessages();
  // Control (17) and right Control (163) come in the same order on press and release. Right Alt
  // gives 18 and 165, but right Shift only the generic 16. The letter is recorded as the capital's
  // code although SDL's symbol is the small one.
  std::vector<std::pair<int, bool>> expected = {{17, true}, {163, true}, {17, false}, {163, false},
                                                {18, true}, {165, true}, {16, true},  {'Q', true}};
  EXPECT_EQ(g_Rec.keys, expected);
}

// The capture is a count, not a flag: two buttons down make 2, and the first release leaves 1, so
// the mouse stays captured until the second.
TEST_F(WindowProcedureTest, TheMouseStaysCapturedWhileAnyButtonIsHeld) {
  Send(host::WM_LBUTTONDOWN, host::MK_LBUTTON, host::PackPoint(5, 5));
  Send(host::WM_RBUTTONDOWN, host::MK_RBUTTON, host::PackPoint(5, 5));
  EXPECT_EQ(g_GameWindow.captureCount, 2);
  Send(host::WM_LBUTTONUP, 0, host::PackPoint(5, 5));
  EXPECT_EQ(g_GameWindow.captureCount, 1);
  Send(host::WM_RBUTTONUP, 0, host::PackPoint(5, 5));
  EXPECT_EQ(g_GameWindow.captureCount, 0);
  Send(host::WM_NCLBUTTONUP, 0, 0);
  EXPECT_EQ(g_GameWindow.captureCount, 0) << "never below zero";
}

TEST_F(WindowProcedureTest, PointerTableMirrorsTenDevicesAndRefusesWhenFull) {
  // Ids start at 1, so entry n holds id n + 1; id 4 below is therefore entry 3. Every pointer gets
  // an entry, but the hook hears of only kTouchDeviceCount of them.
  for (int id = 0; id < kTouchPointerCount; ++id)
    Send(host::WM_POINTERDOWN, uint64_t(id + 1), host::PackPoint(id, 7));
  EXPECT_EQ(g_Rec.touchDevices.size(), size_t(kTouchDeviceCount));
  EXPECT_EQ(g_GameWindow.touch[127].id, 128);
  // The top bit is set, so the constant is written unsigned and cast to the signed state. A press
  // ends in 3, a move in 2, and a release leaves 0.
  EXPECT_EQ(g_GameWindow.touch[3].state, int32_t(0x80000003u));
  // The table is full, so the new pointer is dropped and no entry is overwritten.
  Send(host::WM_POINTERDOWN, 500, host::PackPoint(1, 1));
  for (const TouchPointer& p : g_GameWindow.touch) EXPECT_NE(p.id, 500);
  Send(host::WM_POINTERUPDATE, 4, host::PackPoint(30, 31));
  EXPECT_EQ(g_GameWindow.touch[3].x, 30);
  EXPECT_EQ(g_GameWindow.touch[3].state, int32_t(0x80000002u));
  Send(host::WM_POINTERUP, 4, host::PackPoint(30, 31));
  EXPECT_EQ(g_GameWindow.touch[3].state, 0);
  Send(host::WM_POINTERDOWN, 500, host::PackPoint(1, 1));
  EXPECT_EQ(g_GameWindow.touch[3].id, 500) << "the freed entry is taken";
}

TEST_F(WindowProcedureTest, AltEnterSwitchesFullscreenOnlyWhenTheOptionAllows) {
  g_WindowSettings.altEnterFullscreen = false;
  // The first try sends the system command directly; the second goes through SDL as Return with
  // Alt held, which covers the translation too.
  EXPECT_EQ(Send(host::WM_SYSCOMMAND, host::SC_KEYMENU, '\r'), 0);
  EXPECT_TRUE(g_Rec.fullscreenSwitches.empty());
  g_WindowSettings.altEnterFullscreen = true;
  PushKey(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  ProcessMessages();
  // Exactly one switch, and to fullscreen.
  EXPECT_EQ(g_Rec.fullscreenSwitches, std::vector<bool>{true});
}

TEST_F(WindowProcedureTest, WheelReportsModifiersAndWhetherInputTookIt) {
  // The wheel delta sits in the high word and the held buttons in the low word. The cast to 16
  // bits keeps the negative delta's sign from filling the bits above.
  uint64_t wparam =
      (uint64_t(uint16_t(-host::kWheelDelta)) << 16) | host::MK_LBUTTON | host::MK_MBUTTON;
  EXPECT_EQ(Send(host::WM_MOUSEWHEEL, wparam, host::PackPoint(3, 4)), 0);
  // The two held buttons reach the hook as 8 and 32, together 40.
  EXPECT_EQ(g_Rec.wheelModifiers, 8 | 32);
  g_Rec.wheelTaken = false;
  // The result is 0 when the hook took the wheel and 1 when it did not.
  EXPECT_EQ(Send(host::WM_MOUSEWHEEL, wparam, host::PackPoint(3, 4)), 1);
}

TEST_F(WindowProcedureTest, DestroyingTheWindowEndsTheLoop) {
  // The handle is null as soon as this returns, while the loop's flags are checked only after the
  // messages have been processed.
  Window_Destroy(g_GameWindow.handle);
  EXPECT_EQ(g_GameWindow.handle, nullptr);
  ProcessMessages();
  EXPECT_TRUE(g_Quit);
  EXPECT_FALSE(g_Running);
}

// Plain arithmetic on the sizes passed in, so it needs neither the fixture nor a window.
TEST(WindowCreate, FitsTheScreenKeepingTheAspectWhenAsked) {
  struct Case {
    int width, height, screenWidth, screenHeight, border;
    bool keepAspect;
    int expectedWidth, expectedHeight;
  };
  // In the first case the width is halved to 1000 and the height follows to 500; without the
  // aspect only the width is cut. In the third the border leaves 1080 - 40 = 1040 rows, and 800 *
  // 1040 / 1200 = 693.3 is cut to 693. A window that already fits is not enlarged.
  const Case cases[] = {{2000, 1000, 1000, 2000, 0, true, 1000, 500},
                        {2000, 1000, 1000, 2000, 0, false, 1000, 1000},
                        {800, 1200, 1920, 1080, 40, true, 693, 1040},
                        {800, 1200, 1920, 1080, 40, false, 800, 1040},
                        {640, 480, 1920, 1080, 40, true, 640, 480}};
  for (const Case& c : cases) {
    // The function changes its arguments in place, so it works on copies and the case keeps its
    // sizes for the messages.
    int w = c.width, h = c.height;
    Window_FitToScreen(&w, &h, c.screenWidth, c.screenHeight, c.border, c.keepAspect);
    EXPECT_EQ(w, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.expectedHeight) << c.width << "x" << c.height;
  }
}

}  // namespace
