// Whole runs with "-profiledump": kvrun profiles every frame and writes the table into the save
// area at exit, with the tick's step, the event passes and the object's Step code; its Step event
// also writes what the debugger's message queue holds. A data file that disables debugging
// profiles nothing and queues nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Platform/DebugMessages.h"
#include "tests/support/KvrunChild.h"
#include "tests/support/TestFolder.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

KV_FUNCTION(show_debug_message);
KV_FUNCTION(file_text_open_write);
KV_FUNCTION(file_text_write_string);
KV_FUNCTION(file_text_close);

// Posts a debug message, then writes the queue's count and its newest message.
KV_OBJECT_EVENT(obj_profiler_probe, Step, 0) {
  ksl.Call(f_show_debug_message, "probe step");
  const DebugMessageQueue& queue = g_DebugMessageQueue;
  std::string line = std::to_string(queue.count);
  if (queue.count > 0) {
    const DebugMessage& newest = queue.entries[queue.count - 1];
    line += " " + std::to_string(newest.type) + " " + newest.text;
  }
  ::ksl::Value file = ksl.Call(f_file_text_open_write, "queue.txt");
  ksl.Call(f_file_text_write_string, file, line.c_str());
  ksl.Call(f_file_text_close, file);
}

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ProfilerRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir_ = test_folder::Path("kv_profiler_run");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // small.kvd: one room with one probe instance; its header switches debugging on or off.
  std::string MakeData(bool debuggerOff) {
    kvd::DataFile d;
    d.header.gameName = "profrun";
    d.header.debuggerOff = debuggerOff;
    d.header.windowWidth = 32;
    d.header.windowHeight = 32;
    d.header.roomOrder = {0};
    if (g_CompiledGame == nullptr) CompiledGame_Create();
    kvd::Object object;
    object.name = "obj_profiler_probe";
    object.events = {kvd::ObjectEvent{EVENT_STEP, EVENT_STEP_NORMAL,
                                      CompiledGame_FindCodeIndex("ksl_Object_obj_profiler_probe_Step_0")}};
    d.objects = std::vector<std::optional<kvd::Object>>{object};
    kvd::Room room;
    room.name = "rm_profiler";
    room.width = 32;
    room.height = 32;
    kvd::RoomInstance placed;
    placed.id = 100001;
    room.instances = {placed};
    d.rooms = std::vector<std::optional<kvd::Room>>{room};
    const std::string data = (dir_ / "small.kvd").string();
    EXPECT_TRUE(kvd::WriteFile(data, kvd::Build(d)));
    return data;
  }
  void Run(const std::string& data) {
    const std::string log = (dir_ / "run.log").string();
    EXPECT_EXIT(kvrun_child::Run({"-game", data, "-profiledump", "prof.txt", "10", "-testframes", "30",
                                  "-output", log, "-debugoutput", log},
                                 (dir_ / "home").string()),
                ::testing::ExitedWithCode(0), "");
  }
  fs::path SaveArea() const { return dir_ / "home" / "profrun"; }

  fs::path dir_;
};

TEST_F(ProfilerRunTest, ARunWithProfileDumpWritesTheTableIntoTheSaveArea) {
  Run(MakeData(false));
  const std::string profile = ReadText(SaveArea() / "prof.txt");
  const std::string log = ReadText(dir_ / "run.log");
  EXPECT_NE(profile.find("small.kvd (Linux)\n\n"), std::string::npos) << profile;
  EXPECT_NE(profile.find("Frame Count:                   30\n"), std::string::npos) << profile;
  for (const char* row : {"[ReZStep]", "[HandleStep]", "[HandleAlarm]", "[HandleCollision]",
                          "[UpdateActiveLists]", "[ParticleSystem_UpdateAll]", "ksl_Object_obj_profiler_probe_Step_0"}) {
    EXPECT_NE(profile.find(std::string("\n") + row + " "), std::string::npos) << row << "\n" << profile;
  }
  EXPECT_NE(log.find("Dumping profile data to " + (SaveArea() / "prof.txt").string()), std::string::npos);
  // Every step posted its text as an output message, and the queue kept them all.
  EXPECT_EQ(ReadText(SaveArea() / "queue.txt"), "30 1 probe step");
}

TEST_F(ProfilerRunTest, ADataFileThatDisablesDebuggingProfilesAndQueuesNothing) {
  Run(MakeData(true));
  EXPECT_FALSE(fs::exists(SaveArea() / "prof.txt"));
  EXPECT_EQ(ReadText(SaveArea() / "queue.txt"), "0");
  EXPECT_EQ(ReadText(dir_ / "run.log").find("Dumping profile data"), std::string::npos);
}

}  // namespace
