// Layer_DrawTilemap of the dungeon's map size (80 x 67 cells of 24-px tiles, every cell a tile,
// a quarter of them mirrored, flipped or turned) into the vertex batch without a device, per
// frame: the batch reset, the map drawn, the batch flushed. The fast form (an untrimmed page
// entry, quads written straight into the batch) and the per-tile form (a trimmed entry, one
// general draw per tile). The tileset is built with the data-file builder and loaded by the
// passes, as the runtime loads it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "bench/BenchTileset.h"
#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Background/TilemapDraw.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/TileData.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/MemoryManager.h"
#include "tools/kvdpack/KvdData.h"

namespace {

constexpr int32_t kColumns = 80, kRows = 67, kTile = 24;

using bench_tileset::g_Entry;
using bench_tileset::LoadTileset;

void DrawMap(benchmark::State& state, bool trimmed) {
  LoadTileset();
  g_Entry.targetX = trimmed ? 1 : 0;
  std::vector<uint32_t> cells(size_t(kColumns) * kRows);
  const uint32_t flags[4] = {0, TILE_MIRROR, TILE_FLIP, TILE_ROTATE};
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = uint32_t(1 + i % 39) | (i % 4 == 0 ? flags[(i / 4) % 4] : 0);
  CLayerTilemapElement map;
  map.tileset = 0;
  map.width = kColumns;
  map.height = kRows;
  map.cells = cells.data();
  const TileClipRect view{-1, -1, float(kColumns * kTile) + 1, float(kRows * kTile) + 1};
  for (auto _ : state) {
    VertexBuilder_FrameReset();
    Layer_DrawTilemap(view, nullptr, &map, 0, 0, 0);
    VertexBuilder_Flush();
  }
  map.cells = nullptr;
  state.SetItemsProcessed(state.iterations() * int64_t(cells.size()));
  state.SetLabel("frames of 5360 tiles");
}

void BM_Layer_DrawTilemapFast(benchmark::State& state) { DrawMap(state, false); }
void BM_Layer_DrawTilemapPerTile(benchmark::State& state) { DrawMap(state, true); }
BENCHMARK(BM_Layer_DrawTilemapFast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layer_DrawTilemapPerTile)->Unit(benchmark::kMicrosecond);

}  // namespace
