// The run-time room table section of a game save: slot count, last instance id, last tile id,
// then per slot a present flag and the room's state record.
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomStateRecord.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

// A run-time room's index is a room index, so the definitions table bounds the run-time one.
int32_t RunTimeSlotCount() { return Room_Count(); }

void DestroyRunTimeRooms(int32_t slots) {
  for (int32_t index = 0; index < slots; ++index) {
    CRoom* room = Room_GetRunning(index);
    if (room == nullptr) continue;
    // The cameras belong to the camera table, which the save restored on its own.
    if (LayoutGeneration2) {
      for (RoomView* view : room->views) view->cameraId = -1;
    }
    Room_SetRunning(index, nullptr);
    delete room;
  }
}

}  // namespace

bool Room_SaveRunTimeRooms(IBuffer* buffer) {
  StateWriter out{buffer};
  const int32_t slots = RunTimeSlotCount();
  out.Int(slots);
  out.Int(Room_GetLastInstanceId());
  out.Int(Room_GetLastTileId());
  bool written = true;
  for (int32_t index = 0; index < slots; ++index) {
    const CRoom* room = Room_GetRunning(index);
    out.Int(room ? 1 : 0);
    if (room != nullptr && !Room_SaveState(room, buffer)) written = false;
  }
  return written;
}

bool Room_LoadRunTimeRooms(IBuffer* buffer) {
  StateReader in(buffer);
  int32_t slots = 0, lastInstanceId = 0, lastTileId = 0;
  if (!in.Count(&slots, 4, "the room table's slot count") || !in.Int(&lastInstanceId) ||
      !in.Int(&lastTileId)) {
    return false;
  }
  Room_SetLastInstanceId(lastInstanceId);
  Room_SetLastTileId(lastTileId);
  const int32_t existing = RunTimeSlotCount();
  DestroyRunTimeRooms(existing > slots ? existing : slots);
  bool loaded = true;
  for (int32_t index = 0; loaded && index < slots; ++index) {
    bool present;
    if (!in.Flag(&present)) {
      loaded = false;
      break;
    }
    if (!present) continue;
    auto* room = new CRoom();
    if (!Room_LoadState(room, buffer, index == g_CurrentRoomIndex)) {
      delete room;
      loaded = false;
      break;
    }
    Room_SetRunning(index, room);
  }
  Run_CurrentRoom = Room_GetRunning(g_CurrentRoomIndex);
  return loaded;
}
