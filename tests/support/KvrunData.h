// What a run test's data file holds beside its manifest: one object whose events are compiled
// functions of the test program, placed once in the game's only room.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "tools/kvdpack/KvdData.h"

namespace kvrun_child {

// The game's one object (index 0) with its events and one room of that size holding one instance
// of it at (0, 0).
inline void AddProbeRoom(kvd::DataFile* d, const char* object, const char* room, int32_t width, int32_t height,
                         std::vector<kvd::ObjectEvent> events) {
  kvd::Object probe;
  probe.name = object;
  probe.events = std::move(events);
  d->objects = std::vector<std::optional<kvd::Object>>{probe};
  kvd::Room place;
  place.name = room;
  place.width = width;
  place.height = height;
  kvd::RoomInstance placed;
  placed.id = 100001;
  place.instances = {placed};
  d->rooms = std::vector<std::optional<kvd::Room>>{place};
}

// The same with one event, run by the compiled function of that name.
inline void PlaceObjectInRoom(kvd::DataFile* d, const char* objectName, int32_t eventType,
                              int32_t eventNumber, const char* codeName, const char* roomName,
                              int32_t width, int32_t height) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  AddProbeRoom(d, objectName, roomName, width, height,
               {kvd::ObjectEvent{eventType, eventNumber, CompiledGame_FindCodeIndex(codeName)}});
}

}  // namespace kvrun_child
