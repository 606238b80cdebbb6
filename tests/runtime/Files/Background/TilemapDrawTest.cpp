// The tilemap and tile drawers read back from the vertex batch (no device needed): texture
// coordinates under mirror, flip and rotate, culling, the reservation limit, animated frames,
// and the cells that draw nothing.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Background/Background.h"
#include "runtime/Files/Background/TilemapDraw.h"
#include "runtime/Files/Graphics_API/DrawState.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"
#include "runtime/Files/Room/Layer.h"
#include "runtime/Files/Room/TileData.h"
#include "runtime/Files/Runner/DataFileFixture.h"

namespace {

struct Vertex {  // format 24
  float u, v;
  uint32_t colour;
  float x, y, z;
};

struct Uv {
  float u, v;
};

std::vector<int32_t> g_Batches;  // vertex counts of the batches drawn
void Observe(int32_t, const TexturePage*, uint32_t, const void*, int32_t count) { g_Batches.push_back(count); }

int32_t MakeEntry(const WadTextureRecord& record) {
  int32_t index = Texture_Alloc();
  g_TextureEntries[index]->inUse = 1;
  g_TextureEntries[index]->dataFileIndex = record.page;
  return index;
}

kvd::Background Tileset(const char* name, int32_t tiles, int32_t frames, std::vector<uint32_t> table) {
  kvd::Background b{name, std::nullopt, false, false, false, kvd::BackgroundTileset{}};
  kvd::BackgroundTileset& t = *b.tileset;
  t.tileWidth = t.tileHeight = 14;
  t.separatorX = t.separatorY = 1;
  t.columns = 4;
  t.tileCount = tiles;
  t.frameCount = frames;
  t.frames = std::move(table);
  return b;
}

class TilemapDrawTest : public datafile_test::DataFileFixture {
 protected:
  void SetUp() override {
    Background_InstallChunkReader();
    Wad_SetTextureCreator(MakeEntry);
    kvd::DataFile d;
    // ts_plain: 8 still tiles on a 64 x 32 page in tiles of 14 + 2 x 1; ts_anim: tile 1 plays
    // 3, 4, 5.
    d.backgrounds = std::vector<std::optional<kvd::Background>>{
        Tileset("ts_plain", 8, 1, {}), Tileset("ts_anim", 2, 3, {0, 0, 0, 3, 4, 5})};
    Use(d);
    ASSERT_TRUE(LoadBoth()) << Errors();
    std::vector<uint32_t> pixels(64 * 32, 0xFFFFFFFF);
    texture = Texture_CreateFromImage(64, 32, pixels.data(), pixels.size() * 4);
    ASSERT_GE(texture, 0);
    entry = TPageEntry{0, 0, 64, 32, 0, 0, 64, 32, 64, 32, int16_t(texture)};
    for (int32_t i : {0, 1}) {
      Background_Get(i)->pageEntry = &entry;  // not owned: the test keeps it
      Background_Get(i)->width = 64;
      Background_Get(i)->height = 32;
    }
    g_Display = DisplayState{};
    Clip(-1000, -1000, 1000, 1000);
    Draw_SetColour(0xFFFFFF);
    Draw_SetAlpha(1.0f);
    g_LayerState.tilemapGlobalMask = TILEMAP_DEFAULT_MASK;
    g_Batches.clear();
    g_VertexBatchObserver = Observe;
  }
  void TearDown() override {
    g_VertexBatchObserver = nullptr;
    for (int32_t i : {0, 1}) Background_Get(i)->pageEntry = nullptr;
    Background_Shutdown();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
    g_Display = DisplayState{};
    delete[] map.cells;
  }

  void Clip(float left, float top, float right, float bottom) { clip = {left, top, right, bottom}; }

  // A tilemap of ts_plain with these cells (owned by the test).
  void Map(int32_t width, int32_t height, const std::vector<uint32_t>& cells, int32_t tileset = 0) {
    delete[] map.cells;
    map.tileset = tileset;
    map.width = width;
    map.height = height;
    map.cells = new uint32_t[cells.size()];
    std::copy(cells.begin(), cells.end(), map.cells);
  }

  static std::vector<Vertex> Batch() {
    const auto* v = static_cast<const Vertex*>(VertexBuilder_BatchVertices());
    return std::vector<Vertex>(v, v + VertexBuilder_BatchCount());
  }
  // Corners top-left, top-right, bottom-left, bottom-right of quad `q` of the batch.
  static std::vector<Uv> Corners(const std::vector<Vertex>& b, size_t q) {
    const Vertex* v = b.data() + q * 6;
    return {{v[0].u, v[0].v}, {v[1].u, v[1].v}, {v[2].u, v[2].v}, {v[5].u, v[5].v}};
  }
  // The texture rectangle of tile K on the 64 x 32 page.
  static void TileRect(uint32_t k, float* l, float* t, float* r, float* b) {
    *l = float(k % 4) * 16 / 64 + 1.0f / 64;
    *r = *l + 14.0f / 64;
    *t = float(k / 4) * 16 / 32 + 1.0f / 32;
    *b = *t + 14.0f / 32;
  }

  int32_t texture = -1;
  TPageEntry entry{};
  TileClipRect clip{};
  CLayerTilemapElement map;
};

TEST_F(TilemapDrawTest, CornersFollowMirrorFlipAndRotate) {
  float l, t, r, b;
  TileRect(6, &l, &t, &r, &b);
  struct Case {
    uint32_t flags;
    Uv tl, tr, bl, br;
  };
  const Case cases[] = {
      {0, {l, t}, {r, t}, {l, b}, {r, b}},
      {TILE_MIRROR, {r, t}, {l, t}, {r, b}, {l, b}},
      {TILE_FLIP, {l, b}, {r, b}, {l, t}, {r, t}},
      {TILE_ROTATE, {l, b}, {l, t}, {r, b}, {r, t}},
      // mirror first, then the quarter turn
      {TILE_ROTATE | TILE_MIRROR, {r, b}, {r, t}, {l, b}, {l, t}},
  };
  for (const Case& c : cases) {
    VertexBuilder_Shutdown();
    Map(1, 1, {6 | c.flags});
    Layer_DrawTilemap(clip, nullptr, &map, 5, 7, 3);
    const std::vector<Vertex> v = Batch();
    ASSERT_EQ(v.size(), 6u) << std::hex << c.flags;
    const std::vector<Uv> got = Corners(v, 0);
    const Uv want[] = {c.tl, c.tr, c.bl, c.br};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(got[i].u, want[i].u) << std::hex << c.flags << " corner " << i;
      EXPECT_FLOAT_EQ(got[i].v, want[i].v) << std::hex << c.flags << " corner " << i;
    }
    EXPECT_FLOAT_EQ(v[0].x, 5);
    EXPECT_FLOAT_EQ(v[5].x, 19);
    EXPECT_FLOAT_EQ(v[5].y, 21);
    EXPECT_FLOAT_EQ(v[0].z, 3);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  }
}

TEST_F(TilemapDrawTest, TheGlobalMaskTurnsRotationOff) {
  g_LayerState.tilemapGlobalMask = TILEMAP_DEFAULT_MASK & ~TILE_ROTATE;
  Map(1, 1, {6 | TILE_ROTATE});
  Layer_DrawTilemap(clip, nullptr, &map, 0, 0, 0);
  float l, t, r, b;
  TileRect(6, &l, &t, &r, &b);
  const std::vector<Uv> got = Corners(Batch(), 0);
  EXPECT_FLOAT_EQ(got[0].u, l);
  EXPECT_FLOAT_EQ(got[0].v, t);
}

TEST_F(TilemapDrawTest, AFractionalOriginCullsWithItsTruncationAndDrawsUntruncated) {
  Map(4, 1, {1, 2, 3, 4});
  Clip(20, -100, 40, 100);
  Layer_DrawTilemap(clip, nullptr, &map, -10.5f, 0, 0);
  // xo = -10: columns trunc(30 / 14) = 2 up to min(4, trunc(64 / 14)) = 4.
  const std::vector<Vertex> v = Batch();
  ASSERT_EQ(v.size(), 12u);
  EXPECT_FLOAT_EQ(v[0].x, 2 * 14 - 10.5f);
  EXPECT_FLOAT_EQ(v[6].x, 3 * 14 - 10.5f);
  float l, t, r, b;
  TileRect(3, &l, &t, &r, &b);
  EXPECT_FLOAT_EQ(v[0].u, l);
}

TEST_F(TilemapDrawTest, ALargeMapTakesSeveralReservationsOfAtMost2730Quads) {
  std::vector<uint32_t> cells(100 * 30, 1);
  cells[0] = 0;  // an empty cell still counts down the cells left
  Map(100, 30, cells);
  const int64_t before = VertexBuilder_GetStats().reservations;
  Layer_DrawTilemap(clip, nullptr, &map, -1000, -1000, 0);
  EXPECT_EQ(VertexBuilder_GetStats().reservations - before, 2) << "2730 quads, then the 269 left";
  int32_t drawn = VertexBuilder_BatchCount();
  for (int32_t count : g_Batches) drawn += count;
  EXPECT_EQ(drawn, 2999 * 6) << "no gap, nothing left reserved";
  const std::vector<Vertex> v = Batch();
  EXPECT_FLOAT_EQ(v.back().x, 100 * 14 - 1000);
  EXPECT_FLOAT_EQ(v.back().y, 30 * 14 - 1000);
}

TEST_F(TilemapDrawTest, EmptyAndBadCellsDrawNothing) {
  // index 0 with flags, index 9 past the 8 tiles, a huge index; then one good tile.
  Map(4, 1, {TILE_MIRROR | TILE_ROTATE, 9, TILE_INDEX_MASK, 2});
  Layer_DrawTilemap(clip, nullptr, &map, 0, 0, 0);
  const std::vector<Vertex> v = Batch();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_FLOAT_EQ(v[0].x, 3 * 14);
  // A frame-table entry of 0 (ts_anim's tile 0) and a frame past the table draw nothing either.
  VertexBuilder_Shutdown();
  Map(2, 1, {1, 1}, 1);
  map.frame = 7;
  Layer_DrawTilemap(clip, nullptr, &map, 0, 0, 0);
  EXPECT_EQ(VertexBuilder_BatchCount(), 0);
  Tile_Draw(clip, 0, 12, 0, 0, 0, 0);
  Tile_Draw(clip, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(VertexBuilder_BatchCount(), 0);
}

TEST_F(TilemapDrawTest, ATileDrawsTheFrameTheCallerPassesWrapped) {
  Draw_SetColour(0x123456);
  Draw_SetAlpha(0.5f);
  const std::pair<int32_t, uint32_t> frames[] = {{0, 3}, {4, 4}, {5, 5}, {-1, 5}, {-3, 3}};
  for (const auto& [frame, tile] : frames) {
    VertexBuilder_Shutdown();
    Tile_Draw(clip, 1, 1, frame, 10, 20, 4);
    const std::vector<Vertex> v = Batch();
    ASSERT_EQ(v.size(), 6u) << frame;
    float l, t, r, b;
    TileRect(tile, &l, &t, &r, &b);
    EXPECT_FLOAT_EQ(v[0].u, l) << frame;
    EXPECT_FLOAT_EQ(v[0].v, t) << frame;
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[5].y, 34);
    EXPECT_EQ(v[3].colour, Draw_GetColour()) << "the draw colour with its alpha byte";
  }
}

TEST_F(TilemapDrawTest, ATrimmedEntryDrawsTileByTileOverTheWholeMap) {
  entry = TPageEntry{0, 0, 60, 30, 2, 1, 60, 30, 64, 32, int16_t(texture)};
  Map(3, 1, {1, 0, 2});
  Clip(0, 0, 1, 1);  // no culling in this form
  Layer_DrawTilemap(clip, nullptr, &map, 0, 0, 0);
  int32_t drawn = VertexBuilder_BatchCount();
  for (int32_t count : g_Batches) drawn += count;
  EXPECT_EQ(drawn, 12);
  // The stored image starts one pixel down: the first row of the tile is cut.
  EXPECT_FLOAT_EQ(Batch()[0].x, 28);
}

}  // namespace
