// The default data file on the game's code: it boots, runs 300 frames with no script error and
// shuts down in order; and every event, script and room code the program compiles is one that the
// data file's objects, scripts and rooms use (a function the file names but the program lacks is
// the loader's error already). Both skip while the default data file is not built.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "runtime/Files/Code/CompiledCode.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Script/ScriptChunk.h"
#include "host/gpu/GpuDevice.h"
#include "runtime/Win32/Window.h"
#include "tests/game/harness/GameRun.h"
#include "tests/support/TestFolder.h"

namespace game_test {
namespace {

class DefaultDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
  }
};

TEST_F(DefaultDataTest, BootsRunsThreeHundredFramesAndShutsDownInOrder) {
  GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  run.Frames(300);
  EXPECT_EQ(run.FrameCount(), 300) << run.ConsoleText();
  EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
  run.Shutdown();
  EXPECT_EQ(run.ExitCode(), 0);
  // The shutdown freed the run's objects, rooms and window.
  EXPECT_EQ(g_ObjectTable, nullptr);
  EXPECT_EQ(Run_CurrentRoom, nullptr);
  EXPECT_EQ(g_GameWindow.handle, nullptr);
}

// The runs of a test process share one off-screen context and its programs: a run after others
// (the title, then the town with the pages, fonts and shaders it loads) draws its frame as the
// first run of the process drew it. The first and last frames are written as PNGs.
TEST_F(DefaultDataTest, ARunAfterOtherRunsOfTheProcessDrawsItsFramesAsTheFirstRunDid) {
  const std::filesystem::path folder = test_folder::Fresh("kv_kept_device");
  const int starts = host::gpu::KeptDeviceStarts();
  auto titleFrame = [&](const std::string& name) {
    GameRun run({.title = true});
    run.Seed(7);
    run.Frames(150);
    EXPECT_TRUE(run.ScriptErrors().empty()) << run.ScriptErrors().front();
    const std::filesystem::path png = folder / name;
    EXPECT_TRUE(run.WriteFramePng(png.string()));
    std::ifstream in(png, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string first = titleFrame("first.png");
  {
    GameRun town({.room = 2});
    town.Seed(3);
    town.Frames(60);
    EXPECT_TRUE(town.ScriptErrors().empty()) << town.ScriptErrors().front();
  }
  const std::string again = titleFrame("again.png");
  EXPECT_GE(host::gpu::KeptDeviceStarts(), starts + 2) << "the later runs started on the kept context";
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(first == again) << "the title's frame differs after other runs: " << folder;
  // The PNGs stay for a look after a failure, or when KV_KEEP_FRAMES is set.
  if (!HasFailure() && std::getenv("KV_KEEP_FRAMES") == nullptr) std::filesystem::remove_all(folder);
}

// Every code entry that the loaded objects, scripts and rooms run, by entry name.
std::set<std::string> UsedEntries() {
  std::set<std::string> used;
  for (CCode* code = g_CodeList; code != nullptr; code = code->next) {
    if (code->native != nullptr) used.insert(code->native->name);
  }
  // Scripts run their native entry without a code entry of their own.
  for (int32_t i = 0; i < Script_Count(); ++i) {
    const CScript* script = Script_Get(i);
    if (script != nullptr && script->native != nullptr) used.insert(script->native->name);
  }
  return used;
}

TEST_F(DefaultDataTest, EveryCompiledFunctionOfTheProgramIsUsedByTheDataFile) {
  GameRun run;
  ASSERT_TRUE(run.Running()) << run.ConsoleText();
  ASSERT_NE(g_CompiledGame, nullptr);
  const std::set<std::string> used = UsedEntries();
  for (int32_t i = 0; i < g_CompiledGame->codeEntryCount; ++i) {
    const char* name = g_CompiledGame->codeEntries[i].name;
    EXPECT_TRUE(used.count(name) == 1)
        << name << " is compiled into the program but no object, script or room of "
        << DefaultDataFile() << " uses it";
  }
}

}  // namespace
}  // namespace game_test
