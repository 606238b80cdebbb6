// What a run test's data file holds beside its manifest (one object whose events are compiled
// functions of the test program, placed once in the game's only room) and its packing.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "tests/support/KvrunChild.h"
#include "tools/kvdpack/KvdData.h"

namespace kvrun_child {

// An object event run by the compiled function of that name.
inline kvd::ObjectEvent CodeEvent(int32_t type, int32_t number, const char* codeName) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  return kvd::ObjectEvent{type, number, CompiledGame_FindCodeIndex(codeName)};
}

// An object of that name, sprite and depth with these events.
inline kvd::Object EventObject(const char* name, int32_t sprite, int32_t depth, std::vector<kvd::ObjectEvent> events) {
  kvd::Object o;
  o.name = name;
  o.sprite = sprite;
  o.depth = depth;
  o.events = std::move(events);
  return o;
}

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

// A game of that name whose window and only room have that size, the room holding the probe
// object with those events; instance ids up to 100010 are taken.
inline void MakeProbeGame(kvd::DataFile* d, const char* game, int32_t width, int32_t height, const char* object,
                          const char* room, std::vector<kvd::ObjectEvent> events) {
  d->header.gameName = game;
  d->header.windowWidth = width;
  d->header.windowHeight = height;
  d->header.roomOrder = {0};
  d->header.lastInstanceId = 100010;
  AddProbeRoom(d, object, room, width, height, std::move(events));
}

// The same with one event, run by the compiled function of that name.
inline void PlaceObjectInRoom(kvd::DataFile* d, const char* objectName, int32_t eventType,
                              int32_t eventNumber, const char* codeName, const char* roomName,
                              int32_t width, int32_t height) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  AddProbeRoom(d, objectName, roomName, width, height,
               {kvd::ObjectEvent{eventType, eventNumber, CompiledGame_FindCodeIndex(codeName)}});
}

// Writes the manifest text to the folder's game.json and reads it into *d.
inline ::testing::AssertionResult LoadGame(const RunFolder& run, const std::string& manifest, kvd::DataFile* d) {
  WriteText(run.dir / "game.json", manifest);
  std::string error;
  if (!kvd::LoadManifest((run.dir / "game.json").string(), d, &error)) {
    return ::testing::AssertionFailure() << "manifest refused: " << error;
  }
  return ::testing::AssertionSuccess();
}

// Packs the game into the folder's data file.
inline ::testing::AssertionResult PackGame(const RunFolder& run, const kvd::DataFile& d) {
  if (!kvd::WriteFile(run.Data(), kvd::Build(d))) return ::testing::AssertionFailure() << "cannot write " << run.Data();
  return ::testing::AssertionSuccess();
}

}  // namespace kvrun_child
