// The room table, the run-time rooms, the room order and the ROOM chunk's registration.
#include "runtime/Files/Room/Room_Main.h"

#include <cstdio>
#include <cstring>

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomHooks.h"
#include "runtime/Files/Runner/DataFileChunkTable.h"
#include "runtime/Files/Runner/DataFileFormat.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Platform/MemoryManager.h"

CRoom* Run_CurrentRoom = nullptr;
int32_t g_CurrentRoomIndex = -1;

namespace {

// A growable array of owned pointers, null slots allowed.
template <typename T>
struct SlotArray {
  T** items = nullptr;
  int32_t count = 0;

  void Resize(int32_t newCount) {
    items = static_cast<T**>(KV_REALLOC(items, sizeof(T*) * static_cast<size_t>(newCount > 0 ? newCount : 1)));
    for (int32_t i = count; i < newCount; ++i) items[i] = nullptr;
    count = newCount;
  }
  T* At(int32_t index) const { return index >= 0 && index < count ? items[index] : nullptr; }
  void Free() {
    KV_FREE(items);
    items = nullptr;
    count = 0;
  }
};

SlotArray<CRoom> g_Rooms;
SlotArray<char> g_RoomNames;
SlotArray<CRoom> g_RunningRooms;
int32_t* g_RoomOrder = nullptr;
int32_t g_RoomOrderCount = 0;

void FreeOrder() {
  KV_FREE(g_RoomOrder);
  g_RoomOrder = nullptr;
  g_RoomOrderCount = 0;
}

// Where the order's count lies in the header, by format version.
uint32_t OrderOffset(uint32_t formatVersion) {
  if (formatVersion < 8) return 44;
  if (formatVersion <= 9) return 100;
  if (formatVersion == 10) return 104;
  if (formatVersion == 11) return 112;
  if (formatVersion == 12) return 120;
  if (formatVersion == 13) return 124;
  return 128;
}

// Appends a slot holding `room` and the name "__newroom<index>"; answers the index.
int32_t AppendNewRoom(CRoom* room) {
  const int32_t index = g_Rooms.count;
  g_Rooms.Resize(index + 1);
  g_RoomNames.Resize(index + 1);
  char name[32];
  std::snprintf(name, sizeof name, "__newroom%d", index);
  g_RoomNames.items[index] = Wad_CopyText(name);
  room->name = Wad_CopyText(name);
  g_Rooms.items[index] = room;
  return index;
}

void DeleteRooms(SlotArray<CRoom>& rooms) {
  for (int32_t i = 0; i < rooms.count; ++i) {
    delete rooms.items[i];
    rooms.items[i] = nullptr;
  }
  rooms.Free();
}

void FreeNames() {
  for (int32_t i = 0; i < g_RoomNames.count; ++i) {
    if (g_RoomNames.items[i] != nullptr && MemoryManager_IsValidBlock(g_RoomNames.items[i])) KV_FREE(g_RoomNames.items[i]);
  }
  g_RoomNames.Free();
}

// Running copies read their definition's record and lists; when the definition goes, a copy
// that still points at them forgets them.
void DetachCopiesFrom(const CRoom* definition) {
  for (int32_t i = 0; i < g_RunningRooms.count; ++i) {
    CRoom* copy = g_RunningRooms.items[i];
    if (copy == nullptr || copy->ownsRecord) continue;
    if (copy->record == definition->record) copy->record = nullptr;
    if (copy->recordInstances == definition->recordInstances && !copy->ownsRecordInstances) copy->recordInstances = nullptr;
    if (copy->recordTiles == definition->recordTiles && !copy->ownsRecordTiles) copy->recordTiles = nullptr;
  }
}

void TakeOrderAndIdsFromHeader() {
  Room_SetLastInstanceId(static_cast<int32_t>(g_WadHeader.lastInstanceId));
  Room_SetLastTileId(static_cast<int32_t>(g_WadHeader.lastTileId));
  if (g_WadHeader.header != nullptr) {
    Room_LoadOrder(g_WadHeader.header, g_WadHeader.headerLength, g_WadHeader.formatVersion);
  }
}

}  // namespace

CRoom* Room_Get(int32_t index) { return g_Rooms.At(index); }
bool Room_Exists(int32_t index) { return g_Rooms.At(index) != nullptr; }
int32_t Room_Count() { return g_Rooms.count; }

int32_t Room_CountExisting() {
  int32_t existing = 0;
  for (int32_t i = 0; i < g_Rooms.count; ++i) existing += g_Rooms.items[i] != nullptr ? 1 : 0;
  return existing;
}

const char* Room_GetName(int32_t index) {
  if (!Room_Exists(index)) return "<undefined>";
  const char* name = g_RoomNames.At(index);
  return name != nullptr ? name : "<undefined>";
}

int32_t Room_Find(const char* name) {
  if (name == nullptr) return -1;
  for (int32_t i = 0; i < g_Rooms.count; ++i) {
    const char* candidate = g_RoomNames.At(i);
    if (g_Rooms.items[i] != nullptr && candidate != nullptr && std::strcmp(candidate, name) == 0) return i;
  }
  return -1;
}

int32_t Room_Add() {
  auto* room = new CRoom();
  room->record = static_cast<uint8_t*>(KV_ALLOC_CLEAR(ROOM_RECORD_SIZE));
  RoomRecord_SetI32(room->record, RoomRecordField::Speed, 30);
  room->recordInstances = RoomRecordList_Create(0);
  room->recordTiles = RoomRecordList_Create(0);
  room->ownsRecord = true;
  room->ownsRecordInstances = true;
  room->ownsRecordTiles = true;
  // The name list and the table grow together, so the next index is the table's count.
  return AppendNewRoom(room);
}

int32_t Room_Duplicate(int32_t source) {
  const CRoom* original = Room_Get(source);
  if (original == nullptr) return -1;
  auto* room = new CRoom();
  const int32_t index = AppendNewRoom(room);
  room->ownsRecord = true;
  room->CopyFrom(original, false, false);
  return index;
}

bool Room_Assign(int32_t destination, int32_t source) {
  if (!Room_Exists(destination) || !Room_Exists(source)) return false;
  const CRoom* original = g_Rooms.items[source];
  auto* room = new CRoom();
  room->CopyFrom(original, false, true);
  CRoom* old = g_Rooms.items[destination];
  room->name = Wad_CopyText(old->name);
  g_Rooms.items[destination] = room;
  // The replaced definition is freed; assigning a room to itself keeps the source alive until
  // the copy is made.
  DetachCopiesFrom(old);
  delete old;
  return true;
}

bool Room_LoadOrder(const uint8_t* header, uint32_t headerLength, uint32_t formatVersion) {
  FreeOrder();
  const uint32_t at = OrderOffset(formatVersion);
  if (uint64_t(at) + 4 > headerLength) {
    return Wad_Fail(Wad_Tag("GEN8"), "room order count at header offset %u lies past the header's %u bytes", at,
                    headerLength);
  }
  const uint32_t count = Wad_LoadU32(header + at);
  if (uint64_t(at) + 4 + uint64_t(count) * 4 > headerLength) {
    return Wad_Fail(Wad_Tag("GEN8"), "room order of %u rooms at header offset %u runs past the header's %u bytes",
                    count, at, headerLength);
  }
  if (count == 0) return true;
  g_RoomOrder = static_cast<int32_t*>(KV_ALLOC(sizeof(int32_t) * count));
  for (uint32_t i = 0; i < count; ++i) g_RoomOrder[i] = static_cast<int32_t>(Wad_LoadU32(header + at + 4 + i * 4));
  g_RoomOrderCount = static_cast<int32_t>(count);
  return true;
}

int32_t Room_OrderCount() { return g_RoomOrderCount; }
int32_t Room_First() { return g_RoomOrderCount > 0 ? g_RoomOrder[0] : -1; }
int32_t Room_Last() { return g_RoomOrderCount > 0 ? g_RoomOrder[g_RoomOrderCount - 1] : -1; }

int32_t Room_Next(int32_t index) {
  // The final entry is never matched: there is no room after the last one.
  for (int32_t i = g_RoomOrderCount - 2; i >= 0; --i) {
    if (g_RoomOrder[i] == index) return g_RoomOrder[i + 1];
  }
  return -1;
}

int32_t Room_Previous(int32_t index) {
  for (int32_t i = 1; i < g_RoomOrderCount; ++i) {
    if (g_RoomOrder[i] == index) return g_RoomOrder[i - 1];
  }
  return -1;
}

CRoom* Room_GetRunning(int32_t index) { return g_RunningRooms.At(index); }

void Room_SetRunning(int32_t index, CRoom* room) {
  if (index < 0) return;
  if (index >= g_RunningRooms.count) g_RunningRooms.Resize(index + 1);
  g_RunningRooms.items[index] = room;
}

bool Room_LoadChunk(const WadChunk& chunk) {
  uint32_t count;
  if (!chunk.ListCount(&count)) return false;
  if (count > uint32_t(INT32_MAX / 8)) return Wad_Fail(chunk.tag, "room count %u is too large", count);
  const int32_t oldCount = g_Rooms.count;
  for (int32_t i = int32_t(count); i < oldCount; ++i) {
    delete g_Rooms.items[i];
    KV_FREE(g_RoomNames.items[i]);
  }
  g_Rooms.Resize(int32_t(count));
  g_RoomNames.Resize(int32_t(count));
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t at;
    if (!chunk.ListRecord(i, ROOM_RECORD_SIZE, &at)) return false;
    delete g_Rooms.items[i];
    g_Rooms.items[i] = nullptr;
    KV_FREE(g_RoomNames.items[i]);
    g_RoomNames.items[i] = nullptr;
    if (at == 0) continue;
    // The room enters the table before it is read, so a failed load leaves nothing unowned.
    auto* room = new CRoom();
    g_Rooms.items[i] = room;
    if (!room->LoadFromChunk(chunk, at)) return false;
    g_RoomNames.items[i] = Wad_CopyText(room->name);
  }
  if (g_RoomHooks.camerasLoaded != nullptr) g_RoomHooks.camerasLoaded();
  return true;
}

void Room_InstallChunkReader() {
  // The rooms' layers come with the rooms: the layer system plugs in before the first is read.
  Layer_InstallHooks();
  Wad_RegisterChunkReader(WadPass::ChunkPass, Wad_Tag("ROOM"), Room_LoadChunk, Room_ClearTable,
                          TakeOrderAndIdsFromHeader);
}

void Room_ClearTable() {
  DeleteRooms(g_Rooms);
  FreeNames();
  FreeOrder();
}

void Room_FreeAll() {
  Run_CurrentRoom = nullptr;
  g_CurrentRoomIndex = -1;
  DeleteRooms(g_RunningRooms);
  DeleteRooms(g_Rooms);
  FreeOrder();
  FreeNames();
  Layer_FreePools();
  // The creation codes that the room chunk put in the code table go with the rooms: left, they
  // would stay linked in the code list after their program's entries are gone.
  Code_FreeTable();
}
