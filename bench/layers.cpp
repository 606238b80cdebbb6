// The layer system's hot paths over a room of 200 layers and 5,000 instances on them:
// - PlaceInstance: an instance taken off and placed again on the automatic layer of its depth
//   (a walk of the depth-ordered layer list, a map probe and a pooled element);
// - FindElementCached: the same element looked up again (the lastElement hit, no probe);
// - FindElementSpread: element ids at random (a map probe each, lastElement replaced).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/LayerManagement.h"
#include "runtime/Files/Room/LayerRoom.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

constexpr int32_t kLayers = 200;
constexpr int32_t kInstances = 5000;

struct World {
  CRoom* room = nullptr;
  std::vector<CInstance*> instances;
  std::vector<int32_t> elementIds;
};

World& TheWorld() {
  static World world = [] {
    World made;
    if (!g_GCObjectContainer) GCObjectContainer_Create();
    LayoutGeneration2 = true;
    Layer_InstallHooks();
    Layer_InitPools();
    InstanceSeam_Reset();
    InstanceSeam_StartRoom();
    InstanceSeam_DefineObject(0, "obj_tile", -1);
    Room_SetLastInstanceId(100000);
    made.room = Run_CurrentRoom;
    for (int32_t i = 0; i < kLayers; ++i) Layer_CreateAtDepth(made.room, i * 10);
    for (int32_t i = 0; i < kInstances; ++i) {
      CInstance* instance = made.room->CreateInstanceAtDepth(0, 0, float((i % kLayers) * 10), 0);
      made.instances.push_back(instance);
      made.elementIds.push_back(made.room->instanceElementMap.Find(instance->id)->value->id);
    }
    return made;
  }();
  return world;
}

void PlaceInstance(benchmark::State& state) {
  World& world = TheWorld();
  size_t at = 0;
  for (auto _ : state) {
    CInstance* instance = world.instances[at];
    at = (at + 97) % world.instances.size();
    Layer_RemoveInstance(world.room, instance);
    Layer_PlaceInstance(world.room, instance);
    benchmark::DoNotOptimize(instance->layerId);
  }
}
BENCHMARK(PlaceInstance);

void FindElementCached(benchmark::State& state) {
  World& world = TheWorld();
  const int32_t id = world.elementIds[kInstances / 2];
  for (auto _ : state) benchmark::DoNotOptimize(Layer_FindElement(world.room, id));
}
BENCHMARK(FindElementCached);

void FindElementSpread(benchmark::State& state) {
  World& world = TheWorld();
  std::mt19937 random(7);
  std::vector<int32_t> ids(4096);
  for (int32_t& id : ids) id = world.elementIds[random() % world.elementIds.size()];
  size_t at = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Layer_FindElement(world.room, ids[at]));
    at = (at + 1) & (ids.size() - 1);
  }
}
BENCHMARK(FindElementSpread);

}  // namespace
