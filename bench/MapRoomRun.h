// The map room of the default data entered through the game test harness for a benchmark: the
// game's data built, the hero's attack slots set, a challenge run's caves; the map controller, or
// null with the benchmark skipped.
#pragma once
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "tests/game/harness/GameRun.h"
#include "tests/game/setup/SetupTestSupport.h"

namespace map_bench {

inline ksl::Value Script(const char* name, std::initializer_list<ksl::Value> arguments, KVObjectBase* self = nullptr) {
  return game_test::CallScript(game_test::ScriptNamed(name), arguments, self);
}

inline KVObjectBase* EnterTheMap(game_test::GameRun& run, benchmark::State& state) {
  constexpr int32_t kMapRoom = 3, kObjMap = 78;
  if (!run.Running()) {
    state.SkipWithError("the game did not start");
    return nullptr;
  }
  run.Frames(1);
  Script("build_data", {});
  Script("define_globals", {});
  game_test::SetStartStatTable();
  run.SetGlobal("g_attack_number", game_test::CallBuiltin("array_create", {2, 3}));
  run.SetGlobal("g_challenge_mode", true);
  run.SetGlobal("g_current_zone", 0);
  run.EnterRoom(kMapRoom);
  const auto maps = run.Instances(kObjMap);
  if (maps.empty()) {
    state.SkipWithError("the map room made no controller");
    return nullptr;
  }
  return reinterpret_cast<KVObjectBase*>(maps.back());
}

}  // namespace map_bench
