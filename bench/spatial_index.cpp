// The instance spatial index's tree with 1k, 10k and 100k boxes of instance size (16 to 48
// pixels) spread over a room that grows with the count (about 40 boxes per 512 x 512 pixels):
// - Query: a 64 x 64 search rectangle at a random place, every hit visited (a place_meeting);
// - GridQuery: a floor's grid of 16 x 16 tiles, each query a tile's box one cell over;
// - Update: one box moves a few pixels, its entry removed by the old box and inserted with the
//   new one (what the dirty-list flush does for each moved instance);
// - Build: every box inserted into a fresh tree (a room-start rebuild).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "runtime/Files/Object/SpatialIndexTree.h"

namespace {

struct Box {
  RTreeRect rect;
};

struct World {
  std::vector<Box> boxes;
  float side = 0;
};

World MakeWorld(int32_t count) {
  World world;
  world.side = 512.0f * std::sqrt(static_cast<float>(count) / 40.0f);
  std::mt19937 random(42);
  std::uniform_real_distribution<float> position(0, world.side);
  std::uniform_real_distribution<float> size(16, 48);
  world.boxes.resize(static_cast<size_t>(count));
  for (Box& box : world.boxes) {
    const float x = position(random), y = position(random);
    box.rect = {x, y, x + size(random), y + size(random)};
  }
  return world;
}

void InsertAll(RTree<Box>* tree, World* world) {
  for (Box& box : world->boxes) {
    const float min[2] = {box.rect.minX, box.rect.minY};
    const float max[2] = {box.rect.maxX, box.rect.maxY};
    tree->Insert(min, max, &box);
  }
}

bool CountVisit(Box*, void* context) {
  ++*static_cast<int64_t*>(context);
  return true;
}

void BM_SpatialIndexQuery(benchmark::State& state) {
  World world = MakeWorld(static_cast<int32_t>(state.range(0)));
  RTree<Box> tree;
  InsertAll(&tree, &world);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> position(0, world.side);
  int64_t visited = 0;
  for (auto _ : state) {
    const float x = position(random), y = position(random);
    const float min[2] = {x, y};
    const float max[2] = {x + 64, y + 64};
    benchmark::DoNotOptimize(tree.Search(min, max, CountVisit, &visited));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hits/query"] = static_cast<double>(visited) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpatialIndexQuery)->Arg(1000)->Arg(10000)->Arg(100000);

// A floor's tiles: one 16 x 16 box for each cell of a square grid, inserted column by column as
// a floor's walls are; each query is a cell's box one cell over (a tile asking for a neighbour).
void BM_SpatialIndexGridQuery(benchmark::State& state) {
  const int32_t side = static_cast<int32_t>(state.range(0));
  World world;
  world.side = 16.0f * float(side);
  for (int32_t i = 0; i < side; ++i) {
    for (int32_t j = 0; j < side; ++j) world.boxes.push_back({{16.0f * i, 16.0f * j, 16.0f * i + 15, 16.0f * j + 15}});
  }
  RTree<Box> tree;
  InsertAll(&tree, &world);
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> cell(0, side - 1);
  int64_t visited = 0;
  for (auto _ : state) {
    const float x = 16.0f * float(cell(random)) + 16, y = 16.0f * float(cell(random));
    const float min[2] = {x, y};
    const float max[2] = {x + 15, y + 15};
    benchmark::DoNotOptimize(tree.Search(min, max, CountVisit, &visited));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hits/query"] = static_cast<double>(visited) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpatialIndexGridQuery)->Arg(40)->Arg(100);

void BM_SpatialIndexUpdate(benchmark::State& state) {
  World world = MakeWorld(static_cast<int32_t>(state.range(0)));
  RTree<Box> tree;
  InsertAll(&tree, &world);
  std::mt19937 random(9);
  std::uniform_int_distribution<size_t> pick(0, world.boxes.size() - 1);
  std::uniform_real_distribution<float> step(-4, 4);
  for (auto _ : state) {
    Box& box = world.boxes[pick(random)];
    const RTreeRect old = box.rect;
    const float dx = step(random), dy = step(random);
    box.rect = {old.minX + dx, old.minY + dy, old.maxX + dx, old.maxY + dy};
    if (tree.Remove(old, &box)) tree.Remove(tree.Cover(), &box);
    const float min[2] = {box.rect.minX, box.rect.minY};
    const float max[2] = {box.rect.maxX, box.rect.maxY};
    tree.Insert(min, max, &box);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpatialIndexUpdate)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_SpatialIndexBuild(benchmark::State& state) {
  World world = MakeWorld(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    RTree<Box> tree;
    InsertAll(&tree, &world);
    benchmark::DoNotOptimize(tree.RootLevel());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpatialIndexBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
