// Applying a staged game save image: the header, the globals, the cameras, the rooms and the
// virtual keys replace the running game's, without any event. The rooms of the running game are
// freed (their instances without Clean Up), the staged rooms take their slots, and the saved
// current room becomes the current room with its instances registered again.
#include <initializer_list>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/IO/VirtualKeyTable.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Run/GameSaveImage.h"
#include "runtime/Files/Run/GameSaveValues.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

void FreeInstancesWithoutEvents(CRoom* room) {
  room->RemoveAllInstances();
  room->RemoveAllDeactivated();
}

// Every room of the run-time table goes. The current room's instances leave the id map first;
// the stored rooms' instances are in no map, so they are freed once it is empty.
void FreeRunningRooms(int32_t slots) {
  if (Run_CurrentRoom != nullptr) FreeInstancesWithoutEvents(Run_CurrentRoom);
  Object_ClearAllInstanceLists();
  // Instances that are still listed belong to the collector's container; only the nodes go.
  InstanceIdMap_Clear();
  for (int32_t index = 0; index < slots; ++index) {
    CRoom* room = Room_GetRunning(index);
    if (room == nullptr) continue;
    FreeInstancesWithoutEvents(room);
    // The cameras are the camera table's, restored on their own.
    if (LayoutGeneration2) {
      for (RoomView* view : room->views) view->cameraId = -1;
    }
    Room_SetRunning(index, nullptr);
    if (Run_CurrentRoom == room) Run_CurrentRoom = nullptr;
    delete room;
  }
  // A current room outside the table is not the table's to free: it only stops being current.
  Run_CurrentRoom = nullptr;
}

// The current room's instances join the id map; the active ones also their objects' lists, the
// spatial index and their layers.
void RegisterCurrentRoom(CRoom* room) {
  for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) {
    if (Instance_FindById(at->id) != nullptr) continue;
    InstanceIdMap_Add(at);
    if (at->object != nullptr && (at->instanceFlags & INSTANCE_DEACTIVATED) == 0) {
      Object_AddInstance(at->object, at);
    }
    InstanceTree_Add(at);
    if (g_RoomHooks.placeInstance != nullptr) g_RoomHooks.placeInstance(room, at);
  }
  for (CInstance* at = room->deactivatedFirst; at != nullptr; at = at->roomNext) {
    if (Instance_FindById(at->id) == nullptr) InstanceIdMap_Add(at);
  }
}

void ApplyRooms(GameSaveStaged* staged) {
  const int32_t existing = Room_Count();
  FreeRunningRooms(existing > staged->roomCount ? existing : staged->roomCount);
  Room_SetLastInstanceId(staged->lastInstanceId);
  Room_SetLastTileId(staged->lastTileId);
  for (int32_t index = 0; index < staged->roomCount; ++index) {
    if (staged->rooms[index] == nullptr) continue;
    Room_SetRunning(index, staged->rooms[index]);
    staged->rooms[index] = nullptr;
  }
  g_CurrentRoomIndex = staged->header.room;
  Run_CurrentRoom = Room_GetRunning(staged->header.room);
  if (Run_CurrentRoom != nullptr) RegisterCurrentRoom(Run_CurrentRoom);
  InstanceTree_Rebuild(true);
  g_CameraManager.RefreshViewCameras();
}

}  // namespace

void GameSave_Apply(IBuffer* buffer, GameSaveStaged* staged) {
  GameSaveHeader_Apply(staged->header);
  buffer->Seek(0, staged->globalsAt);
  BufferValueReader globals(buffer);
  Variable_LoadGlobals(globals.Reader());
  globals.Finish();
  if (staged->camerasAt >= 0) {
    buffer->Seek(0, staged->camerasAt);
    g_CameraManager.LoadState(buffer);
  }
  ApplyRooms(staged);
  buffer->Seek(0, staged->virtualKeysAt);
  VirtualKey_LoadState(buffer);
}

bool Game_ReadImage(IBuffer* buffer) {
  GameSaveStaged staged;
  const bool accepted = GameSave_Stage(buffer, &staged);
  if (accepted) GameSave_Apply(buffer, &staged);
  GameSave_FreeStaged(&staged);
  // Raised last: the report may leave by an exception, and nothing is left to free then.
  if (staged.formatChanged) Error_Report("Save game format has changed");
  return accepted;
}
