// The map's tile sets painted by what each tile stands for: every set the default data ships is
// painted, none numbered; in a dungeon zone the walls are darker than the floors they ring and
// show their face toward the floor below, a floor's shading lets the floor under it show through;
// an islands zone's islands stand in their sea with their faces below them; the minimap gives
// each room kind a picture of its own and its passages reach the cell's edge.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/map/AbyssRimCases.h"
#include "tests/support/TestPaths.h"
#include "tools/kvdgen/KvdgenPaint.h"
#include "tools/kvdgen/KvdgenTileMeanings.h"
#include "tools/kvdgen/KvdgenTilesets.h"

namespace {

struct ShippedSet {
  std::string name;
  int32_t width, height, columns, count;
};

std::vector<ShippedSet> Shipped() {
  std::vector<ShippedSet> out;
  json_object* root = json_object_from_file(test_paths::Source("data/tilesets.json").c_str());
  if (root == nullptr) return out;
  json_object* list = nullptr;
  json_object_object_get_ex(root, "backgrounds", &list);
  for (size_t i = 0; list != nullptr && i < json_object_array_length(list); ++i) {
    json_object *e = json_object_array_get_idx(list, i), *name = nullptr, *set = nullptr;
    if (!json_object_object_get_ex(e, "name", &name) || !json_object_object_get_ex(e, "tileset", &set)) continue;
    const auto field = [&](const char* key) {
      json_object* v = nullptr;
      return json_object_object_get_ex(set, key, &v) ? json_object_get_int(v) : 0;
    };
    out.push_back({json_object_get_string(name), field("tileWidth"), field("tileHeight"), field("columns"), field("tileCount")});
  }
  json_object_put(root);
  return out;
}

// One tile of a painted set.
struct TileOf {
  const kvdgen::Image& image;
  int32_t index, width, height, columns;
  const uint8_t* At(int32_t x, int32_t y) const {
    const int32_t gx = index % columns * width + x, gy = index / columns * height + y;
    return &image.rgba[(size_t(gy) * size_t(image.width) + size_t(gx)) * 4];
  }
  // The mean of a channel (0-2; 3 alpha) over the rows [from, to).
  double Mean(int32_t channel, int32_t from = 0, int32_t to = -1) const {
    if (to < 0) to = height;
    double sum = 0;
    for (int32_t y = from; y < to; ++y) {
      for (int32_t x = 0; x < width; ++x) sum += At(x, y)[channel];
    }
    return sum / double((to - from) * width);
  }
  double Light(int32_t from = 0, int32_t to = -1) const { return Mean(0, from, to) + Mean(1, from, to) + Mean(2, from, to); }
  // The light of the box [x0, x1) x [y0, y1).
  double LightIn(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    double sum = 0;
    for (int32_t y = y0; y < y1; ++y) {
      for (int32_t x = x0; x < x1; ++x) sum += At(x, y)[0] + At(x, y)[1] + At(x, y)[2];
    }
    return sum / double((x1 - x0) * (y1 - y0));
  }
  // The share of pixels at which the two tiles differ plainly.
  double Unlike(const TileOf& o) const {
    int32_t differ = 0;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t *a = At(x, y), *b = o.At(x, y);
        differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) + std::abs(a[3] - b[3]) > 40 ? 1 : 0;
      }
    }
    return double(differ) / double(width * height);
  }
};

struct Painted {
  kvdgen::Image image;
  ShippedSet set;
  TileOf Tile(int32_t index) const { return {image, index, set.width, set.height, set.columns}; }
};

Painted Paint(const std::string& name) {
  Painted p;
  for (const ShippedSet& s : Shipped()) {
    if (s.name == name) p.set = s;
  }
  kvdgen::TileSetKind kind;
  if (p.set.count > 0 && kvdgen::TileSetKindOf(name, &kind)) {
    p.image = kvdgen::PaintTileSet(kind, p.set.width, p.set.height, p.set.columns, p.set.count);
  }
  return p;
}

TEST(KvdgenTiles, EveryShippedTileSetIsPaintedNoneNumbered) {
  const std::vector<ShippedSet> sets = Shipped();
  ASSERT_EQ(sets.size(), 8u);
  for (const ShippedSet& s : sets) EXPECT_STRNE(kvdgen::TilesetFamily(s.name), "numbered") << s.name;
  EXPECT_STREQ(kvdgen::TilesetFamily("ts_caves"), "tiles");
  EXPECT_STREQ(kvdgen::TilesetFamily("ts_minimap"), "minimap");
  EXPECT_STREQ(kvdgen::TilesetFamily("ts_somewhere_else"), "numbered") << "a set the table does not know";
}

TEST(KvdgenTiles, DungeonWallsRingTheirFloorsWithTheirFaceTowardTheFloorBelow) {
  for (const char* name : {"ts_caves", "ts_mineral", "ts_crypts", "ts_corrupted"}) {
    const Painted p = Paint(name);
    ASSERT_FALSE(p.image.rgba.empty()) << name;
    const TileOf wall = p.Tile(112), floor = p.Tile(16), faced = p.Tile(8), shade = p.Tile(17), empty = p.Tile(0);
    EXPECT_EQ(wall.Mean(3), 255) << name;
    EXPECT_EQ(floor.Mean(3), 255) << name;
    EXPECT_LT(wall.Light(), floor.Light() - 60) << name << ": a wall darker than the floor";
    EXPECT_GT(faced.Light(12, 24), faced.Light(0, 12) + 60) << name << ": the face toward the floor below";
    EXPECT_GT(shade.Mean(3, 0, 2), 60) << name << ": a wall above shades the floor's top";
    EXPECT_EQ(shade.Mean(3, 12, 24), 0) << name << ": the floor below the shading shows through";
    EXPECT_EQ(empty.Mean(3), 0) << name;
    for (int32_t door : {32, 33}) {
      EXPECT_GT(p.Tile(door).Unlike(floor), 0.3) << name << " door " << door << ": its frame in the wall";
      EXPECT_GT(p.Tile(door).Unlike(wall), 0.3) << name << " door " << door << ": the floor through it";
    }
    EXPECT_GT(p.Tile(32).Unlike(p.Tile(33)), 0.3) << name << ": a door between rooms side by side, one between rooms one above the other";
  }
}

TEST(KvdgenTiles, IslandsStandInTheirSeaWithTheirFacesBelowThem) {
  const struct {
    const char* name;
    int32_t channel;  // the sea's own colour: blue water, red lava
  } zones[] = {{"ts_oasis", 2}, {"ts_lava", 0}};
  for (const auto& z : zones) {
    const Painted p = Paint(z.name);
    ASSERT_FALSE(p.image.rgba.empty()) << z.name;
    const TileOf sea = p.Tile(112), island = p.Tile(16);
    EXPECT_GT(sea.Mean(z.channel) - sea.Light() / 3, island.Mean(z.channel) - island.Light() / 3 + 20) << z.name;
    for (int32_t face : {40, 41, 152}) {  // under a floor with walls below (and above), under a water floor
      EXPECT_EQ(p.Tile(face).Mean(3, 0, 2), 255) << z.name << " " << face << ": the island's face at the top";
      EXPECT_EQ(p.Tile(face).Mean(3, 16, 24), 0) << z.name << " " << face << ": the sea below it";
    }
    EXPECT_EQ(p.Tile(16 + 48).Mean(3), 255) << z.name << ": the cut-out of a floor is its whole cell";
    EXPECT_EQ(p.Tile(128 + 48).Mean(3), 255) << z.name << ": of a water floor too";
  }
}

// The tile the map gives an abyss under a back wall (the map's tile test plays the same cases)
// is painted with that rim: the back wall's face along the top, down a side with a wall beside
// the cell, and into a top corner with a wall beside or diagonally above it on that side.
TEST(KvdgenTiles, EachAbyssRimTileIsPaintedWithTheRimOfTheWallsThatGiveIt) {
  for (const char* name : {"ts_caves", "ts_crypts"}) {
    const Painted p = Paint(name);
    ASSERT_FALSE(p.image.rgba.empty()) << name;
    const TileOf plain = p.Tile(64);
    const auto lit = [&](const TileOf& t, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
      return t.LightIn(x0, y0, x1, y1) > plain.LightIn(x0, y0, x1, y1) + 30;
    };
    const int32_t w = p.set.width, h = p.set.height;
    for (const abyss_rim_cases::Case& c : abyss_rim_cases::kCases) {
      const TileOf t = p.Tile(c.tile);
      const std::string what = std::string(name) + " tile " + std::to_string(c.tile);
      EXPECT_TRUE(lit(t, w / 2 - 2, 0, w / 2 + 2, 2)) << what << ": the top rim";
      EXPECT_EQ(lit(t, 0, h / 2, 2, h), c.left) << what << ": the left side";
      EXPECT_EQ(lit(t, w - 2, h / 2, w, h), c.right) << what << ": the right side";
      EXPECT_EQ(lit(t, 0, 0, 2, 2), c.left || c.upLeft) << what << ": the top left corner";
      EXPECT_EQ(lit(t, w - 2, 0, w, 2), c.right || c.upRight) << what << ": the top right corner";
    }
  }
}

TEST(KvdgenTiles, TheMinimapGivesEachRoomKindItsOwnPictureAndPassagesReachTheEdge) {
  const Painted p = Paint("ts_minimap");
  ASSERT_FALSE(p.image.rgba.empty());
  // The symbols over a room: enemy, shop, chest, challenge, start, stairs.
  const std::vector<int32_t> symbols = {3, 4, 5, 13, 14, 15};
  for (size_t a = 0; a < symbols.size(); ++a) {
    EXPECT_GT(p.Tile(symbols[a]).Mean(3), 20) << symbols[a];
    for (size_t b = a + 1; b < symbols.size(); ++b) {
      const TileOf x = p.Tile(symbols[a]), y = p.Tile(symbols[b]);
      double apart = 0;
      for (int32_t c = 0; c < 3; ++c) apart += std::abs(x.Mean(c) - y.Mean(c));
      EXPECT_GT(apart, 6) << symbols[a] << " and " << symbols[b];
    }
  }
  EXPECT_GT(p.Tile(10).Light(), p.Tile(11).Light() + 60) << "a visited room lighter than one not yet";
  const struct {
    int32_t tile, x, y;
  } passages[] = {{46, 15, 8}, {6, 15, 8}, {47, 0, 8}, {17, 0, 8}, {8, 8, 15}, {48, 8, 15}, {18, 8, 0}, {59, 8, 0}};
  for (const auto& pass : passages) {
    EXPECT_EQ(p.Tile(pass.tile).At(pass.x, pass.y)[3], 255) << pass.tile;
    EXPECT_EQ(p.Tile(10).At(pass.x, pass.y)[3], 0) << "the room alone stops short of the edge";
  }
}

}  // namespace
