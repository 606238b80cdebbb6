// A run of the default data in the battle room for the enemy scripts: texts answer "T<id>", the
// chapter is the test's, the enemy scripts are called as the game calls them (on the global
// struct, or inside an instance of the test's).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace enemies_test {

using ksl::Value;

inline int32_t g_chapter = 1;      // what get_chapter answers
inline int32_t g_chapter_calls = 0;

inline RValue* Answer(RValue* result, Value value) { return ksl::Return(result, std::move(value)); }
inline RValue* Text(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  const Value id = argc > 0 ? Value(args[0]) : Value();
  return Answer(result, id.IsNumber() ? ("T" + std::to_string(id.Int())).c_str() : "T?");
}
inline RValue* Chapter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  ++g_chapter_calls;
  return Answer(result, g_chapter);
}

inline Value Array(std::initializer_list<Value> values) {
  Value array = game_test::CallBuiltin("array_create", {int32_t(values.size()), 0});
  int32_t i = 0;
  for (const Value& v : values) game_test::CallBuiltin("array_set", {array, i++, v});
  return array;
}
inline Value At(const Value& array, int32_t i) { return game_test::CallBuiltin("array_get", {array, i}); }
inline Value At(const Value& array, int32_t i, int32_t j) { return At(At(array, i), j); }
// An array of numbers as a list, for comparing.
inline std::vector<double> Numbers(const Value& array) {
  std::vector<double> out;
  const int32_t n = game_test::CallBuiltin("array_length", {array}).Int();
  for (int32_t i = 0; i < n; ++i) out.push_back(At(array, i).Real());
  return out;
}

class EnemiesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!game_test::DefaultDataFileExists()) GTEST_SKIP() << game_test::DefaultDataFile() << " is not built";
    g_chapter = 1;
    g_chapter_calls = 0;
    run = std::make_unique<game_test::GameRun>(game_test::RunOptions{.room = 4});
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
    run->OverrideScript("ksl_Script_gtxt", Text);
    run->OverrideScript("ksl_Script_get_chapter", Chapter);
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_difficulty", 1);
    run->SetGlobal("g_current_quest", 1);
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_dungeon_floor", 1);
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("g_attack_number", Array({0, 0}));
    run->SetGlobal("g_attack_unlocks", Array({7, 7, 7, 7}));
  }
  void TearDown() override {
    if (run && !run->ScriptErrors().empty()) ADD_FAILURE() << run->ScriptErrors().front();
  }

  static CompiledScriptFunction Script(const char* name) { return game_test::ScriptNamed(name); }
  static Value Call(const char* name, std::initializer_list<Value> arguments, KVObjectBase* self = nullptr) {
    return game_test::CallScript(Script(name), arguments, self);
  }
  // The debug lines written since `from`.
  std::vector<std::string> Messages(size_t from = 0) const {
    const auto& all = run->DebugMessages();
    return std::vector<std::string>(all.begin() + std::min(from, all.size()), all.end());
  }
  bool Wrote(const std::string& line, size_t from = 0) const {
    for (const std::string& m : Messages(from)) {
      if (m == line) return true;
    }
    return false;
  }
  Value Slot(const char* table, int32_t side, int32_t slot) const { return At(run->Global(table), side, slot); }
  // The enemy side's slots 1..7 as attack ids.
  std::vector<double> EnemySlots() const {
    std::vector<double> out;
    for (int32_t s = 1; s <= 7; ++s) out.push_back(Slot("g_wound_id", 1, s).Real());
    return out;
  }

  std::unique_ptr<game_test::GameRun> run;
};

}  // namespace enemies_test
