// The rollback built-ins: settings made before the session exists, the session's creation, start
// and end, and what the game reads of it (inputs, player information, preferences).
#include "runtime/multiplayer/RollbackFunctions.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/BuiltinTable.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/RollbackLock.h"
#include "runtime/Files/Function/FunctionMathRandom.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Platform/Console.h"
#include "runtime/multiplayer/RollbackFrameStep.h"
#include "runtime/multiplayer/RollbackInput.h"
#include "runtime/multiplayer/RollbackListener.h"
#include "runtime/multiplayer/RollbackPlayers.h"
#include "runtime/multiplayer/RollbackSession.h"

using namespace Rollback;

namespace {

// True (after the report) when the session exists and the setting comes too late.
bool TooLate(const char* name) {
  // Both rollback_create_game and rollback_join_game raise this flag, so either call closes the
  // settings.
  if (!g_State.created) return false;
  Error_Report("%s must be called before rollback_create_game and rollback_join_game.", name);
  return true;
}

// Gives null for an argument of another kind; the two define functions that use it then do
// nothing.
KVObjectBase* StructArgument(RValue* args, int32_t argc, int32_t index) {
  const RValue* value = BuiltinArg(args, argc, index);
  return RValue_Kind(value) == KIND_STRUCT ? RValue_AsObject(value) : nullptr;
}

// The old value is released before its fields are overwritten, or its reference would be lost. A
// null object is accepted and serves as the early result of the getters below.
void SetStructResult(RValue* result, KVObjectBase* object) {
  RValue_FreeIfRef(result);
  result->obj = object;
  result->flags = 0;
  result->kind = KIND_STRUCT;
}

void SetBoolResult(RValue* result, bool value) {
  RValue_FreeIfRef(result);
  result->real = value ? 1.0 : 0.0;
  result->flags = 0;
  result->kind = KIND_BOOL;
}

// False in sync test and single player, where there is nothing to join and preferences go straight
// to the session.
bool MultiplayerNotJoined() { return g_State.kind == KIND_MULTIPLAYER && !g_State.joined; }

// The player of an input or info read: the argument, else the caller's "player_id".
int32_t PlayerArgument(KVObjectBase* self, RValue* args, int32_t argc, const char* function) {
  if (argc > 0) return KVGI32(args, 0);
  const RValue* member = self != nullptr ? self->FindOwnMemberByName("player_id") : nullptr;
  if (member == nullptr || RValue_Kind(member) == KIND_UNSET) {
    Error_Report("Could not find player_id on this instance, you need to pass it in to %s().", function);
    // After the report the caller carries on with player 0.
    return 0;
  }
  return int32_t(RValue_ToReal(member));
}

KV_BUILTIN(F_RollbackUseManualStart) {
  if (!TooLate("rollback_use_manual_start")) g_State.manualStart = true;
}

KV_BUILTIN(F_RollbackUseLateJoin) {
  if (!TooLate("rollback_use_late_join")) g_State.lateJoin = true;
}

KV_BUILTIN(F_RollbackChat) {
  if (MultiplayerNotJoined()) {
    Error_Report("Could not call rollback_chat before fully connected to the game. Try waiting for the "
                 "rollback_game_info event.");
    return;
  }
  (void)KVGS(args, 0);
  if (argc >= 2) (void)KVGI32(args, 1);
}

KV_BUILTIN(F_RollbackUsePlayerPrefs) {
  if (TooLate("rollback_use_player_prefs")) return;
  g_State.usePrefs = true;
  // Without an argument preferences are switched on but no defaults are stored, so
  // SendDefaultPrefs has nothing to send.
  if (argc > 0) Rollback_PrefsFromValue(&g_State.defaultPrefs, &args[0]);
}

KV_BUILTIN(F_RollbackSetPlayerPrefs) {
  if (!g_State.usePrefs) {
    Error_Report("rollback_use_player_prefs must be called before rollback_set_player_prefs.");
    return;
  }
  if (g_State.running) {
    Error_Report("rollback_set_player_prefs has to be called before rollback_start_game.");
    return;
  }
  PlayerPrefs record;
  // Converted into a local record first, so a value that can't be converted leaves the stored
  // preferences as they were.
  if (!Rollback_PrefsFromValue(&record, BuiltinArg(args, argc, 0))) return;
  // With no session to take them, the preferences are kept as defaults, which rollback_create_game
  // sends once its players are added.
  if (MultiplayerNotJoined() || g_Session == nullptr) {
    g_State.defaultPrefs = record;
  } else if (g_Session->SetPlayerPrefs(record.data, record.length) != 0) {
    Error_Report("rollback_set_player_prefs failed to set the preferences.");
  }
}

KV_BUILTIN(F_RollbackGetPlayerPrefs) {
  if (!g_State.usePrefs) {
    Error_Report("rollback_use_player_prefs must be called before rollback_get_player_prefs.");
    return;
  }
  const int32_t player = argc > 0 ? KVGI32(args, 0) : g_State.ownPlayerId;
  // Before joining, the own preferences may exist only as defaults, so these are tried ahead of
  // the per-player table.
  if (MultiplayerNotJoined() && player == g_State.ownPlayerId && g_State.defaultPrefs.present) {
    Rollback_PrefsToValue(g_State.defaultPrefs, result);
    return;
  }
  if (auto found = g_State.prefs.find(player); found != g_State.prefs.end() && found->second.present) {
    Rollback_PrefsToValue(found->second, result);
    return;
  }
  // A player without stored preferences reads as undefined rather than causing an error.
  RValue_FreeIfRef(result);
  RValue_InitUndefined(result);
}

KV_BUILTIN(F_RollbackDefinePlayer) {
  const int32_t object = KVGI32(args, 0);
  // Repeating the same object after creation is allowed: with object 5 defined, a later call with
  // 5 passes and one with 6 is refused. A repeat can still change the layer.
  if (g_State.created && object != g_State.playerObject) {
    Error_Report("rollback_define_player must be called before rollback_create_game and rollback_join_game.");
    return;
  }
  // If no layer name is ever given, Rollback_CreatePlayerObjects falls back to the layer called
  // "Instances".
  if (argc >= 2 && RValue_Kind(&args[1]) == KIND_STRING) g_State.playerLayer = KVGS(args, 1);
  g_State.playerObject = object;
}

KV_BUILTIN(F_RollbackDefineInput) {
  if (TooLate("rollback_define_input")) return;
  if (KVObjectBase* definition = StructArgument(args, argc, 0)) RollbackInput_Define(definition);
}

KV_BUILTIN(F_RollbackDefineMockInput) {
  if (TooLate("rollback_define_mock_input")) return;
  if (KVObjectBase* definition = StructArgument(args, argc, 1)) {
    // The player id is argument 0 and the struct argument 1. The mocks take effect only in sync
    // test, where RollbackInput_GetStruct lays them over the player's input.
    RollbackInput_DefineMock(int32_t(RValue_ToReal(BuiltinArg(args, argc, 0))), definition);
  }
}

KV_BUILTIN(F_RollbackDefineInputFrameDelay) {
  g_State.frameDelay = KVGI32(args, 0);
  // There is no TooLate test here, so the delay can also be changed while a session exists; the
  // extra latency below works the same way.
  if (g_Session != nullptr) g_Session->SetFrameDelay(g_State.frameDelay);
}

KV_BUILTIN(F_RollbackDefineExtraNetworkLatency) {
  g_State.extraLatency = KVGI32(args, 0);
  if (g_Session != nullptr) g_Session->SetExtraLatency(g_State.extraLatency);
}

// Uses g_Session without a null test, so it may be called only after the session has been made.
// perPlayer names the player explicitly, as the sync test needs when it sets up several local
// players.
void SendDefaultPrefs(int32_t player, bool perPlayer) {
  if (!g_State.defaultPrefs.present) return;
  const PlayerPrefs& p = g_State.defaultPrefs;
  const int32_t code =
      perPlayer ? g_Session->SetPlayerPrefsFor(p.data, p.length, player) : g_Session->SetPlayerPrefs(p.data, p.length);
  if (code != 0) Error_Report("rollback_create_game failed to set the default player preferences.");
}

// Picks the mode from the arguments: (2) runs a sync test with two players, (1, false) a
// single-player game, and (2, false) is refused as multiplayer. Managed mode, the created flag and
// the seed lock are set before the arguments are examined.
KV_BUILTIN(F_RollbackCreateGame) {
  Rollback_SetManagedMode(true);
  g_State.created = true;
  Random_LockSeed();
  // A caller that is not an instance gives null here and draws no warning. The warning doesn't
  // stop the creation.
  if (const CInstance* caller = Instance_FromObject(self);
      caller != nullptr && (caller->instanceFlags & INSTANCE_MANAGED) == 0) {
    Rollback_Log("Warning: Function rollback_create_game is called from an unmanaged instance.\n");
  }
  // An empty launch parameter leaves the host as it was.
  if (const std::string host = Rollback_GetLaunchParameter("api_env"); !host.empty()) g_ApiHost = host;
  const int32_t players = KVGI32(args, 0);
  if (players < 1 || players > 4) {
    Error_Report("rollback_create_game, number of players set to %d but must be in the range 1 to 4.", players);
    return;
  }
  const bool syncTest = argc < 2 || KVGB(args, 1);
  if (argc >= 3) (void)KVGS(args, 2);
  g_State.playerCount = players;
  // Must come before RollbackInput_BytesPerPlayer is read below: without a definition of the
  // game's own, this is what gives the input its size.
  RollbackInput_SetDefaults();
  // Past this test a game that isn't a sync test has exactly one player, which the single-player
  // branch relies on.
  if (!syncTest && players > 1) {
    g_State.kind = KIND_MULTIPLAYER;
    Error_Report("Multiplayer rollback is only supported in the lunetab target.");
    return;
  }
  // Replaces an earlier session if there is one; deleting a null pointer does nothing.
  delete g_Session;
  g_Session = new Session();
  g_State.ownPlayerId = 0;
  if (syncTest) {
    g_State.kind = KIND_SYNC_TEST;
    Rollback_Log("Starting in local synctest mode, all events will fire twice.\n");
    g_Session->StartSyncTest(Listener(), players, RollbackInput_BytesPerPlayer(), g_State.manualStart,
                             g_State.usePrefs);
    // The choice may have been made before the session existed, so it is handed over now.
    g_Session->SetRandomInput(g_State.randomInput);
    Run_SetFrameCallback(Rollback_FrameStep);
    Rollback_SetDeferManagedDestroy(true);
    for (int32_t i = 0; i < players; ++i) {
      // The info entry is made before the session hears of the player, and the preferences follow
      // last because they address a player already added.
      Rollback_AddPlayerInfo(i, i > 0);
      int32_t handle = 0;
      // Player ids count from 0 but the descriptor's second number from 1: two players give {0, 1}
      // and {1, 2}. The returned handle isn't used further.
      g_Session->AddPlayer(PlayerDesc{i > 0 ? 1 : 0, i + 1}, &handle);
      SendDefaultPrefs(i, true);
    }
    return;
  }
  g_State.kind = KIND_SINGLE_PLAYER;
  Rollback_Log("Starting in single player mode.\n");
  g_Session->StartSinglePlayer(Listener(), g_State.manualStart, g_State.usePrefs);
  Run_SetFrameCallback(Rollback_FrameStep);
  Rollback_AddPlayerInfo(0, false);
  int32_t handle = 0;
  g_Session->AddPlayer(PlayerDesc{0, 1}, &handle);
  SendDefaultPrefs(0, false);
}

// The result is false, yet managed mode, the created flag and the seed lock are set, so later
// settings calls are refused as after a creation.
KV_BUILTIN(F_RollbackJoinGame) {
  SetBoolResult(result, false);
  Rollback_SetManagedMode(true);
  g_State.created = true;
  Random_LockSeed();
  Rollback_Log("Warning: You can only join multiplayer games in the lunetab target.\n");
}

KV_BUILTIN(F_RollbackStartGame) {
  // Does nothing without a session or once the game is running, so repeated calls have no effect.
  if (g_Session != nullptr && !g_State.running) g_Session->SetReady();
}

// Only raises flags, since it can be called from an event inside the frame being simulated.
// Rollback_AdvanceFrame stops on the request after the update, and the next Rollback_FrameStep
// does the reset. Clearing running makes the input and info getters refuse at once.
KV_BUILTIN(F_RollbackLeaveGame) {
  Rollback_SetManagedMode(false);
  g_State.resetRequested = true;
  g_State.running = false;
}

KV_BUILTIN(F_RollbackGetInput) {
  // Set first so that the error path below leaves a struct-kind result with a null object.
  SetStructResult(result, nullptr);
  if (!g_State.running) {
    Error_Report("Do not read player input before the game has started. Call to rollback_get_input().");
    return;
  }
  const int32_t player = PlayerArgument(self, args, argc, "rollback_get_input");
  SetStructResult(result, RollbackInput_GetStruct(player, g_State.kind == KIND_SYNC_TEST));
}

KV_BUILTIN(F_RollbackGetInfo) {
  SetStructResult(result, nullptr);
  if (!g_State.running) {
    Error_Report("Do not read player info before the game has started. Call to rollback_get_info().");
    return;
  }
  const int32_t player = PlayerArgument(self, args, argc, "rollback_get_info");
  SetStructResult(result, Rollback_GetPlayerInfo(player));
}

KV_BUILTIN(F_RollbackUseRandomInput) {
  g_State.randomInput = KVGB(args, 0);
  // Reaches a live session directly; a choice made earlier is passed on by rollback_create_game
  // when it starts a sync test.
  if (g_Session != nullptr) g_Session->SetRandomInput(g_State.randomInput);
}

KV_BUILTIN(F_RollbackDisplayEvents) { g_State.displayEvents = argc > 0 ? KVGB(args, 0) : true; }

KV_BUILTIN(F_RollbackSyncOnFrame) {
  // False both when there is no session and when the session returns a non-zero code.
  SetBoolResult(result, g_Session != nullptr && g_Session->SyncOnFrame(false) == 0);
}

constexpr BuiltinTableEntry kRollbackFunctions[] = {
    {"rollback_use_manual_start", F_RollbackUseManualStart, 0},
    {"rollback_use_late_join", F_RollbackUseLateJoin, 0},
    {"rollback_chat", F_RollbackChat, 2},
    {"rollback_use_player_prefs", F_RollbackUsePlayerPrefs, 1},
    {"rollback_set_player_prefs", F_RollbackSetPlayerPrefs, 1},
    {"rollback_get_player_prefs", F_RollbackGetPlayerPrefs, 1},
    {"rollback_define_player", F_RollbackDefinePlayer, 1},
    {"rollback_define_input", F_RollbackDefineInput, 1},
    {"rollback_define_mock_input", F_RollbackDefineMockInput, 1},
    {"rollback_define_input_frame_delay", F_RollbackDefineInputFrameDelay, 1},
    {"rollback_define_extra_network_latency", F_RollbackDefineExtraNetworkLatency, 1},
    {"rollback_create_game", F_RollbackCreateGame, 1},
    {"rollback_join_game", F_RollbackJoinGame, 1},
    {"rollback_start_game", F_RollbackStartGame, 1},
    {"rollback_leave_game", F_RollbackLeaveGame, 1},
    {"rollback_get_input", F_RollbackGetInput, 1},
    {"rollback_get_info", F_RollbackGetInfo, 1},
    {"rollback_use_random_input", F_RollbackUseRandomInput, 1},
    {"rollback_display_events", F_RollbackDisplayEvents, 1},
    {"rollback_sync_on_frame", F_RollbackSyncOnFrame, 1},
};

// Installed as a room hook: creation of managed instances is refused while the callback depth is
// above zero.
bool ManagedCreationForbidden() { return Rollback_CallbackDepth != 0; }

// Chooses between the simulated frame and the confirmed one that Rollback_AdvanceFrame stores as
// the backend frame. With frame 12 simulated and 9 confirmed, the limit is 13 after a frame and 10
// otherwise.
int64_t DeferredDestroyLimit(bool afterFrame) {
  return afterFrame ? Run_GetRollbackFrame() + 1 : Run_GetBackendFrame() + 1;
}

}  // namespace

namespace Rollback {

SessionListener* Listener() {
  // Built on first use and kept until the program ends, so the pointer stays valid when one
  // session is deleted and another started.
  static KWSessionListener listener;
  return &listener;
}

}  // namespace Rollback

void Rollback_RegisterFunctions() {
  Function_RegisterTable(kRollbackFunctions);
  g_RoomHooks.managedCreationForbidden = ManagedCreationForbidden;
  g_RoomHooks.deferredDestroyLimit = DeferredDestroyLimit;
}
