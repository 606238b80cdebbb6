#include "runtime/Files/Run/RunCommandRoom.h"

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/ScopedValue.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Shell/GameWindow.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"
#include "runtime/Platform/Console.h"

namespace {

constexpr int32_t kDebuggerStatus = 2;

// Set while the game-end code runs: game_end does nothing then.
bool g_GameEndCodeRunning = false;

// The data file's game-end code entries, once, with the global object as self and other; the
// list is then used up (a later end after a restart does not run it again).
void RunGameEndCode() {
  WadDirectories& d = g_WadDirectories;
  for (uint32_t i = 0; i < d.gameEndCount; ++i) {
    CCode code(Wad_GameEndScript(i), 0);
    ScopedValue result;
    Code_Execute(g_GlobalObject, g_GlobalObject, &code, result.Get(), 0);
  }
  d.gameEndCount = 0;
  d.gameEndScripts = nullptr;
}

bool ExitPending() { return g_PendingRoom == kRoomChangeGameEnd || g_PendingRoom == kRoomChangeAbort; }

// The request is stored before the report: a report may unwind into a script's try.
void Abort(const char* message) {
  g_PendingRoom = kRoomChangeAbort;
  Error_ReportText(message);
}

}  // namespace

void Command_RoomGoto(int32_t index) {
  if (ExitPending()) {
    if (g_DebugConsole) g_DebugConsole->Output("Unable to change room when exiting the game\n");
    return;
  }
  g_VariableGameState.transitionKind = 0;
  g_PendingRoom = index;
  if (!Room_Exists(index)) {
    g_PendingRoom = kRoomChangeAbort;
    Error_Report("Unexisting room number: %d", index);
  }
}

void Command_RoomGotoNext() {
  const int32_t next = Room_Next(g_CurrentRoomIndex);
  if (next < 0) {
    Abort("Moving to next room after the last room.");
    return;
  }
  Command_RoomGoto(next);
}

void Command_RoomGotoPrevious() {
  const int32_t previous = Room_Previous(g_CurrentRoomIndex);
  if (previous < 0) {
    Abort("Moving to previous room before the first room.");
    return;
  }
  Command_RoomGoto(previous);
}

void Command_GameRestart() {
  g_PendingRoom = kRoomChangeRestart;
  if (LayoutGeneration2 && g_RunFrameHooks.debuggerMessage) {
    g_RunFrameHooks.debuggerMessage(kDebuggerStatus, "Game restarted");
  }
}

void Command_GameEnd() {
  if (g_DebuggerHold || g_GameEndCodeRunning) return;
  g_GameEndCodeRunning = true;
  // A script error in the game-end code still leaves the flag clear.
  struct Clear {
    ~Clear() { g_GameEndCodeRunning = false; }
  } clear;
  RunGameEndCode();
  g_PendingRoom = kRoomChangeGameEnd;
}

void Command_GameAbort() {
  g_PendingRoom = kRoomChangeAbort;
  Window_PostQuit();
}

bool Run_IsGameEnding() { return g_GameEndCodeRunning || g_PendingRoom == kRoomChangeGameEnd; }
