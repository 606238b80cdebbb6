/*
 * Runs one tick of a rollback game, from input to drawing. Rollback_FrameStep passes the captured
 * local input to the session, and Rollback_AdvanceFrame then fetches the input block for the
 * players, runs the update and either counts the frame or gives it up uncounted. Game events run
 * inside these steps and can ask for a reset, a rerun or a new room, so the flags in g_State and
 * the g_Session pointer are tested again after them. The remaining functions make the player
 * instances, check persistent ones after a room change, and report a mismatch.
 */
#include "runtime/multiplayer/RollbackFrameStep.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionMathRandom.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Script/ScriptError.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ExitCode.h"
#include "runtime/Platform/Timing.h"
#include "runtime/multiplayer/RollbackInput.h"
#include "runtime/multiplayer/RollbackPlayers.h"
#include "runtime/multiplayer/RollbackReferenceChecker.h"
#include "runtime/multiplayer/RollbackSession.h"

using Rollback::g_Session;
using Rollback::g_State;

namespace {

constexpr uint32_t kMemberFlags = RVALUE_FLAG_ENUMERABLE | RVALUE_FLAG_CONFIGURABLE | RVALUE_FLAG_WRITABLE;

// The simulation's generator in, the presentation's kept aside; and back.
void EnterSimulation(RandomState* presentation) {
  // The save has to come first, because the restore overwrites the live generator.
  Random_SaveState(presentation);
  Random_RestoreState(&g_State.simulationRandom);
  g_RandomSeedLocked = true;
  Rollback::g_PresentationRandom = presentation;
}

// Saving the simulation's generator here lets the next EnterSimulation resume where this one
// stopped; otherwise each step would draw the same numbers again.
void LeaveSimulation(RandomState* presentation) {
  g_RandomSeedLocked = false;
  Random_SaveState(&g_State.simulationRandom);
  Random_RestoreState(presentation);
  Rollback::g_PresentationRandom = nullptr;
}

bool RoomChangePending() { return g_PendingRoom != kRoomChangeNone; }

// Linux reports the tracing process as TracerPid, 0 when there is none. If the status file can't
// be opened, the answer is false.
bool UnderDebugger() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return false;
  char line[256];
  int tracer = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "TracerPid: %d", &tracer) == 1) break;
  }
  std::fclose(status);
  return tracer != 0;
}

}  // namespace

void Rollback_ResetNow() {
  Rollback_Log("Resetting the game state\n");
  Rollback::ResetSession();
  Run_SetFrameCallback(nullptr);
  Rollback_SetDeferManagedDestroy(false);
  // Drops mocks and per-player records but keeps the input definition, so a following session can
  // use it again.
  RollbackInput_Clear();
}

void Rollback_RaiseGameStart(bool firstStart) {
  KVObjectBase* param = Rollback_NewStruct();
  param->SetMemberInt("num_players", g_State.playerCount, kMemberFlags);
  param->SetMemberInt("player_id", g_State.ownPlayerId, kMemberFlags);
  param->SetMemberBool("first_start", firstStart ? 1 : 0, kMemberFlags);
  g_State.eventId = 0;
  // The parameter has to be in place before the event is performed, since the handlers read it.
  Rollback::SetEventParam(param);
  Event_PerformAll(EVENT_OTHER, 77);
}

void Rollback_FrameStep(void*) {
  // A reset asked for during an earlier step is carried out here, before the generators are
  // swapped and the session is used.
  if (g_State.resetRequested || g_Session == nullptr) {
    Rollback_ResetNow();
    return;
  }
  RandomState presentation;
  EnterSimulation(&presentation);
  ReZStep_Begin();
  // Polling lies inside the simulation bracket, so random numbers drawn by whatever it runs come
  // from the simulation's generator.
  g_Session->Poll();
  bool skip = false;
  // With a wait until 500, a step at time 480 skips input, update and drawing; the step at 500
  // clears the wait and runs in full.
  if (Rollback::g_WaitUntil != 0) {
    if (Timing_Time() < Rollback::g_WaitUntil) skip = true;
    else Rollback::g_WaitUntil = 0;
  }
  if (!skip) {
    ReZStep_IO();
    if (!g_State.running) {
      RollbackManagedLock lock("Managed object can't be changed before the game has started");
      ReZStep_Update();
    } else {
      bool simulate = true;
      if (!g_State.startEventSent) {
        // Set before the event is raised, so the first start is announced once.
        g_State.startEventSent = true;
        Rollback_RaiseGameStart(true);
        // A start event that already picked another room leaves this frame unsimulated, though it
        // is still drawn.
        if (RoomChangePending()) simulate = false;
      }
      if (simulate) {
        if (g_State.firstStartPending) {
          g_State.firstStartPending = false;
          Rollback_CheckPersistentReferences();
          Rollback_CreatePlayerObjects();
        }
        if (g_State.ownPlayerId == -1) {
          Rollback_AdvanceFrame();
        } else {
          const std::vector<uint8_t>& input = RollbackInput_Capture();
          // The start event and player creation run game code, hence the new null test. If the
          // session refuses the input, no frame is simulated in this step.
          if (g_Session != nullptr &&
              g_Session->AddLocalInput(g_State.ownPlayerId, input.data(), int32_t(input.size())) == 0) {
            Rollback_AdvanceFrame();
          }
        }
      }
    }
    // Drawing uses the presentation generator, so random calls in draw events can't shift the
    // simulation's sequence.
    LeaveSimulation(&presentation);
    {
      RollbackManagedLock lock("Managed object can't be changed during the draw event");
      ReZStep_DrawAndScroll();
    }
    // Entered again so that the collect step and the final LeaveSimulation are balanced whether or
    // not the step was skipped.
    EnterSimulation(&presentation);
  }
  ReZStep_Collect();
  LeaveSimulation(&presentation);
}

bool Rollback_AdvanceFrame() {
  if (g_Session == nullptr) return false;
  std::vector<uint8_t>& block = RollbackInput_CurrentBlock();
  int32_t disconnected = 0;
  if (g_Session->SyncInput(block.data(), int32_t(block.size()), &disconnected) != 0) return false;
  // Must precede the update: it moves the fetched block into the records that the game's input
  // reads use.
  RollbackInput_Rotate();
  ReZStep_Update();
  // Leaving the game or a reported mismatch sets this during the update; the frame is then neither
  // counted nor advanced in the session.
  if (g_State.resetRequested) return false;
  if (g_State.rerunRequested) {
    Rollback_Log("sync_on_frame called from user, so rerun frame: %d.\n", int32_t(g_State.currentFrame));
    g_State.rerunRequested = false;
    // The rerun frame will decide about a room change afresh, so the request of the abandoned run
    // is dropped.
    g_PendingRoom = kRoomChangeNone;
    return false;
  }
  // Remembered now, because the branches below still need the answer after the room change has
  // been carried out.
  const bool roomChange = RoomChangePending();
  if (roomChange) {
    if (g_Session->SyncOnFrame(true) != 0) {
      Rollback_Log("Failed sync_on_frame: %ld, skip changing rooms to %d and rerun the frame.\n", long(g_State.currentFrame),
          g_PendingRoom);
      g_PendingRoom = kRoomChangeNone;
      return false;
    }
    Rollback_Log("Success sync_on_frame: %ld, change room to %d.\n", long(g_State.currentFrame), g_PendingRoom);
  }
  // Counted before the room change: when frame 41 ends with one, the new room's events already see
  // 42.
  ++g_State.currentFrame;
  Run_SetRollbackFrame(g_State.currentFrame);
  Run_SetBackendFrame(g_Session->GetConfirmedFrame());
  if (roomChange) {
    if (ReZStep_RoomChange()) return false;
    Rollback_CheckPersistentReferences();
    Rollback_CreatePlayerObjects();
    Rollback_RaiseGameStart(false);
  } else if (!g_State.playersToCreate.empty()) {
    Rollback_CreatePlayerObjects();
  }
  if (g_Session != nullptr) g_Session->AdvanceFrame();
  return true;
}

void Rollback_CreatePlayerObjects() {
  Rollback_Log("Creating %d player objects in room.\n", int32_t(g_State.playerInstances.size()));
  if (g_State.playerObject == -1) {
    Rollback_Log("If player objects are created manually, make sure they are managed or multiplayer may not work correctly.\n");
    return;
  }
  if (!Object_Exists(g_State.playerObject)) {
    Rollback_Log("Could not find the provided player object: %d.\n", g_State.playerObject);
    return;
  }
  CLayer* layer = Layer_FindByName(Run_CurrentRoom,
                                   g_State.playerLayer.empty() ? "Instances" : g_State.playerLayer.c_str());
  if (layer == nullptr) {
    Error_Report(
        "Could not get the layer to create players. You should pass layer name to the rollback_define_player function "
        "or create Instances layer.");
    return;
  }
  for (auto& [player, instanceId] : g_State.playerInstances) {
    // An empty set means everyone. With players 0, 1 and 2 and a set holding only 2, just player 2
    // gets an instance.
    if (!g_State.playersToCreate.empty() && g_State.playersToCreate.count(player) == 0) continue;
    CInstance* instance = Run_CurrentRoom->CreateInstanceOnLayer(0, 0, layer, g_State.playerObject);
    if (instance == nullptr) continue;
    if ((instance->instanceFlags & INSTANCE_MANAGED) == 0) {
      Error_Report("Player objects must be managed when running multiplayer games.");
    }
    // instanceId is a reference into playerInstances, so this stores the new id in the session
    // state.
    instanceId = instance->id;
    // The player variables are set before the pre-create and create events below, so those events
    // can read them.
    KVObjectBase* info = Rollback_GetPlayerInfo(player);
    for (const char* name : {"player_name", "player_avatar_url", "player_avatar_sprite", "player_type",
                             "player_user_id"}) {
      if (const RValue* value = info->FindOwnMemberByName(name)) instance->SetMemberValue(name, value, kMemberFlags);
    }
    instance->SetMemberInt("player_id", player, kMemberFlags);
    instance->SetMemberBool("player_local", player == g_State.ownPlayerId ? 1 : 0, kMemberFlags);
    RValue prefs;
    RValue_InitUndefined(&prefs);
    if (auto found = g_State.prefs.find(player); found != g_State.prefs.end()) {
      Rollback_PrefsToValue(found->second, &prefs);
    }
    instance->SetMemberValue("player_prefs", &prefs, kMemberFlags);
    RValue_FreeIfRef(&prefs);
    Event_PerformOnInstance(instance, instance, EVENT_PRECREATE, 0);
    Event_PerformOnInstance(instance, instance, EVENT_CREATE, 0);
    instance->instanceFlags |= INSTANCE_CREATED;
  }
  // Emptied so that the next room change creates instances for the full player list again.
  g_State.playersToCreate.clear();
}

void Rollback_CheckPersistentReferences() {
  if (Run_CurrentRoom == nullptr) return;
  std::vector<CInstance*> saved;
  for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) {
    if ((at->instanceFlags & INSTANCE_MANAGED) != 0 && !at->IsGone()) saved.push_back(at);
  }
  // The checker gets every managed instance of the room that isn't gone, while only the persistent
  // ones among them are examined.
  RollbackReferenceChecker checker(saved);
  for (CInstance* instance : saved) {
    if ((instance->instanceFlags & INSTANCE_PERSISTENT) != 0) checker.CheckInstance(instance);
  }
}

void Rollback_ReportDesync(const char* text) {
  Rollback_Log("%s\n", text);
  // Stops a debugger at the mismatch. Without one the signal's default action would end the
  // process before the report.
  if (UnderDebugger()) std::raise(SIGTRAP);
  if (g_ExitCode == 0) g_ExitCode = 1;
  g_State.resetRequested = true;
  g_State.running = false;
  char message[512];
  std::snprintf(message, sizeof message, "Rollback sync test failed: %s", text);
  Error_Handle(message, true, true);
}
