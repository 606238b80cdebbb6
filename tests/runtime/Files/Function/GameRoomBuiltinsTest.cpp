// The room and game built-ins: each leaves its request in the pending-room word, with the
// messages the requests give when they are refused or go past the room order.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "runtime/Win32/ProgramEntry.h"

namespace {

using value_test::ErrorCapture;
using namespace game_builtins;

// Rooms 0 to 3, with the order 2, 0, 3 (room 1 exists but is not in the order).
class GameRoomBuiltinsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Freeing first matters because the tests name rooms by index, so the four adds have to start
    // from an empty room list.
    Room_FreeAll();
    for (int32_t i = 0; i < 4; ++i) Room_Add();
    // The buffer is 160 zeroed bytes. The four int32 values below take 16 of them, bytes 128 to
    // 143, and the rest stays zero.
    std::vector<uint8_t> header(160, 0);
    const int32_t order[] = {3, 2, 0, 3};  // count, then the indices
    std::memcpy(header.data() + 128, order, sizeof order);
    // A refused order ends the setup here, and gtest then skips the test body, whose next and
    // previous answers all rest on the order 2, 0, 3.
    ASSERT_TRUE(Room_LoadOrder(header.data(), uint32_t(header.size()), 17));
    g_PendingRoom = kRoomChangeNone;
    g_CurrentRoomIndex = 0;
    g_ExitCode = 0;
  }
  void TearDown() override {
    // These globals outlive the fixture, so each is put back by hand. The current index becomes -1
    // because the rooms it could name are freed below.
    g_PendingRoom = kRoomChangeNone;
    g_CurrentRoomIndex = -1;
    g_ExitCode = 0;
    g_VariableGameState.transitionKind = 0;
    Room_FreeAll();
  }

  // Runs a handler directly, without a registry lookup. An undefined result becomes -999, which
  // keeps "no answer" apart from the 0 and -1 that handlers here can return. Other kinds are read
  // as a real.
  static double Call(BuiltinFunctionHandler handler, std::initializer_list<double> arguments) {
    const value_test::Value result =
        call_test::CallHandler(handler, "builtin", nullptr, nullptr, call_test::Numbers(arguments));
    return RValue_Kind(&result.v) == KIND_UNDEFINED ? -999 : result.v.real;
  }
};

TEST_F(GameRoomBuiltinsTest, RequestsLeaveThePendingRoom) {
  struct Case {
    const char* name;
    int32_t current;
    BuiltinFunctionHandler handler;
    std::vector<double> arguments;
    int32_t pending;
    const char* error;  // null: none
  };
  // From room 0, the middle of 2, 0, 3, next is 3 and previous is 2. Stepping past either end
  // leaves kRoomChangeAbort as well as the message, and so does a missing room. Restarting the
  // room requests the current index again.
  const Case cases[] = {
      {"goto", 0, F_RoomGoto, {1}, 1, nullptr},
      {"goto a missing room", 0, F_RoomGoto, {9}, kRoomChangeAbort, "Unexisting room number: 9"},
      {"goto next", 0, F_RoomGotoNext, {}, 3, nullptr},
      {"goto previous", 0, F_RoomGotoPrevious, {}, 2, nullptr},
      {"next after the last", 3, F_RoomGotoNext, {}, kRoomChangeAbort, "Moving to next room after the last room."},
      {"previous before the first", 2, F_RoomGotoPrevious, {}, kRoomChangeAbort,
       "Moving to previous room before the first room."},
      {"restart the room", 3, F_RoomRestart, {}, 3, nullptr},
      {"restart the game", 0, F_GameRestart, {}, kRoomChangeRestart, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs its own capture, since a row without an error expects a count of 0 even when
    // it follows a failing row.
    ErrorCapture errors;
    // The abort left by an earlier row would otherwise count as exiting and block the next room
    // change.
    g_PendingRoom = kRoomChangeNone;
    g_CurrentRoomIndex = c.current;
    g_VariableGameState.transitionKind = 5;
    RValue result{};
    RValue_InitUndefined(&result);
    std::vector<RValue> values;
    for (double a : c.arguments) {
      RValue v{};
      v.flags = 0;
      RValue_FromReal(&v, a);
      values.push_back(v);
    }
    // Rows without arguments pass a count of 0, so the pointer beside it must not be read then.
    c.handler(&result, nullptr, nullptr, static_cast<int32_t>(values.size()), values.data());
    EXPECT_EQ(g_PendingRoom, c.pending);
    if (c.error != nullptr) {
      EXPECT_EQ(errors.Last(), c.error);
    } else {
      EXPECT_EQ(errors.Count(), 0u);
    }
  }
}

TEST_F(GameRoomBuiltinsTest, RoomChangesAreRefusedWhileTheGameExits) {
  for (int32_t exiting : {kRoomChangeGameEnd, kRoomChangeAbort}) {
    // The capture is made anew for each value because the comparison is with the whole text, which
    // must hold just one message.
    ConsoleCapture console(g_DebugConsole);
    g_PendingRoom = exiting;
    Call(F_RoomGoto, {1});
    EXPECT_EQ(g_PendingRoom, exiting);
    EXPECT_EQ(console.text, "Unable to change room when exiting the game\n");
  }
}

TEST_F(GameRoomBuiltinsTest, NextAndPreviousRoomOfTheOrder) {
  struct Case {
    double room, next, previous;
  };
  // The answer is -1 past either end of the order, and also for room 1, which exists outside the
  // order, and room 9, which does not exist.
  for (const Case& c : {Case{2, 0, -1}, Case{0, 3, 2}, Case{3, -1, 0}, Case{1, -1, -1}, Case{9, -1, -1}}) {
    EXPECT_EQ(Call(F_RoomNext, {c.room}), c.next) << c.room;
    EXPECT_EQ(Call(F_RoomPrevious, {c.room}), c.previous) << c.room;
  }
}

TEST_F(GameRoomBuiltinsTest, GameEndLogsOnceAndKeepsTheExitCode) {
  ConsoleCapture output(g_ReleaseConsole);
  Call(F_GameEnd, {3});
  // The second call finds the game end already pending, so it logs nothing and does not replace
  // the exit code 3 with a default.
  Call(F_GameEnd, {});
  EXPECT_EQ(output.text, "###game_end###3\n");
  EXPECT_EQ(g_PendingRoom, kRoomChangeGameEnd);
  EXPECT_EQ(g_ExitCode, 3);

  // Clearing the pending word lets the next request log again. It carries no argument, so the 3 it
  // prints can only come from g_ExitCode.
  g_PendingRoom = kRoomChangeNone;
  output.text.clear();
  KVC_GameEnd(0, nullptr);
  EXPECT_EQ(output.text, "###game_end###3\n");  // the stored code
}

TEST_F(GameRoomBuiltinsTest, TransitionsAnswerMinusOne) {
  EXPECT_EQ(Call(F_TransitionDefine, {1, 2}), -1);
  EXPECT_EQ(Call(F_TransitionExists, {1}), -1);
}

TEST_F(GameRoomBuiltinsTest, SchedulerResolutionIsKeptUntilReleased) {
  ConsoleCapture console(g_DebugConsole);
  EXPECT_EQ(Call(F_SchedulerResolutionGet, {}), -1);
  Call(F_SchedulerResolutionSet, {2});
  EXPECT_EQ(Call(F_SchedulerResolutionGet, {}), 2);
  // Setting 0 releases the resolution without storing a new one: the getter goes back to -1 and
  // the console gets just the "Unsetting" line.
  Call(F_SchedulerResolutionSet, {0});
  EXPECT_EQ(Call(F_SchedulerResolutionGet, {}), -1);
  EXPECT_EQ(console.text, "Setting scheduler resolution to 2\nUnsetting previous scheduler resolution of 2\n");
}

}  // namespace
