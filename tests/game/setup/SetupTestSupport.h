// Calls into the running game for the set-up tests: a game script or a built-in with the global
// struct (or a struct of the test's) as self, as the game's own code would call it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/KSL.h"
#include "tests/game/harness/GameRun.h"

namespace game_test {

inline ksl::Value CallScript(CompiledScriptFunction script, std::initializer_list<ksl::Value> arguments,
                             KVObjectBase* self = nullptr) {
  std::vector<ksl::Value> values(arguments);
  std::vector<RValue*> pointers;
  for (ksl::Value& v : values) pointers.push_back(v.Raw());
  KVObjectBase* target = self != nullptr ? self : g_GlobalObject;
  ksl::Value result;
  script(target, target, result.Raw(), int32_t(pointers.size()), pointers.data());
  return result;
}

// The built-in's slot in the function table, found by name once: the runtime's lookup reads
// every script's and built-in's name, and a floor test reads its grids by thousands of calls. A
// kept slot is taken only while it still holds that name (a later run's table is built anew).
// Kept by the name's address (callers pass literals), so that a call makes no string: a text at
// a reused address fails the name check and is looked up again.
inline int32_t BuiltinId(const char* name) {
  static std::unordered_map<const char*, int32_t> found;
  const auto kept = found.find(name);
  const char* held = nullptr;
  if (kept != found.end() && Function_IsBuiltin(kept->second)) Function_GetEntry(kept->second, &held, nullptr, nullptr);
  if (held != nullptr && std::strcmp(held, name) == 0) return kept->second;
  int32_t id = -1;
  if (!Function_FindByName(name, &id) || !Function_IsBuiltin(id)) return -1;
  found[name] = id;
  return id;
}

// The built-in of that name (never a script), with its own handler.
inline ksl::Value CallBuiltin(const char* name, std::initializer_list<ksl::Value> arguments) {
  const int32_t id = BuiltinId(name);
  if (id < 0) return ksl::Value();
  BuiltinFunctionHandler handler = nullptr;
  Function_GetEntry(id, nullptr, &handler, nullptr);
  std::vector<ksl::Value> values(arguments);
  ksl::Value result;
  handler(result.Raw(), g_GlobalObject, g_GlobalObject, int32_t(values.size()),
          values.empty() ? nullptr : values[0].Raw());
  return result;
}

// Element i of the array; what array_get answers (and reports) for no array or an index outside it.
inline ksl::Value ArrayAt(const ksl::Value& array, int32_t i) {
  RValue* element = array.Kind() == KIND_ARRAY ? Array_TryElement(const_cast<RValue*>(array.Raw()), i) : nullptr;
  return element != nullptr ? ksl::Value(element) : CallBuiltin("array_get", {array, i});
}
inline double ArrayLength(const ksl::Value& array) { return CallBuiltin("array_length", {array}).Real(); }

// The stat table a game's start leaves, all zero, for a campaign set up by `define_globals`
// alone: the battle's panels read the hero's stamina in it.
inline void SetStartStatTable() {
  ksl::Value stats = CallBuiltin("array_create", {5, 0});
  for (int32_t stat = 0; stat < 5; ++stat) CallBuiltin("array_set", {stats, stat, CallBuiltin("array_create", {2, 0})});
  CallBuiltin("variable_global_set", {"g_stat_value", stats});
}

// A test on one run of the default data, started in the game's own first room (the boot done);
// no script error may escape it.
class DefaultDataRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DefaultDataFileExists()) GTEST_SKIP() << DefaultDataFile() << " is not built";
    run = std::make_unique<GameRun>();
    ASSERT_TRUE(run->Running()) << run->ConsoleText();
  }
  void TearDown() override {
    if (run) {
      EXPECT_TRUE(run->ScriptErrors().empty()) << run->ScriptErrors().front();
    }
  }
  std::unique_ptr<GameRun> run;
};

}  // namespace game_test
