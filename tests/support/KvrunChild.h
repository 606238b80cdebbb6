// The child side of a kvrun run test: the death test's child runs kvrun in process with these
// arguments and its saves under `dataHome`, and ends with kvrun's exit code.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/Win32/ProgramEntry.h"
#include "tools/kvdpack/KvdData.h"

namespace kvrun_child {

[[noreturn]] inline void Run(const std::vector<std::string>& args, const std::string& dataHome) {
  setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  g_ProgramEntrySteps.tidyWorkingDirectory = nullptr;  // leave the test's folder alone
  std::vector<const char*> argv{"kvrun"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::_Exit(WinMain(int(argv.size()), argv.data()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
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

}  // namespace kvrun_child
