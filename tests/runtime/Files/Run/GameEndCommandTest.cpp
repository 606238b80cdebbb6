// The game's end and restart requests: game_end runs the data file's game-end code once, during
// which a further game_end does nothing; a restart tells the remote debugger in version-2 data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

int g_GameEndCodeRuns = 0;
bool g_EndingSeenInside = false;

}  // namespace

// The game-end code asks for the end again: that request must do nothing.
KV_GLOBAL_SCRIPT(end_command_game_end) {
  ++g_GameEndCodeRuns;
  g_EndingSeenInside = Run_IsGameEnding();
  Command_GameEnd();
  return ksl::Value();
}

namespace {

// The debugger's queued messages as "type text", drained.
std::vector<std::string> TakeDebuggerNotes() {
  std::vector<std::string> notes;
  for (uint16_t i = 0; i < g_DebugMessageQueue.count; ++i) {
    const DebugMessage& m = g_DebugMessageQueue.entries[i];
    notes.push_back(std::to_string(m.type) + " " + m.text);
  }
  Debug_DrainMessages();
  return notes;
}

class GameEndCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_CompiledGame == nullptr) CompiledGame_Create();
    g_GameEndCodeRuns = 0;
    g_EndingSeenInside = false;
    g_PendingRoom = kRoomChangeNone;
    Debug_DrainMessages();
  }
  void TearDown() override {
    Debug_DrainMessages();
    g_WadDirectories = WadDirectories{};
    g_WadHeader = WadHeaderInfo{};
    LayoutGeneration2 = false;
    g_PendingRoom = kRoomChangeNone;
    g_RunFrameHooks = RunFrameHooks{};
  }

  // The game-end list of a loaded data file: one entry, the script above.
  void LoadGameEndList() {
    const int32_t index = CompiledGame_FindCodeIndex("ksl_GlobalScript_end_command_game_end");
    ASSERT_GE(index, 0);
    for (int i = 0; i < 4; ++i) list_[i] = uint8_t(uint32_t(index) >> (8 * i));
    g_WadDirectories.gameEndCount = 1;
    g_WadDirectories.gameEndScripts = list_;
  }

  uint8_t list_[4] = {};
};

TEST_F(GameEndCommandTest, GameEndRunsTheGameEndCodeOnceThenAsksForTheEnd) {
  LoadGameEndList();
  Command_GameEnd();
  EXPECT_EQ(g_GameEndCodeRuns, 1) << "the game_end inside the code did nothing";
  EXPECT_TRUE(g_EndingSeenInside) << "game_end reads as ending while the code runs";
  EXPECT_EQ(g_PendingRoom, kRoomChangeGameEnd);

  // A restart and a second end: the list is used up.
  g_PendingRoom = kRoomChangeNone;
  Command_GameEnd();
  EXPECT_EQ(g_GameEndCodeRuns, 1);
  EXPECT_EQ(g_PendingRoom, kRoomChangeGameEnd);
}

TEST_F(GameEndCommandTest, ARestartIsReportedToTheDebuggerInVersionTwoDataUnlessItIsOff) {
  Run_InitGlobals();  // connects the run's debugger notes
  struct Case {
    bool version2;
    bool debuggerOff;
    size_t notes;
  };
  for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
    LayoutGeneration2 = c.version2;
    g_WadHeader.debuggerOff = c.debuggerOff;
    Command_GameRestart();
    EXPECT_EQ(g_PendingRoom, kRoomChangeRestart);
    const std::vector<std::string> notes = TakeDebuggerNotes();
    ASSERT_EQ(notes.size(), c.notes) << c.version2 << c.debuggerOff;
    if (c.notes) {
      EXPECT_EQ(notes[0], "2 Game restarted");
    }
  }
}

}  // namespace
