// The path hot paths: the place at a fraction of a long smooth path (asked for every instance on a
// path every step) and a grid route across a walled grid (the shared queue is kept from search to
// search, so repeated searches allocate nothing but the route's points).
#include <benchmark/benchmark.h>

#include "runtime/Files/Motion/Motion_Grid.h"
#include "runtime/Files/Path/Path_Class.h"

namespace {

void BM_SmoothPathPosition(benchmark::State& state) {
  CPath path;
  path.SetKind(PATH_KIND_SMOOTH);
  path.SetClosed(true);
  for (int32_t i = 0; i < 64; ++i) path.AddPoint(float(i % 2 == 0 ? i * 20 : i * 20 + 10), float(i % 3 * 40), 100);
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.GetPosition(t));
    t += 0.0001f;
    if (t > 1) t = 0;
  }
  state.counters["computed"] = path.GetComputedCount();
}
BENCHMARK(BM_SmoothPathPosition);

void BM_GridRoute(benchmark::State& state) {
  const int32_t size = int32_t(state.range(0));
  const int32_t grid = Grid_Create(0, 0, size, size, 8, 8);
  // Walls across the grid, open at the bottom and the top by turns: the route zigzags.
  for (int32_t x = 4; x < size; x += 8) {
    const bool openBelow = (x / 8) % 2 == 0;
    Grid_AddRectangle(grid, x * 8, openBelow ? 0 : 16, x * 8 + 7, openBelow ? size * 8 - 17 : size * 8 - 1);
  }
  CPath path;
  for (auto _ : state) benchmark::DoNotOptimize(Grid_Path(grid, &path, 4, 4, size * 8 - 4, size * 8 - 4, true));
  state.counters["points"] = path.GetPointCount();
  Grid_FreeAll();
}
BENCHMARK(BM_GridRoute)->Arg(32)->Arg(128);

}  // namespace
