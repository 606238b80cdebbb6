// What a run test's data file holds beside its manifest: one object whose one event is a
// compiled function of the test program, placed once in the game's only room.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "tools/kvdpack/KvdData.h"

namespace kvrun_child {

inline void PlaceObjectInRoom(kvd::DataFile* d, const char* objectName, int32_t eventType,
                              int32_t eventNumber, const char* codeName, const char* roomName,
                              int32_t width, int32_t height) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object object;
  object.name = objectName;
  object.events = {kvd::ObjectEvent{eventType, eventNumber, CompiledGame_FindCodeIndex(codeName)}};
  d->objects = std::vector<std::optional<kvd::Object>>{object};
  kvd::Room room;
  room.name = roomName;
  room.width = width;
  room.height = height;
  kvd::RoomInstance placed;
  placed.id = 100001;
  room.instances = {placed};
  d->rooms = std::vector<std::optional<kvd::Room>>{room};
}

}  // namespace kvrun_child
