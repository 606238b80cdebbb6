// The dungeon tileset of the drawing benchmarks: 40 tiles of 24 px on a 256 x 128 page made at run
// time, built with the data-file builder and loaded by the passes, as the runtime loads it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "bench/BenchDataFile.h"
#include "runtime/Files/Runner/DataFile.h"
#include "runtime/Files/Runner/DataFileImage.h"
#include "runtime/Files/Runner/WadCodeSeam.h"
#include "runtime/Platform/MemoryManager.h"
#include "tools/kvdpack/KvdData.h"

namespace bench_tileset {

constexpr int32_t kTile = 24;

inline TPageEntry g_Entry{};

// Background 0; made once.
inline CBackground* LoadTileset() {
  static CBackground* tileset = nullptr;
  if (tileset != nullptr) return tileset;
  kvd::DataFile data;
  kvd::Background b{"ts_dungeon", std::nullopt, false, false, false, kvd::BackgroundTileset{}};
  b.tileset->tileWidth = b.tileset->tileHeight = kTile;
  b.tileset->columns = 10;
  b.tileset->tileCount = 40;
  data.backgrounds = std::vector<std::optional<kvd::Background>>{b};
  bench_data::Load(data, Background_InstallChunkReader);
  std::vector<uint32_t> pixels(256 * 128, 0xFFFFFFFF);
  const int32_t texture = Texture_CreateFromImage(256, 128, pixels.data(), pixels.size() * 4);
  tileset = Background_Get(0);
  tileset->width = 256;
  tileset->height = 128;
  tileset->pageEntry = &g_Entry;
  g_Entry = TPageEntry{0, 0, 256, 128, 0, 0, 256, 128, 256, 128, int16_t(texture)};
  return tileset;
}

}  // namespace bench_tileset
