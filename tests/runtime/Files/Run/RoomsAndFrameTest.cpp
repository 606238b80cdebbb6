// A built game of three rooms run headless frame by frame: the order of events at the game's
// start, in a frame and across room changes, restarts and the game's end, persistent instances
// and rooms, and the messages of bad room requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Option/Options.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Run/RunWorldTestSupport.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Console.h"
#include "runtime/Win32/Window.h"

namespace {

using run_test::kFirstRoom;
using run_test::kPersistentRoom;
using run_test::kSecondRoom;
using Entries = std::vector<std::string>;

class RoomsAndFrameTest : public run_test::RunWorld {
 protected:
  // Loading is kept apart from StartGame, which each test calls itself, so that a test can set a
  // pending room before the first one is entered.
  void SetUp() override { LoadGame(); }

  // Runs `request` inside the first event logged as `entry`.
  static void RequestIn(const std::string& entry, void (*request)()) {
    // The hook outlives this call, so it holds its own copies of the entry and the request. The
    // whole text must match, id included, and the request runs again whenever the same entry is
    // logged.
    run_test::OnEvent() = [entry, request](const std::string& logged, CInstance*) {
      if (logged == entry) request();
    };
  }
};

TEST_F(RoomsAndFrameTest, TheFirstRoomRaisesCreationThenGameStartThenRoomStart) {
  StartGame();
  // PreCreate and Create run as a pair for one instance before the next is made, whereas GameStart
  // and RoomStart each go round all instances once every one of them exists.
  EXPECT_EQ(TakeLog(), (Entries{"PreCreate 100001", "Create 100001", "PreCreate 100002", "Create 100002",
                                "GameStart 100001", "GameStart 100002", "RoomStart 100001", "RoomStart 100002"}));
  EXPECT_EQ(g_CurrentRoomIndex, kFirstRoom);
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100001, 100002}));
  EXPECT_TRUE((Instance_FindById(100001)->instanceFlags & INSTANCE_CREATED) != 0);
}

TEST_F(RoomsAndFrameTest, AFrameRunsItsGroupsInOrderAndCountsItself) {
  StartGame();
  // An alarm set to 1 runs out in the very next frame. Only this instance has one set, so the log
  // below holds a single Alarm entry, between Network and the Step group.
  Instance_FindById(100001)->SetAlarm(0, 1);
  TakeLog();
  EXPECT_FALSE(Frame());
  EXPECT_EQ(TakeLog(), (Entries{"BeginStep 100001", "BeginStep 100002", "Network", "Alarm 100001", "Step 100001",
                                "Step 100002", "EndStep 100001", "EndStep 100002", "Particles"}));
  EXPECT_EQ(g_FrameCounter, 1);
}

TEST_F(RoomsAndFrameTest, RoomGotoInBeginStepStopsTheUpdateAndChangesRoomAfterTheFrame) {
  StartGame();
  TakeLog();
  RequestIn("BeginStep 100001", [] { Command_RoomGoto(kSecondRoom); });
  // False means the loop goes on: a room change does not end the game.
  EXPECT_FALSE(Frame());
  // Nothing after the Begin Step group: the rest of the update, the draw and the count are
  // skipped; the dispatcher holds the keeper's Begin Step back once the request is pending.
  EXPECT_EQ(TakeLog(), (Entries{"BeginStep 100001", "RoomEnd 100001", "RoomEnd 100002",
                                "PreCreate 100003", "Create 100003", "RoomStart 100003", "RoomStart 100002"}));
  EXPECT_EQ(g_FrameCounter, 0);
  EXPECT_EQ(g_CurrentRoomIndex, kSecondRoom);
  // The request is used up by the change, so the next frame does not enter the room again.
  EXPECT_EQ(g_PendingRoom, kRoomChangeNone);
  // The keeper came through without creation events; the walker of the first room is gone.
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100003, 100002}));
  EXPECT_EQ(Instance_FindById(100001), nullptr);
}

TEST_F(RoomsAndFrameTest, TheLaterOfTwoRequestsInOneStepWins) {
  StartGame();
  // Both requests name rooms that exist and are made within one event, so the second replaces one
  // still pending, and the first room is never entered.
  RequestIn("Step 100001", [] {
    Command_RoomGoto(kPersistentRoom);
    Command_RoomGoto(kSecondRoom);
  });
  Frame();
  EXPECT_EQ(g_CurrentRoomIndex, kSecondRoom);
}

TEST_F(RoomsAndFrameTest, APersistentRoomKeepsItsInstancesAndRunsItsCodeOnce) {
  StartGame();
  // The request is made between frames and is already pending when Frame begins, so the log holds
  // no step events, just the room change.
  Command_RoomGoto(kPersistentRoom);
  TakeLog();
  Frame();
  // The room's creation code runs after its instances are created and before any RoomStart. The
  // carried instance 100002 comes last and gets no creation events.
  EXPECT_EQ(TakeLog(), (Entries{"RoomEnd 100001", "RoomEnd 100002", "PreCreate 100004",
                                "Create 100004", "RoomCode", "RoomStart 100004", "RoomStart 100002"}));
  // A marker value: finding 77 after the return shows that the stored instance came back and not a
  // fresh copy.
  Instance_FindById(100004)->x = 77;

  Command_RoomGoto(kSecondRoom);
  Frame();
  EXPECT_EQ(Instance_FindById(100004), nullptr) << "a stored room's instances leave the id map";
  TakeLog();
  Command_RoomGoto(kPersistentRoom);
  Frame();
  // On the second entry PreCreate, Create and RoomCode are all absent; only RoomStart is raised
  // again.
  EXPECT_EQ(TakeLog(), (Entries{"RoomEnd 100003", "RoomEnd 100002", "RoomStart 100004",
                                "RoomStart 100002"}));
  ASSERT_NE(Instance_FindById(100004), nullptr);
  EXPECT_EQ(Instance_FindById(100004)->x, 77);
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{100004, 100002}));
}

// An error in a room's creation code is headed with the room, and the event's context comes back.
TEST_F(RoomsAndFrameTest, TheRoomsCreationCodeIsTheErrorContext) {
  StartGame();
  std::string header;
  // The header is formatted while the creation code is running, because the error context names
  // the room just for that time.
  run_test::OnEvent() = [&header](const std::string& logged, CInstance*) {
    if (logged != "RoomCode") return;
    char text[256];
    ScriptError_FormatHeader(text, sizeof text, "boom");
    header = text;
  };
  Command_RoomGoto(kPersistentRoom);
  Frame();
  EXPECT_EQ(header, "FATAL ERROR in Room Creation Code for room rm_frame_third\n\n\nboom\n");
  // Once the frame is over the context must no longer be the room's, or later errors would be
  // headed with the wrong place.
  EXPECT_NE(g_ErrorContext.eventType, ERROR_EVENT_ROOM_CREATION);
}

TEST_F(RoomsAndFrameTest, RoomRestartBuildsTheRoomAgainWithoutGameStart) {
  StartGame();
  Instance_FindById(100001)->x = 50;
  TakeLog();
  // Going to the room already running is a restart. 100001 is built anew under its old id, while
  // the persistent 100002 is carried over and gets RoomEnd and RoomStart only.
  Command_RoomGoto(g_CurrentRoomIndex);
  Frame();
  EXPECT_EQ(TakeLog(), (Entries{"RoomEnd 100001", "RoomEnd 100002", "PreCreate 100001",
                                "Create 100001", "RoomStart 100001", "RoomStart 100002"}));
  EXPECT_EQ(Instance_FindById(100001)->x, 0) << "a new copy of the room";
}

TEST_F(RoomsAndFrameTest, GameRestartEndsTheGameAndStartsTheFirstRoomAgain) {
  StartGame();
  Command_RoomGoto(kSecondRoom);
  Frame();
  TakeLog();
  Command_GameRestart();
  EXPECT_FALSE(Frame());
  // Unlike a room restart, this drops the persistent instance too: 100002 gets CleanUp and is then
  // created again with the first room, and GameStart is raised a second time.
  EXPECT_EQ(TakeLog(), (Entries{"RoomEnd 100003", "RoomEnd 100002", "GameEnd 100003", "GameEnd 100002",
                                "CleanUp 100002", "PreCreate 100001", "Create 100001", "PreCreate 100002",
                                "Create 100002", "GameStart 100001", "GameStart 100002", "RoomStart 100001",
                                "RoomStart 100002"}));
  EXPECT_EQ(g_CurrentRoomIndex, kFirstRoom);
  // Nothing may stay carried from the old game, or 100002 would be present twice beside the new
  // copy.
  EXPECT_EQ(Room_CarriedCount(), 0);
  EXPECT_EQ(Room_GetRunning(kSecondRoom), nullptr);
  EXPECT_EQ(g_Running, 1);
}

TEST_F(RoomsAndFrameTest, GameEndStopsTheLoopAndTheEndRaisesGameEnd) {
  StartGame();
  TakeLog();
  // The request comes from the last Step of the frame, which completes; EndStep and Particles are
  // then missing from the log.
  RequestIn("Step 100002", [] { Command_GameEnd(); });
  EXPECT_TRUE(Frame());
  EXPECT_EQ(g_Running, 0);
  EXPECT_EQ(TakeLog(), (Entries{"BeginStep 100001", "BeginStep 100002", "Network", "Step 100001", "Step 100002"}));
  // Stopping the loop raises no GameEnd by itself. The closing events come from this separate
  // call, which also clears the current room and sets its index to -1.
  Run_EndGame();
  EXPECT_EQ(TakeLog(), (Entries{"RoomEnd 100001", "RoomEnd 100002", "GameEnd 100001", "GameEnd 100002",
                                "CleanUp 100002"}));
  EXPECT_EQ(Run_CurrentRoom, nullptr);
  EXPECT_EQ(g_CurrentRoomIndex, -1);
}

TEST_F(RoomsAndFrameTest, AGameEndBeforeTheFirstRoomNeverEntersOne) {
  TErrStreamConsole console;
  tagIConsole* saved = g_DebugConsole;
  g_DebugConsole = &console;
  // Set before StartGame, so the end is already pending when the first room would be entered, and
  // no event is logged at all.
  g_PendingRoom = kRoomChangeGameEnd;
  StartGame();
  // The console is a local object, so the global pointer has to be put back before it goes out of
  // scope.
  g_DebugConsole = saved;
  EXPECT_EQ(g_Running, 0);
  EXPECT_EQ(Run_CurrentRoom, nullptr);
  EXPECT_TRUE(run_test::Log().empty());
  EXPECT_NE(std::string(console.Text()).find("Game ended before loading first room\n"), std::string::npos);
}

TEST_F(RoomsAndFrameTest, BadRoomRequestsAbortWithTheirMessages) {
  StartGame();
  TErrStreamConsole console;
  tagIConsole* saved = g_DebugConsole;
  g_DebugConsole = &console;
  // The bad number is never stored as the pending room; the request turns into an abort, which
  // later requests cannot replace.
  Command_RoomGoto(7);
  EXPECT_EQ(g_PendingRoom, kRoomChangeAbort);
  Command_RoomGoto(kSecondRoom);  // refused: the game is ending
  EXPECT_EQ(g_PendingRoom, kRoomChangeAbort);
  EXPECT_TRUE(Frame()) << "the abort stops the loop";
  EXPECT_EQ(g_Running, 0);

  // A request for a room that does not exist (as a damaged saved game could leave) ends the game
  // instead of entering nothing.
  g_Running = 1;
  // Written directly because Command_RoomGoto would have turned the number into an abort. This way
  // the check made when the request is handled is the one tested.
  g_PendingRoom = 9;
  EXPECT_TRUE(Run_HandlePendingRoom());
  EXPECT_EQ(g_Running, 0);
  g_DebugConsole = saved;

  ASSERT_FALSE(run_test::Log().empty());
  // The two bad numbers arrive by different routes: room 7 in the error text, room 9 on the debug
  // console.
  const std::string errors = Errors();
  EXPECT_NE(errors.find("Unexisting room number: 7"), std::string::npos) << errors;
  const std::string debug = console.Text();
  EXPECT_NE(debug.find("Unable to change room when exiting the game\n"), std::string::npos) << debug;
  EXPECT_NE(debug.find("Unexisting room number: 9"), std::string::npos) << debug;
}

TEST_F(RoomsAndFrameTest, APausedFrameOfAFrozenWindowRunsNoEvent) {
  StartGame();
  TakeLog();
  g_Options.FreezeWhenInactive = true;
  // The pause takes both the option and the lost focus. With focus back and the option still on,
  // the second Frame below logs events again.
  g_GameWindow.hasFocus = false;
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(g_FrameCounter, 0);
  g_GameWindow.hasFocus = true;
  Frame();
  EXPECT_FALSE(TakeLog().empty());
  g_GameWindow.hasFocus = false;
}

TEST_F(RoomsAndFrameTest, TheRollbackCallbackReplacesTheWholeFrame) {
  StartGame();
  TakeLog();
  // Static so that the callback can reach it without capturing. It is zeroed on each run because a
  // static keeps its value when the test is repeated in one process.
  static int calls = 0;
  calls = 0;
  int context = 0;
  *Run_GetFrameCallbackContext() = &context;
  Run_SetFrameCallback([](void* c) {
    ++calls;
    EXPECT_NE(c, nullptr);
  });
  ReZStep();
  // The callback and its context are globals, and the context points at a local, so both are
  // cleared before the test returns.
  Run_SetFrameCallback(nullptr);
  *Run_GetFrameCallbackContext() = nullptr;
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(TakeLog().empty());
}

}  // namespace
