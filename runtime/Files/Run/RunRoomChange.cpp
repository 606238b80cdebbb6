// Handling a room request after the present, and leaving a room. Room End (and Game End) are
// delivered with the request set aside, since the dispatcher holds every event back while a room
// change is pending; the request is put back before the carry, so later code sees it.
#include <cstdio>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/IO/VirtualKeyTable.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomPersistence.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/RunCommandRoom.h"
#include "runtime/Files/Run/RunFrameHooks.h"
#include "runtime/Files/Run/RunPendingChanges.h"
#include "runtime/Files/Run/Run_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MessagePump.h"

namespace {

// Flags that keep an instance from being carried: destroyed, deactivated, persistent and a
// deferred destroy; carried are those with persistent alone.
constexpr uint32_t kCarryMask = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT | INSTANCE_DESTROY_DEFERRED;
constexpr uint32_t kCarried = INSTANCE_PERSISTENT;
constexpr int32_t kDebuggerStatus = 2;

void Settle(CRoom* room) {
  UpdateActiveLists();
  room->RemoveDead(false);
}

// Views keep their cameras across the change exactly when the room is kept.
void MarkViewCameras(CRoom* room) {
  for (RoomView* view : room->views) {
    if (view->cameraId == -1) continue;
    if (CCamera* camera = g_CameraManager.GetCamera(view->cameraId)) camera->SetKeep(room->persistent);
  }
  if (LayoutGeneration2) g_CameraManager.EndRoom();
}

void RaiseLeavingEvents(CRoom* room, bool gameEnd) {
  const int32_t pending = g_PendingRoom;
  g_PendingRoom = kRoomChangeNone;
  if (g_RunFrameHooks.effectsHostEvent != nullptr) g_RunFrameHooks.effectsHostEvent(room, "room_end");
  Event_PerformAll(EVENT_OTHER, EVENT_OTHER_ROOM_END);
  Settle(room);
  if (gameEnd) {
    Event_PerformAll(EVENT_OTHER, EVENT_OTHER_GAME_END);
    room->CleanUpPersistent();
    Settle(room);
  }
  g_PendingRoom = pending;
}

void CarryPersistentInstances(CRoom* room) {
  Room_ClearCarried();
  for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) {
    if (g_RunFrameHooks.destroyPhysicsBody != nullptr) g_RunFrameHooks.destroyPhysicsBody(at);
    if ((at->instanceFlags & kCarryMask) != kCarried) continue;
    const char* layer = g_RunFrameHooks.carriedLayerName != nullptr ? g_RunFrameHooks.carriedLayerName(room, at) : nullptr;
    Room_CarryInstance(at, layer);
  }
}

void ReleaseLayerElements(CRoom* room) {
  if (g_RunFrameHooks.releaseLayerElements != nullptr) g_RunFrameHooks.releaseLayerElements(room);
}

}  // namespace

void Run_SetCurrentRoom(CRoom* room) { Run_CurrentRoom = room; }

void Run_EndRoom(bool gameEnd) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return;
  MarkViewCameras(room);
  Settle(room);
  RaiseLeavingEvents(room, gameEnd);
  if (LayoutGeneration2 && g_RunFrameHooks.particlesLeaveRoomLayers != nullptr) g_RunFrameHooks.particlesLeaveRoomLayers();
  VirtualKey_ClearAll();
  Run_ApplyActivation();

  CarryPersistentInstances(room);
  // Off the room in either case: a room that is deleted must not free what goes on.
  Room_TakeCarriedInstancesOff(room);
  Settle(room);
  if (room->persistent) {
    // The room waits in the run-time table with its instances for the next visit.
    room->StoreAsPersistent();
    ReleaseLayerElements(room);
    InstanceTree_Reset();
  } else {
    ReleaseLayerElements(room);
    Room_SetRunning(g_CurrentRoomIndex, nullptr);
    delete room;
    Run_CurrentRoom = nullptr;
  }
  Instance_ActivationChangeList().Clear();
}

void Run_SwitchRoom(int32_t index) {
  if (LayoutGeneration2 && g_RunFrameHooks.debuggerMessage != nullptr) {
    char text[512];
    std::snprintf(text, sizeof text, "Room switch from %s to %s", Room_GetName(g_CurrentRoomIndex), Room_GetName(index));
    g_RunFrameHooks.debuggerMessage(kDebuggerStatus, text);
  }
  if (g_DebugConsole) g_DebugConsole->Output("SwitchRoom to %s\n", Room_GetName(index));
  Run_EndRoom(false);
  Run_StartRoom(index, false);
}

bool Run_HandlePendingRoom() {
  const int32_t pending = g_PendingRoom;
  switch (pending) {
    case kRoomChangeNone:
      return false;
    case kRoomChangeGameEnd:
    case kRoomChangeAbort:
      g_Running = 0;
      return true;
    case kRoomChangeRestart:
      Run_EndGame();
      if (g_RunFrameHooks.postGamepadsDiscovered != nullptr) g_RunFrameHooks.postGamepadsDiscovered();
      if (g_RunFrameHooks.debuggerResetStopState != nullptr) g_RunFrameHooks.debuggerResetStopState();
      Run_StartGame();
      return false;
    default:
      break;
  }
  // A request that names no room (a damaged saved game, say) ends the game rather than entering
  // nothing.
  if (!Room_Exists(pending)) {
    if (g_DebugConsole) g_DebugConsole->Output("Unexisting room number: %d\n", pending);
    g_PendingRoom = kRoomChangeAbort;
    g_Running = 0;
    return true;
  }
  Run_SwitchRoom(pending);
  return false;
}
