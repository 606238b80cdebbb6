// Floor generation, phases 1-5, on the default data through the game test harness with the map
// room entered: challenge floors 1-9 over a set of seeds in every zone (each zone with its own
// map controller, so its spacing and smallest rooms hold), and every shipped campaign layout.
// Items are floors built (floors per second); `ms_per_floor` is the generator's wall time per
// floor, restarts included, and `attempts_per_floor` how often a floor was started again.
// BM_RoomSearches times the room graph's searches on a built floor, every room lit: each item is
// one room's check_reach with the room barred, check_reach from it with nothing barred, and its
// play-time route (dfs). BM_FillingFloors times the filling phase alone (start and stairs, digger,
// key enemy, every kind the zone allows, enemies, river, hero spots) on challenge floors 1-9
// built first (untimed), in every zone: each item a floor filled. BM_DriverFloors builds challenge
// floors 1-9 of every zone through the map controller's own step, frame by frame in its
// millisecond slices (the countdown and the wait of phase 7 left out): each item a floor built to
// its hand-over, `ms_per_floor` the wall time of those frames, `attempts_per_floor` there the
// frames a floor took.
// BM_HoverSearch times the map's search for the room under the pointer on the largest challenge
// floor, every room linked and lit: each item is one frame's search, the pointer on the next tile
// of the floor in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/map/MapStep.h"
#include "runtime/Files/Object/Instance.h"
#include "tests/game/harness/GameRun.h"
#include "tests/game/map/FloorPhases.h"
#include "tests/game/setup/SetupTestSupport.h"
#include "tests/support/TestPaths.h"

KV_FUNCTION(event_user);
KV_DECLARE_SCRIPT(generate_floor);
KV_DECLARE_SCRIPT(check_reach);
KV_DECLARE_SCRIPT(dfs);
KV_VARIABLE(lit);
KV_VARIABLE(id);
KV_VARIABLE(hover_time);
KV_GLOBAL(room_hover_saved_on);

namespace {

using ksl::Value;
using game_test::CallBuiltin;
using game_test::CallScript;

constexpr int32_t kMapRoom = 3, kObjMap = 78;
constexpr int32_t kCap = 50;

// The run's start as a floor's tests make it, in the map room with the zone's controller.
const char* Start(game_test::GameRun& run, int32_t zone, bool challenge) {
  if (!game_test::DefaultDataFileExists()) return "the default data is not built";
  if (!run.Running()) return "the game did not start";
  run.Frames(1);
  CallScript(game_test::ScriptNamed("build_data"), {});
  CallScript(game_test::ScriptNamed("define_globals"), {});
  game_test::SetStartStatTable();
  run.SetGlobal("g_attack_number", CallBuiltin("array_create", {2, 3}));
  run.SetGlobal("g_challenge_mode", challenge);
  run.SetGlobal("g_current_zone", zone);
  run.SetGlobal("g_character_class", 0);
  run.SetGlobal("g_quest_progression", 1000);
  run.SetGlobal("g_quick_save", false);
  run.SetGlobal("g_shop_size", 3);  // the town's shop size, which a trader's stock takes
  run.SetGlobal("g_current_seed", -1);
  run.EnterRoom(kMapRoom);
  if (run.Instances(kObjMap).empty()) return "the map room has no controller";
  return nullptr;
}

struct Tally {
  int64_t floors = 0, attempts = 0, failed = 0;
  double seconds = 0;
  void Report(benchmark::State& state) const {
    state.SetItemsProcessed(floors);
    state.counters["ms_per_floor"] = floors ? seconds * 1000 / double(floors) : 0;
    state.counters["attempts_per_floor"] = floors ? double(attempts) / double(floors) : 0;
    state.counters["failed"] = double(failed);
  }
};

// One floor through its phases, timed.
void BuildOne(game_test::GameRun& run, Tally& tally) {
  KVObjectBase* controller = static_cast<KVObjectBase*>(run.Instances(kObjMap).back());
  const auto begin = std::chrono::steady_clock::now();
  const int32_t attempts = CallScript(floor_test::FloorBuildPhases, {kCap}, controller).Int();
  tally.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ++tally.floors;
  tally.attempts += attempts > 0 ? attempts : -attempts;
  tally.failed += attempts > 0 ? 0 : 1;
}

// Challenge floors 1-9 of the benchmark's zone, one seed after another; each(run, tally) builds one.
template <class Each>
void EveryChallengeFloor(benchmark::State& state, Each&& each) {
  const int32_t zone = int32_t(state.range(0));
  game_test::GameRun run;
  if (const char* failed = Start(run, zone, true)) {
    state.SkipWithError(failed);
    return;
  }
  Tally tally;
  uint32_t seed = 1;
  for (auto _ : state) {
    for (int32_t floor = 1; floor <= 9; ++floor, ++seed) {
      run.SetGlobal("g_dungeon_floor", floor);
      run.Random().RandomizeSeed(seed);
      each(run, tally);
    }
  }
  tally.Report(state);
}

void BM_ChallengeFloors(benchmark::State& state) { EveryChallengeFloor(state, BuildOne); }
BENCHMARK(BM_ChallengeFloors)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_ShippedLayouts(benchmark::State& state) {
  game_test::GameRun run;
  if (const char* failed = Start(run, 0, false)) {
    state.SkipWithError(failed);
    return;
  }
  std::vector<std::pair<int32_t, int32_t>> layouts;  // quest, floor
  const std::filesystem::path folder = std::filesystem::path(test_paths::Source("data/layouts"));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    int quest = 0, floor = 0;
    if (std::sscanf(entry.path().filename().c_str(), "Q%dF%d.txt", &quest, &floor) == 2) layouts.push_back({quest, floor});
  }
  Tally tally;
  for (auto _ : state) {
    for (const auto& [quest, floor] : layouts) {
      run.SetGlobal("g_current_quest", CallBuiltin("int64", {quest}));
      run.SetGlobal("g_dungeon_floor", floor);
      run.SetGlobal("g_current_seed", 1234);
      BuildOne(run, tally);
    }
  }
  tally.Report(state);
}
BENCHMARK(BM_ShippedLayouts)->Unit(benchmark::kMillisecond);

// Every room's searches, the rooms linked and lit as on a floor the hero has walked whole.
KV_LAMBDA(SearchEveryRoom) {
  constexpr int32_t kObjRoom = 66;
  if (args[0].Truth()) {
    ksl.With(kObjRoom, [&] {
      ksl.Call(f_event_user, 2);
      ksl.self[v_lit] = true;
    });
  }
  int32_t rooms = 0;
  ksl.With(kObjRoom, [&] {
    ksl.Call(ksl_Script_check_reach, ksl.self[v_id].Get());
    ksl.Call(ksl_Script_check_reach, ksl.self[v_id].Get(), -1);
    ksl.Call(ksl_Script_dfs);
    ++rooms;
  });
  return rooms;
}

// A challenge floor of the caves built and every room linked and lit; false (the state told)
// when it could not be.
bool WalkedFloor(benchmark::State& state, game_test::GameRun& run, int32_t floor) {
  if (const char* failed = Start(run, 0, true)) {
    state.SkipWithError(failed);
    return false;
  }
  run.SetGlobal("g_dungeon_floor", floor);
  run.Random().RandomizeSeed(3);
  Tally tally;
  BuildOne(run, tally);
  if (tally.failed != 0) {
    state.SkipWithError("the floor was not built");
    return false;
  }
  CallScript(SearchEveryRoom, {true});
  return true;
}

void BM_RoomSearches(benchmark::State& state) {
  game_test::GameRun run;
  if (!WalkedFloor(state, run, 8)) return;
  int64_t rooms = 0;
  for (auto _ : state) rooms += CallScript(SearchEveryRoom, {false}).Int();
  state.SetItemsProcessed(rooms);
}
BENCHMARK(BM_RoomSearches)->Unit(benchmark::kMicrosecond);

// The hover search of the map controller's step (self), the pointer at (args[0], args[1]); the
// hover already resting and the save asked for, so that only the search and its checks run.
KV_LAMBDA(HoverAt) {
  ksl.self[v_hover_time] = 1;
  ksl.global[v_room_hover_saved_on] = 0;
  map_screen::MapFrame frame;
  frame.mx = args[0];
  frame.my = args[1];
  map_screen::HoverAndClick(ksl, frame);
  return Value();
}

void BM_HoverSearch(benchmark::State& state) {
  constexpr int32_t kObjFloor = 61, kObjWall = 68, kObjAbyss = 27;
  game_test::GameRun run;
  if (!WalkedFloor(state, run, 9)) return;
  run.SetGlobal("g_generation_time", 0);
  run.SetGlobal("mouseover_count", 0);
  std::vector<std::pair<double, double>> points;
  for (CInstance* tile : run.Instances(kObjFloor)) points.push_back({tile->x + 12, tile->y + 12});
  const size_t tiles = points.size() + run.Instances(kObjWall).size() + run.Instances(kObjAbyss).size();
  if (points.empty()) {
    state.SkipWithError("the floor has no tiles");
    return;
  }
  KVObjectBase* controller = static_cast<KVObjectBase*>(run.Instances(kObjMap).back());
  size_t next = 0;
  for (auto _ : state) {
    const auto& [px, py] = points[next];
    next = next + 1 == points.size() ? 0 : next + 1;
    CallScript(HoverAt, {px, py}, controller);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["tiles"] = double(tiles);
}
BENCHMARK(BM_HoverSearch)->Unit(benchmark::kMicrosecond);

// One floor built to phase 5 (restarted as the driver does), then filled; the filling's seconds.
KV_LAMBDA(BuildThenFill) {
  ksl.Call(ksl_Script_generate_floor);
  for (int32_t attempts = 1; attempts <= 50; ++attempts) {
    if (floor_test::RunFloorPhases(ksl)) {
      const auto begin = std::chrono::steady_clock::now();
      const bool filled = floor_test::RunFillingPhase(ksl);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      return filled ? seconds : -seconds;
    }
    ksl.Call(ksl_Script_generate_floor, false);
  }
  return 0;
}

void BM_FillingFloors(benchmark::State& state) {
  EveryChallengeFloor(state, [](game_test::GameRun& run, Tally& tally) {
    KVObjectBase* controller = static_cast<KVObjectBase*>(run.Instances(kObjMap).back());
    const double seconds = CallScript(BuildThenFill, {}, controller).Real();
    tally.seconds += seconds < 0 ? -seconds : seconds;
    ++tally.floors;
    tally.failed += seconds > 0 ? 0 : 1;
  });
}
BENCHMARK(BM_FillingFloors)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The floor started as its callers start it, its countdown skipped, and the map's frames run
// until its contents stand (phase 7) or it stops; false when it did not get there.
bool DriveOne(game_test::GameRun& run, Tally& tally) {
  KVObjectBase* controller = static_cast<KVObjectBase*>(run.Instances(kObjMap).back());
  CallScript(game_test::ScriptNamed("generate_floor"), {true}, controller);
  CallBuiltin("variable_instance_set", {CallBuiltin("real", {Value(run.Instances(kObjMap).back()->id)}),
                                        "generate_countdown", 0});
  const auto begin = std::chrono::steady_clock::now();
  int32_t frames = 0;
  for (; frames < 2000; ++frames) {
    const double phase = run.Global("g_fgeneration_phase").Real();
    if (phase == 7 || phase == 0) break;
    run.Frames(1);
  }
  tally.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ++tally.floors;
  tally.attempts += frames;
  const bool built = run.Global("g_fgeneration_phase").Real() == 7;
  tally.failed += built ? 0 : 1;
  // The wait would hand the floor over; the next floor starts from a finished one.
  run.SetGlobal("g_fgeneration_phase", 0);
  run.SetGlobal("g_generation_time", 0);
  return built;
}

void BM_DriverFloors(benchmark::State& state) {
  EveryChallengeFloor(state, [](game_test::GameRun& run, Tally& tally) {
    run.SetGlobal("g_shop_size", 3);
    DriveOne(run, tally);
  });
}
BENCHMARK(BM_DriverFloors)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace
