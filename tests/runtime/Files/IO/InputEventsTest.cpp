// The keyboard and mouse event passes against a fake dispatcher.
#include <gtest/gtest.h>

#include "runtime/Files/IO/InputBackend.h"
#include "runtime/Files/IO/InputEvents.h"
#include "runtime/Files/IO/InputFakeDispatch.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/InputStep.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Win32/Window.h"

namespace {

using input_test::kEnterLeave;
using input_test::kGesture;
using input_test::kUnderPointer;
using input_test::Raised;
using input_test::RaisedEvents;

// Input is fed through the Input_* calls, IO_Update turns it into the state of one frame, and an
// event pass raises events from that state into the fake dispatcher's list. A test that skips
// IO_Update sees the previous frame.
class InputEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_GameWindow = GameWindowState{};
    LayoutGeneration2 = false;
    IO_Init();
    // Starts each test from a completed frame with no input.
    IO_Update();
    input_test::InstallFakeDispatch();
  }
  void TearDown() override {
    input_test::RemoveFakeDispatch();
    IO_End();
    LayoutGeneration2 = false;
  }

  // The mouse events raised this frame, without the gesture step and the enter/leave pass.
  static Raised MouseEvents() {
    Event_MousePass();
    Raised events;
    for (const auto& e : RaisedEvents()) {
      if (e.first != kGesture && e.first != kEnterLeave) events.push_back(e);
    }
    // Emptied so the next call returns only the events of its own pass. The enter/leave and
    // gesture entries are dropped with the rest.
    RaisedEvents().clear();
    return events;
  }
};

TEST_F(InputEventsTest, HeldKeysRaiseKeyboardEventsEveryFrameInKeyOrder) {
  // B goes down before A, yet A's events come first: the pass walks the key codes and not the
  // order of arrival.
  Input_KeyDown('B', false);
  Input_KeyDown('A', false);
  IO_Update();
  Event_KeyboardPass();
  // A newly pressed key raises both its keyboard and its keypress event. Code 1 stands for any key
  // and follows the real keys; code 0 stands for no key, here because nothing was released.
  const Raised first = {{EVENT_KEYBOARD, 'A'}, {EVENT_KEYPRESS, 'A'}, {EVENT_KEYBOARD, 'B'},
                        {EVENT_KEYPRESS, 'B'}, {EVENT_KEYBOARD, 1},   {EVENT_KEYPRESS, 1},
                        {EVENT_KEYRELEASE, 0}};
  EXPECT_EQ(RaisedEvents(), first);
  RaisedEvents().clear();
  IO_Update();
  Event_KeyboardPass();
  // In the second frame the keys are held but no longer new, so the keypress events shrink to the
  // single "no key" one.
  const Raised held = {{EVENT_KEYBOARD, 'A'}, {EVENT_KEYBOARD, 'B'}, {EVENT_KEYBOARD, 1},
                       {EVENT_KEYPRESS, 0},  {EVENT_KEYRELEASE, 0}};
  EXPECT_EQ(RaisedEvents(), held);
}

TEST_F(InputEventsTest, PseudoKeysAndMouseCodesRaiseNoKeyEventsOfTheirOwn) {
  // Set directly in the frame, as no real key lies behind these codes. With nothing else held, all
  // three kinds report code 0.
  g_InputFrame.keyHeld[1] = g_InputFrame.keyHeld[5] = 1;
  Event_KeyboardPass();
  const Raised idle = {{EVENT_KEYBOARD, 0}, {EVENT_KEYPRESS, 0}, {EVENT_KEYRELEASE, 0}};
  EXPECT_EQ(RaisedEvents(), idle);
}

TEST_F(InputEventsTest, PlaybackSpareFlagsCountAsAnyKey) {
  g_InputFrame.spareAnyPressed = 1;
  Event_KeyboardPass();
  const Raised any = {{EVENT_KEYBOARD, 1}, {EVENT_KEYPRESS, 1}, {EVENT_KEYRELEASE, 0}};
  EXPECT_EQ(RaisedEvents(), any);
}

TEST_F(InputEventsTest, MouseEventsFollowTheLayoutGenerationOrder) {
  struct Case {
    bool generation2;
    Raised expected;
  };
  // Both cases raise the same five events in two groups, one with 0 and 50, the other with 4, 12
  // and 53. The layout generation only decides which group comes first.
  const Case cases[] = {
      {false,
       {{kUnderPointer, 0}, {EVENT_MOUSE, 50}, {kUnderPointer, 4}, {EVENT_MOUSE, 12},
        {EVENT_MOUSE, 53}}},
      {true,
       {{kUnderPointer, 4}, {EVENT_MOUSE, 12}, {EVENT_MOUSE, 53}, {kUnderPointer, 0},
        {EVENT_MOUSE, 50}}},
  };
  for (const Case& c : cases) {
    LayoutGeneration2 = c.generation2;
    // Drops the button held since the previous case; otherwise the second case would see no new
    // press.
    IO_Clear();
    IO_Update();
    RaisedEvents().clear();
    Input_MouseButtonDown(1, 3, 3);
    IO_Update();
    EXPECT_EQ(MouseEvents(), c.expected) << "generation 2: " << c.generation2;
  }
}

TEST_F(InputEventsTest, MousePassRaisesNoButtonReleasesAndWheel) {
  EXPECT_EQ(MouseEvents(), (Raised{{kUnderPointer, MOUSE_NO_BUTTON}}));

  Input_MouseButtonDown(3, 0, 0);
  IO_Update();
  // Called only to use up the press, so the next frame holds nothing but the release and the
  // wheel.
  MouseEvents();
  Input_MouseButtonUp(3, 0, 0);
  Input_MouseWheel(true);
  // Both directions turn within one frame and both must be reported; neither cancels the other.
  Input_MouseWheel(false);
  IO_Update();
  const Raised released = {{kUnderPointer, MOUSE_NO_BUTTON}, {kUnderPointer, 9},
                           {EVENT_MOUSE, 13},                {EVENT_MOUSE, 58},
                           {EVENT_MOUSE, MOUSE_WHEEL_UP},    {EVENT_MOUSE, MOUSE_WHEEL_DOWN}};
  EXPECT_EQ(MouseEvents(), released);

  Input_MouseButtonDown(4, 0, 0);  // the extra buttons raise no button events
  IO_Update();
  // Button 4 is down, yet the pass still reports that no button is.
  EXPECT_EQ(MouseEvents(), (Raised{{kUnderPointer, MOUSE_NO_BUTTON}}));
}

TEST_F(InputEventsTest, MousePassStartsWithGesturesAndTracksTheRoomPosition) {
  // The window position reaches the room variables in two steps: IO_Update takes it into the
  // frame, then the mouse pass converts it.
  g_GameWindow.mouseX = 12;
  g_GameWindow.mouseY = 34;
  IO_Update();
  Event_MousePass();
  ASSERT_FALSE(RaisedEvents().empty());
  EXPECT_EQ(RaisedEvents().front(), std::make_pair(kGesture, 0));
  EXPECT_EQ(g_MouseRoomX, 12) << "with no room the room position is the window position";
  EXPECT_EQ(g_MouseRoomY, 34);
  g_GameWindow.mouseX = 50;
  IO_Update();
  Event_MousePass();
  // The previous position is the one of the last pass, so it moves on only when a pass runs.
  EXPECT_EQ(g_MouseRoomPreviousX, 12);
  EXPECT_EQ(g_MouseRoomX, 50);
}

}  // namespace
