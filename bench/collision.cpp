// place_meeting and instance_place_list of one instance against 10k instances of instance size
// (16 x 16) spread over a room of about 40 instances per 512 x 512 pixels, through the built-in
// handlers as compiled code calls them:
// - PlaceMeeting: a spot at random, against one object (found through the spatial index);
// - PlaceMeetingAll: the same against all;
// - InstancePlaceList: every instance meeting a 16 x 16 probe, appended nearest first.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Files/Support/DSTables.h"
#include "tests/support/TestSprites.h"

namespace {

// Times collision queries against a crowd that is built once and then shared by the three
// benchmarks. The first call of TheWorld resets the instance state, defines two objects on one
// opaque sprite, scatters the crowd and adds a single querying instance. Each iteration then draws
// a random spot and passes it to a built-in handler through CallHandler. Fixed seeds repeat the
// same sequence of spots on each run.
constexpr int32_t kCount = 10000;
constexpr int32_t kNest = 0;
constexpr int32_t kDie = 1;

struct World {
  CInstance* die = nullptr;
  float side = 0;
  int32_t list = -1;
};

// The function-local static runs the setup on the first call alone, so its cost falls outside the
// timed loops as long as callers fetch the world before looping.
World& TheWorld() {
  static World world = [] {
    World made;
    if (!g_GCObjectContainer) GCObjectContainer_Create();
    InstanceSeam_Reset();
    InstanceTree_Reset();
    Sprite_FreeAll();
    // The sprite has to exist at index 0 before the objects below take it as theirs.
    test_sprites::OpaqueAt(0, 16, 16, 1);
    InstanceSeam_StartRoom();
    Room_SetLastInstanceId(100000);
    InstanceSeam_DefineObject(kNest, "obj_nest", -1);
    InstanceSeam_DefineObject(kDie, "obj_die", -1);
    Object_Get(kNest)->spriteIndex = 0;
    Object_Get(kDie)->spriteIndex = 0;
    // Keeps the density whatever the count: 10000 / 40 = 250 tiles of 512 x 512, so the side is
    // 512 * sqrt(250), about 8095 pixels.
    made.side = 512.0f * std::sqrt(static_cast<float>(kCount) / 40.0f);
    std::mt19937 random(42);
    std::uniform_real_distribution<float> position(0, made.side);
    for (int32_t i = 0; i < kCount; ++i) {
      Run_CurrentRoom->CreateInstanceAtDepth(position(random), position(random), 0, kNest);
    }
    // Parked outside the crowd's area, which starts at 0; the queries pass their own position
    // instead of moving it.
    made.die = Run_CurrentRoom->CreateInstanceAtDepth(-1000, -1000, 0, kDie);
    made.list = DS_ListCreateIndex();
    return made;
  }();
  return world;
}

void CallHandler(BuiltinFunctionHandler handler, const char* name, KVObjectBase* self, RValue* args, int32_t argc,
                 RValue* result) {
  // The scope must live across the handler call, as it carries the built-in's name and argument
  // count.
  BuiltinCallScope scope(name, argc);
  RValue_InitUndefined(result);
  handler(result, self, nullptr, argc, args);
}

void PlaceMeetingAgainst(benchmark::State& state, int32_t target) {
  World& world = TheWorld();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> position(0, world.side);
  RValue args[3];
  RValue_FromReal(&args[2], target);
  RValue result;
  int64_t hits = 0;
  for (auto _ : state) {
    RValue_FromReal(&args[0], position(random));
    RValue_FromReal(&args[1], position(random));
    CallHandler(game_builtins::F_PlaceMeeting, "place_meeting", world.die, args, 3, &result);
    hits += result.real != 0 ? 1 : 0;
  }
  // Averaged over iterations, so it reads as a fraction. A 16 x 16 probe overlaps boxes of that
  // size within a 32 x 32 area, and 1024 * 40 / 262144 gives about 0.16 instances a spot.
  state.counters["hit_rate"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

void BM_PlaceMeeting(benchmark::State& state) { PlaceMeetingAgainst(state, kNest); }
void BM_PlaceMeetingAll(benchmark::State& state) { PlaceMeetingAgainst(state, -3); }

void BM_InstancePlaceList(benchmark::State& state) {
  World& world = TheWorld();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> position(0, world.side);
  CDS_List* list = DS_FindList(world.list);
  RValue args[5];
  RValue_FromReal(&args[2], kNest);
  RValue_FromReal(&args[3], world.list);
  RValue_FromReal(&args[4], 1);
  RValue result;
  for (auto _ : state) {
    RValue_FromReal(&args[0], position(random));
    RValue_FromReal(&args[1], position(random));
    CallHandler(game_builtins::F_InstancePlaceList, "instance_place_list", world.die, args, 5, &result);
    // The list is shared and the handler appends, so without this the results would pile up across
    // iterations. The clearing is part of the measured time.
    list->Clear();
  }
}

}  // namespace

BENCHMARK(BM_PlaceMeeting);
BENCHMARK(BM_PlaceMeetingAll);
BENCHMARK(BM_InstancePlaceList);
