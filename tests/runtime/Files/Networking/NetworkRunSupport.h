// A whole kvrun over loopback for the network run tests: one room holding an object whose Create
// and Networking events are compiled test events, run headless for 60 frames.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Networking/NetworkTable.h"
#include "runtime/Files/Object/Event.h"
#include "tests/support/FileBytes.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/KvrunData.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace network_run {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
  return test_files::ReadFile(path);
}

// A folder of its own for the run (per test executable).
inline fs::path RunFolder(const std::string& name) {
  const fs::path dir = test_folder::Path(name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs the game `game` whose room holds `object` (events "ksl_Object_<object>_Create_0" and
// "..._Other_68"); the save area is dir/home/<game>, the log text lands in `*logText`.
inline void RunRoom(const fs::path& dir, const char* game, const std::string& object,
                    bool networkDebug, std::string* logText) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  kvd::DataFile d;
  d.header.gameName = game;
  d.header.windowWidth = 32;
  d.header.windowHeight = 32;
  d.header.roomOrder = {0};
  const std::string create = "ksl_Object_" + object + "_Create_0";
  kvrun_child::PlaceObjectInRoom(&d, object.c_str(), EVENT_CREATE, 0, create.c_str(),
                                 ("rm_" + object).c_str(), 32, 32);
  (*d.objects)[0]->events.push_back(kvd::ObjectEvent{
      EVENT_OTHER, kNetworkEventNumber,
      CompiledGame_FindCodeIndex(("ksl_Object_" + object + "_Other_68").c_str())});
  const std::string data = (dir / "data.kvd").string();
  ASSERT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
  const std::string log = (dir / "run.log").string();
  std::vector<std::string> args = {"-game", data, "-testframes", "60", "-output", log,
                                   "-debugoutput", log};
  if (networkDebug) args.push_back("-networkdebug");
  EXPECT_EXIT(kvrun_child::Run(args, (dir / "home").string()), ::testing::ExitedWithCode(0), "");
  *logText = ReadAll(log);
}

}  // namespace network_run
