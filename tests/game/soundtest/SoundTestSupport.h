// Runs of the default data for the sound test's tests: the screen opened over the main menu's
// room as its button opens it, its fields read back, and keys tapped as a player taps them.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace soundtest_test {

using ksl::Value;

constexpr int32_t kObjSoundtest = 67;
constexpr int32_t kObjMusic = 56;
constexpr int32_t kRoomTitle = 1;
constexpr int32_t kPageOptions = 204;
// Keys of the input actions.
constexpr int32_t kKeyUp = 38, kKeyDown = 40, kKeyLeft = 37, kKeyRight = 39, kKeyZ = 90, kKeyX = 88, kKeyC = 67,
                  kKeyV = 86, kKeyA = 65, kKeyS = 83, kKeyBackspace = 8, kKeyEnter = 13;

inline Value Call(const char* script, std::initializer_list<Value> arguments = {}) {
  return game_test::CallScript(game_test::ScriptNamed(script), arguments);
}
inline Value Builtin(const char* name, std::initializer_list<Value> arguments) {
  return game_test::CallBuiltin(name, arguments);
}
inline Value Element(const Value& array, int32_t i) { return game_test::ArrayAt(array, i); }

// Row r, column c of the global unlock table.
inline Value UnlockCell(int32_t r, int32_t c) {
  return Element(Element(Builtin("variable_global_get", {"mus_unlocked"}), r), c);
}

// The options file's stored unlock text, "" when none.
inline std::string StoredUnlocks() {
  Builtin("ini_open", {"options.ini"});
  const Value text = Builtin("ini_read_string", {"options", "soundtest_data", ""});
  Builtin("ini_close", {});
  return text.Text();
}
inline void StoreUnlocks(const char* text) {
  Builtin("ini_open", {"options.ini"});
  Builtin("ini_write_string", {"options", "soundtest_data", text});
  Builtin("ini_close", {});
}

class SoundTestRun : public ::testing::Test {
 protected:
  void Start(game_test::RunOptions options = {}) {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    if (options.room < 0) options.room = kRoomTitle;
    run = std::make_unique<game_test::GameRun>(options);
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->Frames(1);
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
  }
  // Opens the screen as its button does (the main menu shows its options page then, so its idle
  // countdown and its Backspace stay off), and lets it take one step. The menu has started its
  // music a few steps after its room began.
  void Open() {
    run->Frames(5);
    run->SetGlobal("g_menu_current", kPageOptions);
    Builtin("instance_create_depth", {0, 0, 0, kObjSoundtest});
    run->Frames(1);
    ASSERT_EQ(run->Instances(kObjSoundtest).size(), 1u);
  }
  Value Screen() const { return Builtin("instance_find", {kObjSoundtest, 0}); }
  Value Var(const char* name) const { return Builtin("variable_instance_get", {Screen(), name}); }
  Value At(const char* name, int32_t i) const { return Element(Var(name), i); }
  void Set(const char* name, const Value& value) const { Builtin("variable_instance_set", {Screen(), name, value}); }
  void SetAt(const char* name, int32_t i, const Value& value) const { Builtin("array_set", {Var(name), i, value}); }
  Value MusicVar(const char* name) const {
    return Builtin("variable_instance_get", {Builtin("instance_find", {kObjMusic, 0}), name});
  }
  // A key down for one step and up again.
  void Tap(int32_t key) {
    run->KeyPress(key);
    run->Frames(1);
    run->KeyRelease(key);
    run->Frames(1);
  }

  std::unique_ptr<game_test::GameRun> run;
};

}  // namespace soundtest_test

namespace soundtest_test {

// How often the run's call log holds `name` with the first argument `first`.
inline int32_t CallsOf(const game_test::GameRun& run, const char* name, double first) {
  int32_t n = 0;
  for (const game_test::LoggedCall& c : run.Calls()) {
    if (c.name == name && !c.args.empty() && c.args[0].Real() == first) ++n;
  }
  return n;
}

}  // namespace soundtest_test
