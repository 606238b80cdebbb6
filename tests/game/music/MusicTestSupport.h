// Runs of the default data for the music tests: the engine's scripts called as the game calls
// them, obj_music's state read back, and the mix of the null audio device, in which each track
// is told apart by its pilot tone (the steady sine kvdgen lays under it, data/sounds.json).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPaths.h"

namespace music_test {

using ksl::Value;

constexpr int32_t kObjMusic = 56;
constexpr int32_t kFrameSamples = 800;  // one frame of the 48 kHz mix at 60 frames a second

// The pilot tone of a music slot (Hz, whole cycles a bar as kvdgen rounds it); 0 when none.
inline double PilotHz(int32_t sound) {
  std::ifstream in(test_paths::Source("data/sounds.json"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const std::regex slot("\\{\"index\": " + std::to_string(sound) +
                        ",[^\\n]*\"tempo\": (\\d+), \"bars\": \\d+, \"key\": \\d+, \"pilot\": (\\d+)");
  std::smatch m;
  if (!std::regex_search(all, m, slot)) return 0;
  const double bar = std::round(22050.0 * 240.0 / std::stod(m[1]));
  return std::round(std::stod(m[2]) * bar / 22050.0) * 22050.0 / bar;
}

class MusicRun : public ::testing::Test {
 protected:
  void Start(const game_test::RunOptions& options = {.mix = true}) {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    run = std::make_unique<game_test::GameRun>(options);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
  }
  static Value Call(const char* script, std::initializer_list<Value> arguments = {}) {
    return game_test::CallScript(game_test::ScriptNamed(script), arguments);
  }
  CInstance* Music() const { return run->Instances(kObjMusic).at(0); }
  Value Var(const char* name) const { return run->Variable(Music(), name); }
  void SetVar(const char* name, const Value& value) const {
    game_test::CallBuiltin("variable_instance_set", {game_test::CallBuiltin("instance_find", {kObjMusic, 0}), name, value});
  }
  // The mix of the next n frames.
  game_test::MixSamples Listen(int32_t frames) {
    run->Mix();
    run->Frames(frames);
    return run->Mix();
  }

  std::unique_ptr<game_test::GameRun> run;
};

}  // namespace music_test
