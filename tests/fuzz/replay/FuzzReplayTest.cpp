// Every input a fuzz target once faulted on, kept in tests/fuzz/regressions/<target>/, run again
// through the target's own entry: each must come back without a crash, a hang or a sanitizer
// report (the sanitizer build checks the last). No fuzzing engine is needed, so every build
// replays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/HostSanitizer.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestPaths.h"

// The fuzzer's allocator setting (scripts/fuzz): a request the sanitizer's allocator cannot meet
// gives null, which the engine reports as out of memory, instead of ending the program.
#ifdef KV_ADDRESS_SANITIZER
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace fuzz_replay {

namespace {
std::map<std::string, FuzzEntry>& Table() {
  static std::map<std::string, FuzzEntry> table;
  return table;
}
}  // namespace

Registration::Registration(const char* name, FuzzEntry entry) { Table()[name] = entry; }

FuzzEntry Find(const char* name) {
  const auto found = Table().find(name);
  return found != Table().end() ? found->second : nullptr;
}

}  // namespace fuzz_replay

namespace {

namespace fs = std::filesystem;

class FuzzReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzReplay, EveryKeptInputRunsClean) {
  const FuzzEntry entry = fuzz_replay::Find(GetParam());
  ASSERT_NE(entry, nullptr) << "the target is built into the replay";
  const fs::path folder = fs::path(test_paths::Source("tests/fuzz/regressions")) / GetParam();
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    if (file.is_regular_file()) inputs.push_back(file.path());
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytesRead = test_files::ReadFile(input);
    const std::vector<uint8_t> bytes(bytesRead.begin(), bytesRead.end());
    EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
  }
}

#if defined(KV_FUZZ_REPLAY_GAME)
// The game's own files, in the program that links the game.
#define KV_REPLAYED_TARGETS "game_files"
#else
#define KV_REPLAYED_TARGETS                                                                              \
  "datafile", "skeleton_text", "bytecode", "sound_decode", "font_file", "vector_sprite", "state_image", \
      "packet_framing", "debugger_request", "image_decode"
#endif
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::Values(KV_REPLAYED_TARGETS),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
