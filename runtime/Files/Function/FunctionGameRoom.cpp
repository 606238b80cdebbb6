// The room, game and timing built-ins of the game module: thin handlers over the room requests
// (RunCommandRoom.h), the game-state save and load, and the timer period.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionInstance.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Shell/ShellServices.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ExitCode.h"
#include "runtime/Platform/Timing.h"

void KVC_GameEnd(int32_t argc, RValue* args) {
  // Stored before the ending check, so a call made while the game is already ending can still
  // change the exit code. Without an argument the earlier code stays.
  if (argc > 0) g_ExitCode = KVGI32(args, 0);
  if (Run_IsGameEnding()) return;
  // Written before the end is requested, with the exit code just stored or the one kept from
  // before.
  if (g_ReleaseConsole) g_ReleaseConsole->Output("###game_end###%d\n", g_ExitCode);
  Command_GameEnd();
}

namespace game_builtins {

KV_BUILTIN(F_RoomGoto) { Command_RoomGoto(KVGI32(args, 0)); }
KV_BUILTIN(F_RoomGotoPrevious) { Command_RoomGotoPrevious(); }
KV_BUILTIN(F_RoomGotoNext) { Command_RoomGotoNext(); }
// A restart is a plain room request for the index that is current at the time of the call.
KV_BUILTIN(F_RoomRestart) { Command_RoomGoto(g_CurrentRoomIndex); }

KV_BUILTIN(F_RoomPrevious) {
  const int32_t room = KVGI32(args, 0);
  // The existence check comes first, so Room_Previous is asked only about a room that exists; an
  // unknown index answers -1.
  RValue_AssignReal(result, Room_Exists(room) ? Room_Previous(room) : -1);
}

KV_BUILTIN(F_RoomNext) {
  const int32_t room = KVGI32(args, 0);
  RValue_AssignReal(result, Room_Exists(room) ? Room_Next(room) : -1);
}

KV_BUILTIN(F_GameEnd) { KVC_GameEnd(argc, args); }
KV_BUILTIN(F_GameRestart) { Command_GameRestart(); }
KV_BUILTIN(F_GameSave) { Game_SaveToFile(KVGS(args, 0)); }
KV_BUILTIN(F_GameLoad) { Game_LoadFromFile(KVGS(args, 0)); }
KV_BUILTIN(F_GameSaveBuffer) { Game_SaveToBuffer(KVGI32(args, 0)); }
KV_BUILTIN(F_GameLoadBuffer) { Game_LoadFromBuffer(KVGI32(args, 0)); }

// Transitions no longer exist; both answer -1.
KV_BUILTIN(F_TransitionDefine) { RValue_AssignReal(result, -1); }
KV_BUILTIN(F_TransitionExists) { RValue_AssignReal(result, -1); }

// Widened to 64 bits before the multiplication: 3000000 becomes 3000000000, which an int32 could
// not hold.
KV_BUILTIN(F_Sleep) { Timing_Sleep(static_cast<int64_t>(KVGI32(args, 0)) * 1000, false); }
KV_BUILTIN(F_SchedulerResolutionSet) { Timer_SetResolution(KVGI32(args, 0)); }
KV_BUILTIN(F_SchedulerResolutionGet) { RValue_AssignReal(result, Timer_GetResolution()); }

}  // namespace game_builtins
