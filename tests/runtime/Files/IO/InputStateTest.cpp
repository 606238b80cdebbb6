// The input state and the input step, driven through the window procedure's handlers without a
// window.
#include <gtest/gtest.h>

#include <string>

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/IO/InputBackend.h"
#include "runtime/Files/IO/InputSeams.h"
#include "runtime/Files/IO/InputState.h"
#include "runtime/Files/IO/InputStep.h"
#include "runtime/Files/IO/InputVariables.h"
#include "runtime/Win32/Window.h"

namespace {

class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_GameWindow = GameWindowState{};
    g_InputHooks = InputHooks{};
    IO_Init();
    IO_Update();  // the first latch of the run
  }
  void TearDown() override {
    IO_End();
    g_InputHooks = InputHooks{};
  }

  static void Type(const std::u16string& text) {
    for (char16_t unit : text) Input_Character(unit);
  }
};

TEST_F(InputStateTest, TheFirstLatchSeedsTheMessageStateFromTheFrame) {
  IO_End();
  IO_Init();
  g_InputFrame.keyHeld[int{'Q'}] = 1;  // e.g. a playback or a script wrote the frame before input ran
  g_InputFrame.currentKey = 'Q';
  IO_Update();
  EXPECT_EQ(IO_KeyDown('Q'), 1);
  EXPECT_EQ(g_InputFrame.currentKey, 'Q');
  g_InputFrame.keyHeld[int{'Q'}] = 0;
  IO_Update();
  EXPECT_EQ(IO_KeyDown('Q'), 1) << "held comes from the message state now";
}

TEST_F(InputStateTest, KeyboardKeyLastsUntilTheNextLatch) {
  Input_KeyDown('B', false);
  IO_Update();
  EXPECT_EQ(IO_GetKeyboardKey(), 'B');
  IO_SetKeyboardKey('C');
  EXPECT_EQ(IO_GetKeyboardKey(), 'C');
  IO_SetKeyboardKey(300);
  EXPECT_EQ(IO_GetKeyboardKey(), 'C') << "a value outside 0..255 is ignored";
  IO_Update();
  EXPECT_EQ(IO_GetKeyboardKey(), 'B');

  IO_SetLastKey('E');
  EXPECT_EQ(IO_GetLastKey(), 'E');
  IO_Update();
  EXPECT_EQ(IO_GetLastKey(), 'E');
  EXPECT_EQ(IO_GetKeyboardKey(), 0) << "setting the last key clears the current key";
}

TEST_F(InputStateTest, ReleasingTheCurrentKeyFallsBackToAnEarlierHeldKey) {
  Input_KeyDown('A', false);
  Input_KeyDown('S', false);
  Input_KeyUp('S');
  IO_Update();
  EXPECT_EQ(IO_GetKeyboardKey(), 'A');
  Input_KeyUp('A');
  IO_Update();
  EXPECT_EQ(IO_GetKeyboardKey(), 0);
  EXPECT_EQ(IO_GetLastKey(), 'S');
}

TEST_F(InputStateTest, TheKeyMapRenamesKeysBeforeTheyReachTheState) {
  IO_SetKeyMap('W', 38);
  Input_KeyDown('W', false);
  IO_Update();
  EXPECT_EQ(IO_KeyDown(38), 1);
  EXPECT_EQ(IO_KeyDown('W'), 0);
  IO_SetKeyMap('W', 999);
  Input_KeyDown('W', false);  // maps outside 0..255: ignored
  EXPECT_EQ(IO_GetKeyMap(300), 300);
  IO_SetKeyMap(300, 5);
  EXPECT_EQ(IO_GetKeyMap(300), 300);
  IO_ResetKeyMap();
  EXPECT_EQ(IO_GetKeyMap('W'), 'W');
}

TEST_F(InputStateTest, OutOfRangeQueriesAnswerZero) {
  g_InputFrame.keyHeld[255] = 1;
  g_InputFrame.buttonHeld[9][4] = 1;
  struct Case {
    int32_t answer;
    int32_t expected;
  };
  const Case cases[] = {
      {IO_KeyDown(255), 1},          {IO_KeyDown(256), 0},           {IO_KeyDown(-1), 0},
      {IO_MouseButtonDown(5, 9), 1}, {IO_MouseButtonDown(6, 9), 0},  {IO_MouseButtonDown(0, 9), 0},
      {IO_MouseButtonDown(5, 10), 0}, {IO_MouseButtonPressed(1, -1), 0}, {IO_WheelUp(10), 0},
      {IO_GetMouseButton(10), 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].answer, cases[i].expected) << i;
  IO_ClearKey(-3);
  IO_ClearMouseButton(9, 0);
  IO_ClearMouseDevice(12);  // writers ignore what is out of range
}

TEST_F(InputStateTest, ClearingLeavesTouchDevicesAndClearKeysKeepsTheString) {
  Type(u"hi");
  Input_KeyDown('H', false);
  Input_MouseButtonDown(2, 0, 0);
  Input_TouchDevice(4, 10, 10, true);
  IO_Update();
  ASSERT_EQ(IO_MouseButtonDown(1, 4), 1);

  IO_ClearKeys();
  EXPECT_EQ(IO_KeyDown('H'), 0);
  EXPECT_EQ(IO_MouseButtonDown(2, 0), 1);
  IO_Update();
  EXPECT_STREQ(IO_GetKeyboardString(), "hi");
  EXPECT_EQ(IO_KeyDown('H'), 0) << "both copies were cleared";

  IO_Clear();
  IO_Update();
  EXPECT_STREQ(IO_GetKeyboardString(), "");
  EXPECT_EQ(IO_MouseButtonDown(2, 0), 0);
  EXPECT_EQ(IO_MouseButtonDown(1, 4), 1) << "touch devices keep their state";
}

TEST_F(InputStateTest, TouchDevicesPressHoldAndRelease) {
  Input_TouchDevice(2, 5, 6, true);
  IO_Update();
  EXPECT_EQ(IO_MouseButtonPressed(1, 2), 1);
  EXPECT_EQ(IO_MouseButtonDown(1, 2), 1);
  IO_Update();
  EXPECT_EQ(IO_MouseButtonPressed(1, 2), 0);
  EXPECT_EQ(IO_MouseButtonDown(1, 2), 1);
  Input_TouchDevice(2, 7, 8, false);
  IO_Update();
  EXPECT_EQ(IO_MouseButtonDown(1, 2), 0);
  EXPECT_EQ(IO_MouseButtonReleased(1, 2), 1);
  EXPECT_EQ(g_InputFrame.deviceX[2], 7);
  IO_Update();
  EXPECT_EQ(IO_MouseButtonReleased(1, 2), 0);
}

TEST_F(InputStateTest, TheKeyboardStringStopsAtItsCapacity) {
  Type(std::u16string(1100, u'x'));
  IO_Update();
  EXPECT_EQ(g_KeyboardStringLength, IO_STRING_MAX_LENGTH);
  EXPECT_EQ(std::string(IO_GetKeyboardString()), std::string(IO_STRING_MAX_LENGTH, 'x'));
  Input_Character(8);
  Type(u"yz");
  IO_Update();
  const std::string text = IO_GetKeyboardString();
  EXPECT_EQ(text.size(), size_t(IO_STRING_MAX_LENGTH));
  EXPECT_EQ(text.back(), 'y') << "after a backspace one more character fits";
  Input_Character(7);  // control codes add nothing
  EXPECT_EQ(g_KeyboardStringLength, IO_STRING_MAX_LENGTH);
}

TEST_F(InputStateTest, SettingTheKeyboardStringLetsTypingGoOn) {
  IO_SetKeyboardStringText("ab\xC3\xA9");
  EXPECT_STREQ(IO_GetKeyboardString(), "ab\xC3\xA9");
  EXPECT_EQ(g_KeyboardStringLength, 3);
  Type(u"c");
  IO_Update();
  EXPECT_STREQ(IO_GetKeyboardString(), "ab\xC3\xA9" "c");

  RValue number{};
  RValue_FromReal(&number, 5);
  IO_SetKeyboardString(&number);
  EXPECT_STREQ(IO_GetKeyboardString(), "") << "a value that is not a string empties it";

  std::string longText(1500, 'q');
  IO_SetKeyboardStringText(longText.c_str());
  EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), size_t(IO_STRING_MAX_LENGTH));
}

TEST_F(InputStateTest, LastCharReadsAsTextAndTakesTheFirstByteOfAString) {
  Input_Character(0xE9);
  IO_Update();
  RValue text{};
  IO_GetLastChar(&text);
  EXPECT_STREQ(text.str->text, "\xC3\xA9");
  RValue_FreeIfRef(&text);

  RValue assigned{};
  RValue_SetString(&assigned, "\xC3\xA9t\xC3\xA9");
  IO_SetLastChar(&assigned);
  EXPECT_EQ(g_InputFrame.lastChar, int32_t(static_cast<signed char>('\xC3')));
  EXPECT_EQ(g_InputMessage.lastChar, g_InputFrame.lastChar);
  RValue_FreeIfRef(&assigned);
  RValue number{};
  RValue_FromReal(&number, 65);
  IO_SetLastChar(&number);
  EXPECT_EQ(g_InputFrame.lastChar, int32_t(static_cast<signed char>('\xC3')));
}

TEST_F(InputStateTest, MouseButtonVariablesTakeOnlyRealButtons) {
  IO_SetMouseButton(3, 4);
  EXPECT_EQ(IO_GetMouseButton(3), 4);
  IO_SetMouseButton(3, 6);
  IO_SetMouseButton(10, 1);
  EXPECT_EQ(IO_GetMouseButton(3), 4);
  IO_SetMouseLastButton(0, 5);
  EXPECT_EQ(IO_GetMouseLastButton(0), 5);
}

TEST_F(InputStateTest, PlaybackTakesThePlaceOfTheLatch) {
  static int recordedFrames, gamepadFrames;
  static bool playing;
  recordedFrames = gamepadFrames = 0;
  playing = true;
  g_InputHooks.playbackFrame = [] {
    if (playing) g_InputFrame.keyPressed[int{'P'}] = 1;
    return playing;
  };
  g_InputHooks.updateGamepads = [] { ++gamepadFrames; };
  g_InputHooks.recordFileFrame = [] { ++recordedFrames; };
  Input_KeyDown('L', false);
  IO_Update();
  EXPECT_EQ(IO_KeyPressed('P'), 1);
  EXPECT_EQ(IO_KeyPressed('L'), 0) << "the message state waits while the playback runs";
  EXPECT_EQ(gamepadFrames, 0);
  EXPECT_EQ(recordedFrames, 1);
  playing = false;
  IO_Update();
  EXPECT_EQ(IO_KeyPressed('P'), 0);
  EXPECT_EQ(IO_KeyPressed('L'), 1);
  EXPECT_EQ(gamepadFrames, 1);
}

}  // namespace
