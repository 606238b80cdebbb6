// Small structs and string-keyed members set beside an embedded Lua 5.4 doing the same with its
// tables, in the same process, each side collecting its own garbage inside the timed part (Lua's
// collector runs as it allocates; the engine's collection runs at the end of each round, as a
// frame's does). The engine's side is written the way compiled game code writes it (KSL.h), with
// the memory manager's pools on as in a game. Each Lua row runs after the engine's of the same
// work and prints "engine_over_lua", the engine's processor time per round over Lua's.
//
//   a {x, y} struct made and dropped, 100k times      local t = {x = i, y = i}
//   s[$ key] = i for 100k prebuilt keys, fresh struct  t[keys[i]] = i, fresh table
//   ds_map_set of the same keys into a fresh map       (beside the same Lua row)
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "runtime/Files/Code/CodeFunction.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/GC.h"
#include "runtime/Files/Code/KSL.h"
#include "bench/BenchBuiltIns.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

KV_FUNCTION(variable_struct_set);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_destroy);
KV_FUNCTION(ds_map_set);

constexpr int32_t kCount = 100000;

// Pools on, the collector's generations numbered (collections on this thread), the built-ins
// registered and bound, as at a game's start.
void StartGame() {
  static const bool started = [] {
    MemoryManager_Init();
    GC_InitGenerations();
    GC_SetAllocationGeneration(0);
    GC_SetThreaded(false);
    InitKSLFunctions();
    for (ksl::Name* name : {&f_variable_struct_set, &f_ds_map_create, &f_ds_map_destroy, &f_ds_map_set}) {
      BenchBindBuiltIn(*name);
    }
    return true;
  }();
  (void)started;
}

std::string KeyName(int32_t i) { return "key" + std::to_string(i); }

// "key0" .. "key99999" as string values whose names the tables know.
const std::vector<ksl::Value>& Keys() {
  static std::vector<ksl::Value> keys = [] {
    std::vector<ksl::Value> made;
    made.reserve(kCount);
    for (int32_t i = 0; i < kCount; ++i) {
      made.emplace_back(KeyName(i).c_str());
      Variable_GetSlotForName(made.back().Text());
    }
    return made;
  }();
  return keys;
}

// The keys in a fixed shuffled order: names made in a row hash near each other in a Lua table,
// and set in that row they walk its nodes almost in order, which a program's keys seldom do.
const std::vector<int32_t>& Shuffled() {
  static std::vector<int32_t> order = [] {
    std::vector<int32_t> made(kCount);
    for (int32_t i = 0; i < kCount; ++i) made[size_t(i)] = i;
    std::shuffle(made.begin(), made.end(), std::mt19937(174));
    return made;
  }();
  return order;
}

constexpr const char* kLua = R"(
function pairs_made(n, rounds)
  for r = 1, rounds do
    for i = 1, n do local t = {x = i, y = i} end
  end
end
function keys_set(keys, n)
  local t = {}
  for i = 1, n do t[keys[i]] = i end
  return t
end
full = {}
function keys_set_again(keys, n)
  local t = full
  for i = 1, n do t[keys[i]] = i end
end
)";

// The Lua state with the functions above and the global `keys`, the same names as Keys().
lua_State* TheLua() {
  static lua_State* lua = [] {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    if (luaL_dostring(state, kLua) != LUA_OK) {
      std::fprintf(stderr, "lua: %s\n", lua_tostring(state, -1));
      std::abort();
    }
    lua_createtable(state, kCount, 0);
    for (int32_t i = 0; i < kCount; ++i) {
      lua_pushstring(state, KeyName(i).c_str());
      lua_rawseti(state, -2, i + 1);
    }
    lua_setglobal(state, "keys");
    lua_createtable(state, kCount, 0);
    for (int32_t i = 0; i < kCount; ++i) {
      lua_pushstring(state, KeyName(Shuffled()[size_t(i)]).c_str());
      lua_rawseti(state, -2, i + 1);
    }
    lua_setglobal(state, "shuffled");
    return state;
  }();
  return lua;
}

std::map<std::string, double> g_EngineSeconds;

// Runs `round` once a benchmark iteration and keeps the processor time per round; the Lua side
// prints its ratio against the engine's row of the same work. Out of line, so that callgrind can
// count the timed rounds alone (--toggle-collect='*Rounds*').
template <typename Round>
[[gnu::noinline]] void Rounds(benchmark::State& state, const std::string& work, bool lua, Round round) {
  const double start = kv_bench::ProcessSeconds();
  for (auto _ : state) round();
  const double perRound = (kv_bench::ProcessSeconds() - start) / double(state.iterations());
  state.counters["per_op_ns"] = perRound / kCount * 1e9;
  if (!lua) {
    g_EngineSeconds[work] = perRound;
  } else if (g_EngineSeconds.count(work) != 0) {
    state.counters["engine_over_lua"] = g_EngineSeconds[work] / perRound;
  }
}

// function(n, ...) or function(keys, n): the Lua function of a row over kCount items.
void CallLua(const char* function, bool withKeys, int32_t extra = -1, const char* keysName = "keys") {
  lua_State* lua = TheLua();
  lua_getglobal(lua, function);
  int32_t args = 1;
  if (withKeys) {
    lua_getglobal(lua, keysName);
    ++args;
  }
  if (extra > 0) {
    lua_pushinteger(lua, extra);
    lua_pushinteger(lua, kCount / extra);
    ++args;
  } else {
    lua_pushinteger(lua, kCount);
  }
  if (lua_pcall(lua, args, 0, 0) != LUA_OK) {
    std::fprintf(stderr, "lua: %s\n", lua_tostring(lua, -1));
    std::abort();
  }
}

// kCount structs made in batches of range(0), a young collection after each batch.
void Engine_StructXY(benchmark::State& state) {
  StartGame();
  const int32_t x = Variable_GetSlotForName("x");
  const int32_t y = Variable_GetSlotForName("y");
  const int32_t batch = int32_t(state.range(0));
  Rounds(state, "xy" + std::to_string(batch), false, [&] {
    for (int32_t b = 0; b < kCount / batch; ++b) {
      for (int32_t i = 0; i < batch; ++i) {
        ksl::Value s = ksl::NewStruct();
        ksl::Member(s.Object(), x) = i;
        ksl::Member(s.Object(), y) = i;
        benchmark::DoNotOptimize(s.Object());
      }
      GC_Collect(0);
    }
  });
}
void Lua_StructXY(benchmark::State& state) {
  const int32_t batch = int32_t(state.range(0));
  Rounds(state, "xy" + std::to_string(batch), true, [&] { CallLua("pairs_made", false, batch); });
}

void Engine_StructSetByKey(benchmark::State& state) {
  StartGame();
  const std::vector<ksl::Value>& keys = Keys();
  ksl::Context ksl(nullptr, nullptr);
  Rounds(state, "keys", false, [&] {
    {
      ksl::Value s = ksl::NewStruct();
      for (int32_t i = 0; i < kCount; ++i) ksl.Call(f_variable_struct_set, s, keys[size_t(i)], i);
      benchmark::DoNotOptimize(s.Object());
    }
    GC_Collect(3);
  });
}
void Engine_DsMapSetByKey(benchmark::State& state) {
  StartGame();
  const std::vector<ksl::Value>& keys = Keys();
  ksl::Context ksl(nullptr, nullptr);
  Rounds(state, "map", false, [&] {
    ksl::Value map = ksl.Call(f_ds_map_create);
    for (int32_t i = 0; i < kCount; ++i) ksl.Call(f_ds_map_set, map, keys[size_t(i)], i);
    ksl.Call(f_ds_map_destroy, map);
  });
}
void Lua_SetByKey(benchmark::State& state, const char* work) {
  Rounds(state, work, true, [] { CallLua("keys_set", true); });
}

// The same keys set again in a struct, map and table that already hold them all: in the order
// they were made (range 0) and shuffled (range 1).
// The keys in the row's order, as Lua's `keys` and `shuffled` hold them (the same strings).
const std::vector<ksl::Value>& KeysInOrder(const benchmark::State& state) {
  static std::vector<ksl::Value> shuffled = [] {
    std::vector<ksl::Value> made;
    made.reserve(kCount);
    for (int32_t i : Shuffled()) made.push_back(Keys()[size_t(i)]);
    return made;
  }();
  return state.range(0) != 0 ? shuffled : Keys();
}
std::string AgainWork(const char* what, const benchmark::State& state) {
  return std::string(what) + (state.range(0) != 0 ? " shuffled" : " again");
}

void Engine_StructSetByKeyAgain(benchmark::State& state) {
  StartGame();
  const std::vector<ksl::Value>& keys = Keys();
  ksl::Context ksl(nullptr, nullptr);
  ksl::Value s = ksl::NewStruct();
  for (int32_t i = 0; i < kCount; ++i) ksl.Call(f_variable_struct_set, s, keys[size_t(i)], i);
  const std::vector<ksl::Value>& order = KeysInOrder(state);
  Rounds(state, AgainWork("keys", state), false, [&] {
    for (int32_t i = 0; i < kCount; ++i) ksl.Call(f_variable_struct_set, s, order[size_t(i)], i);
    benchmark::DoNotOptimize(s.Object());
  });
}
void Engine_DsMapSetByKeyAgain(benchmark::State& state) {
  StartGame();
  const std::vector<ksl::Value>& keys = Keys();
  ksl::Context ksl(nullptr, nullptr);
  ksl::Value map = ksl.Call(f_ds_map_create);
  for (int32_t i = 0; i < kCount; ++i) ksl.Call(f_ds_map_set, map, keys[size_t(i)], i);
  const std::vector<ksl::Value>& order = KeysInOrder(state);
  Rounds(state, AgainWork("map", state), false, [&] {
    for (int32_t i = 0; i < kCount; ++i) ksl.Call(f_ds_map_set, map, order[size_t(i)], i);
  });
  ksl.Call(f_ds_map_destroy, map);
}
void Lua_SetByKeyAgain(benchmark::State& state, const char* what) {
  const char* keys = state.range(0) != 0 ? "shuffled" : "keys";
  CallLua("keys_set_again", true, -1, "keys");
  Rounds(state, AgainWork(what, state), true, [&] { CallLua("keys_set_again", true, -1, keys); });
}

BENCHMARK(Engine_StructXY)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_StructXY)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_StructSetByKey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua_SetByKey, struct, "keys")->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_DsMapSetByKey)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua_SetByKey, map, "map")->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_StructSetByKeyAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua_SetByKeyAgain, struct, "keys")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_DsMapSetByKeyAgain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Lua_SetByKeyAgain, map, "map")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
