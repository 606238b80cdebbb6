// Water cells: the piece of the water sheet each river tile shows, the animated draw, and the
// waterfalls a river makes where it leaves or enters a wall, in and out of the islands zones.
#include <string>
#include <tuple>

#include "tests/game/map/TerrainTestSupport.h"

namespace floor_test {
namespace {

// One waterfall piece as the water left it.
struct Fall {
  std::string sprite;
  int32_t x, scale, depth;
  bool operator==(const Fall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Fall& f) {
  return out << f.sprite << " at " << f.x << " scale " << f.scale << " depth " << f.depth;
}

class Water : public TerrainRun {
 protected:
  Value WaterAt(int32_t cx, int32_t cy, const Value& room, int32_t tile) {
    const Value w = Tile(kWater, cx, cy, room);
    Set(w, "tile", tile);
    return w;
  }
  void Walls(std::initializer_list<std::pair<int32_t, int32_t>> cells) {
    for (auto [cx, cy] : cells) Tile(kWall, cx, cy);
  }
  // The waterfall pieces, sorted; each animates.
  std::vector<Fall> Falls() const {
    std::vector<Fall> out;
    for (const Value& d : All(kDecoration)) {
      const Value sprite = Get(d, "sprite_index");
      const std::string name = sprite.Real() < 0 ? "none" : CallBuiltin("sprite_get_name", {sprite}).Text();
      out.push_back({name, int32_t(X(d)), Get(d, "image_xscale").Int(), Get(d, "depth").Int()});
      EXPECT_EQ(Get(d, "image_speed").Real(), 1) << name;
    }
    std::sort(out.begin(), out.end(), [](const Fall& a, const Fall& b) { return std::tie(a.sprite, a.x) < std::tie(b.sprite, b.x); });
    return out;
  }
};

TEST_F(Water, EachRiverTileShowsItsPieceOfTheSheet) {
  EnterTerrainZone(0);
  const Value room = Node(1, 1);
  const std::tuple<int32_t, int32_t, int32_t> cases[] = {{83, 1, 1}, {85, 0, 1}, {86, 0, 2}, {89, 1, 2},
                                                         {90, 1, 0}, {92, 0, 0}, {84, 0, 0}, {80, 0, 0}};
  int32_t cx = 20;
  for (auto [tile, column, row] : cases) {
    const Value w = WaterAt(cx, 20, room, tile);
    cx += 2;
    Raise(w, 0);
    EXPECT_EQ(Get(w, "crop_x").Real(), column) << tile;
    EXPECT_EQ(Get(w, "crop_y").Real(), row) << tile;
  }
  EXPECT_TRUE(Falls().empty()) << "no wall, no waterfall";
}

TEST_F(Water, ACellAnimatesOneSheetFramePerSixDrawsAndNothingUnderAWall) {
  for (const auto& [zone, sheet] : {std::pair{0, "spr_water"}, {3, "spr_water_mineral"}, {2, "spr_water_lava"}}) {
    EnterTerrainZone(zone);
    const Value room = Node(1, 1);
    const Value open = WaterAt(20, 20, room, 83), hidden = WaterAt(22, 20, room, 83);
    Tile(kWall, 22, 20);
    Raise(kWater, 0);
    EXPECT_EQ(Get(open, "depth").Real(), zone == 2 ? 40 : 50) << zone;
    const size_t before = run->Draws().size();
    run->Frames(13);
    std::vector<int32_t> frames;
    for (size_t i = before; i < run->Draws().size(); ++i) {
      const DrawRecord& d = run->Draws()[i].record;
      if (std::string(d.call) != "draw_sprite_part" || d.sprite != Sprite(sheet).Int()) continue;
      EXPECT_EQ(d.x, 480) << "only the open cell draws";
      frames.push_back(d.frame);
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2})) << sheet;
    EXPECT_EQ(Get(open, "time").Real(), 13);
    EXPECT_EQ(Get(hidden, "time").Real(), 0) << "a cell under a wall does not advance";
    DestroyAll(kWall);
  }
}

TEST_F(Water, OutsideTheIslandsARoomKeepsOneFullWaterfall) {
  EnterTerrainZone(0);
  const Value room = Node(1, 1);
  // Out of a wall downwards, walled on three sides: the room's full waterfall.
  Walls({{20, 20}, {19, 20}, {21, 20}, {20, 19}});
  Raise(WaterAt(20, 20, room, 0), 0);
  EXPECT_EQ(Falls(), (std::vector<Fall>{{"spr_waterfall_top", 480, 1, 40}}));
  EXPECT_TRUE(Get(room, "has_waterfall").Truth());
  // The same again in that room: cropped now.
  Walls({{30, 20}, {29, 20}, {31, 20}, {30, 19}});
  Raise(WaterAt(30, 20, room, 0), 0);
  EXPECT_EQ(Falls(), (std::vector<Fall>{{"spr_waterfall_crop", 720, 1, 40}, {"spr_waterfall_top", 480, 1, 40}}));

  // In another room: beside a floor the top piece is cropped at once and leaves no mark.
  DestroyAll(kDecoration);
  const Value second = Node(2, 1);
  Walls({{40, 20}, {39, 20}, {40, 19}});
  Tile(kFloor, 41, 20, second);
  Raise(WaterAt(40, 20, second, 0), 0);
  EXPECT_EQ(Falls(), (std::vector<Fall>{{"spr_waterfall_crop", 960, 1, 40}}));
  EXPECT_FALSE(Get(second, "has_waterfall").Truth());
  // Water below joins the fall only when it runs on from above: 86 (left and right) does not.
  for (const auto& [below, falls] : {std::pair{86, false}, {83, true}}) {
    DestroyAll(kDecoration);
    const Value third = Node(3, 1);
    Walls({{50, 20}, {49, 20}, {51, 20}, {50, 19}});
    WaterAt(50, 21, third, below);
    Raise(WaterAt(50, 20, third, 0), 0);
    EXPECT_EQ(Falls().size(), falls ? 1u : 0u) << below;
    DestroyAll(kWater);
    DestroyAll(kWall);
  }
}

TEST_F(Water, OutsideTheIslandsASidePieceNeedsTheWallsBehindIt) {
  EnterTerrainZone(0);
  // Leaving the wall to the right: walls above, to the left and up-left; a wall below stops the
  // top piece. Without the up-left wall, nothing.
  for (const bool upLeft : {true, false}) {
    DestroyAll(kDecoration);
    DestroyAll(kWall);
    DestroyAll(kWater);
    const Value room = Node(1, 1);
    Walls({{20, 20}, {20, 19}, {19, 20}, {20, 21}});
    if (upLeft) Walls({{19, 19}});
    Raise(WaterAt(20, 20, room, 0), 0);
    const std::vector<Fall> want = upLeft ? std::vector<Fall>{{"spr_waterfall_side", 480, 1, 39}} : std::vector<Fall>{};
    EXPECT_EQ(Falls(), want) << upLeft;
    EXPECT_EQ(Get(room, "has_waterfall").Truth(), upLeft);
  }
}

TEST_F(Water, InTheIslandsFallsFaceTheOtherWayAndAriseFromBelowToo) {
  EnterTerrainZone(1);
  const Value room = Node(1, 1);
  Set(room, "has_waterfall", true);  // an earlier fall of the room changes nothing here
  // A cell in a lone wall, a floor under it: a top piece, a side piece each way (each facing
  // away from its side, cropped above the floor) and a bottom piece.
  Tile(kWall, 20, 20);
  Tile(kFloor, 20, 21, room);
  Raise(WaterAt(20, 20, room, 0), 0);
  const std::vector<Fall> want = {{"spr_waterfall_bottom_oasis", 480, 1, 40},
                                  {"spr_waterfall_side_oasis_cropped", 480, 1, 58},
                                  {"spr_waterfall_side_oasis_cropped", 504, -1, 58},
                                  {"spr_waterfall_top_oasis", 480, 1, 40}};
  EXPECT_EQ(Falls(), want) << ::testing::PrintToString(Falls());
  // A top piece between floors stays whole in the islands; water above that runs sideways (86)
  // makes no bottom piece.
  DestroyAll(kDecoration);
  Walls({{30, 20}, {30, 19}});
  Tile(kFloor, 31, 20, room);
  Tile(kFloor, 29, 20, room);
  WaterAt(30, 19, room, 86);
  Raise(WaterAt(30, 20, room, 0), 0);
  const std::vector<Fall> between = {{"spr_waterfall_side_oasis", 720, 1, 58},
                                     {"spr_waterfall_side_oasis", 744, -1, 58},
                                     {"spr_waterfall_top_oasis", 720, 1, 40}};
  EXPECT_EQ(Falls(), between) << ::testing::PrintToString(Falls());
}

}  // namespace
}  // namespace floor_test
