// The data file of a run test: one object whose Step event is a compiled event of the test
// ("ksl_Object_<object>_Step_0"), placed once in a room of its own, and reading what the run
// wrote.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Object/Event.h"
#include "tools/kvdpack/KvdData.h"

namespace kvrun_game {

inline void PlaceStepObject(kvd::DataFile* d, const std::string& object, int32_t width, int32_t height) {
  if (g_CompiledGame == nullptr) CompiledGame_Create();
  kvd::Object o;
  o.name = object;
  o.events = {kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL,
                               CompiledGame_FindCodeIndex(("ksl_Object_" + object + "_Step_0").c_str())}};
  d->objects = std::vector<std::optional<kvd::Object>>{o};
  kvd::Room room;
  room.name = "rm_" + object;
  room.width = width;
  room.height = height;
  kvd::RoomInstance placed;
  placed.id = 100001;
  room.instances = {placed};
  d->rooms = std::vector<std::optional<kvd::Room>>{room};
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace kvrun_game
