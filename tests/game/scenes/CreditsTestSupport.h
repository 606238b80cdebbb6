// A run of the default data for the credits' tests: the game's own start-up, the credits room
// entered as the finale or the menu's button enters it, the credits object's fields read and set
// by name, and a key pressed for one frame.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace game_test {

constexpr int32_t kObjCredits = 92;
constexpr int32_t kRoomCredits = 8;

class CreditsRunBase : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    run = std::make_unique<GameRun>(RunOptions{.drawFramesKept = drawFramesKept});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }
  // The credits room with the global `full_credits` as the finale (true) or the menu (false) leaves it.
  void Enter(bool full) {
    run->SetGlobal("full_credits", full);
    run->EnterRoom(kRoomCredits);
    ASSERT_FALSE(run->Instances(kObjCredits).empty());
  }
  CInstance* Credits() const {
    const auto all = run->Instances(kObjCredits);
    return all.empty() ? nullptr : all.front();
  }
  ksl::Value Field(const char* name) const { return run->Variable(Credits(), name); }
  double Real(const char* name) const { return Field(name).Real(); }
  void Set(const char* name, const ksl::Value& value) {
    Variable_SetOnObject(Credits(), Variable_GetSlotForName(name), ARRAY_NO_INDEX, value.Raw());
  }
  void Key(int32_t key) {
    run->KeyPress(key);
    run->Frames(1);
    run->KeyRelease(key);
  }
  int32_t drawFramesKept = 0;  // the run's RunOptions.drawFramesKept
  std::unique_ptr<GameRun> run;
};

}  // namespace game_test
