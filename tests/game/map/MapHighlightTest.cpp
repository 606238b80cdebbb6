// What the map controller draws over the floor: the hovered room's outline laid out on its
// surface from one tile above and left of the room, its doors' strips by zone, the islands'
// floors cut out of it; the teleport flash over the hero figure and the glint over loose items.
#include <algorithm>

#include "tests/game/map/MapDrawSupport.h"
#include "tests/game/map/StructureTestSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kTileX = 10, kTileY = 10;  // the room's top-left tile
// Both come to 9 * 24 = 216. Subtracting them turns floor pixels into surface pixels: the room's
// left edge at 240 lands on 24, leaving one free tile above and to the left.
constexpr int32_t kOx = (kTileX - 1) * 24, kOy = (kTileY - 1) * 24;
constexpr int32_t kOutline = 876;

// A draw record cut down to what these tests compare. The defaulted equality lets whole lists be
// checked at once, and blend defaults to 0 so that expected values can leave it out.
struct Drawn {
  int32_t sprite, frame, x, y;
  int32_t blend = 0;
  bool operator==(const Drawn&) const = default;
};
// GoogleTest uses this to print the values when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "(" << d.sprite << " f" << d.frame << " at " << d.x << "," << d.y << " b" << d.blend << ")";
}

class MapHighlight : public StructureRun {
 protected:
  // Room R: tiles (10, 10) to (14, 13), floors inside, a door in the middle of its top wall.
  void Lay(int32_t zone, double type, bool lockedDoor = false) {
    EnterZone(zone);
    // The size 5 by 4 includes the walls, so the floors are columns 11 to 13 and rows 11 to 12,
    // six tiles in all.
    room = Room({1, 1, kTileX, kTileY, 5, 4, type});
    // The neighbour covers rows 6 to 9 and ends directly above this room's top wall, where the
    // door stands.
    const Value above = Room({1, 0, kTileX, kTileY - 4, 5, 4, -1});
    door = Door(12, 10, room, above, false);
    Set(door, "locked", lockedDoor);
    Set(door, "can_hover", true);
  }
  Value Map() const { return CallBuiltin("real", {Value(Controller()->id)}); }
  // The map's Draw, on its own, with the room hovered since `hoverTime` frames.
  std::vector<Drawn> DrawHovered(const Value& hovered, double hoverTime = 0) {
    // Passing -1 means that no room is hovered.
    run->SetGlobal("room_hover", hovered);
    Set(Map(), "hover_time", hoverTime);
    std::vector<Drawn> out;
    for (const DrawRecord& r : DrawEventOf(*run, Map(), 0)) {
      // Records without a sprite are left out, so an empty result does not mean that nothing at
      // all was drawn. The casts drop any fraction of a position.
      if (r.sprite >= 0) out.push_back({r.sprite, r.frame, int32_t(r.x), int32_t(r.y), r.blend});
    }
    return out;
  }
  std::vector<Drawn> Outlines(const std::vector<Drawn>& all) const {
    std::vector<Drawn> out;
    for (const Drawn& d : all) {
      if (d.sprite == kOutline) out.push_back(d);
    }
    return out;
  }
  // The alpha of the highlight surface at a point of the room.
  int32_t SurfaceAlpha(int32_t roomX, int32_t roomY) const {
    const Value surface = Get(Map(), "hover_surf");
    // The alpha is the top byte of the pixel, and the unsigned cast keeps the shift from carrying
    // a sign. Floor point (300, 276) is read at (84, 60) on the surface.
    return (uint32_t(CallBuiltin("surface_getpixel_ext", {surface, roomX - kOx, roomY - kOy}).Real()) >> 24) & 0xFF;
  }

  // Each Lay replaces both, so they refer to the room and door laid last.
  Value room, door;
};

TEST_F(MapHighlight, EveryHoverableTileOfTheRoomIsOutlinedOnTheSurfaceFromOneTileAboveAndLeft) {
  Lay(0, 30);
  const std::vector<Drawn> drawn = Outlines(DrawHovered(room, 3 * 7));
  std::vector<Drawn> floors;
  for (const Drawn& d : drawn) {
    // The door's strip lies at 252 - 216 = 36 on the surface, while the floor rows lie at 48 and
    // 72, so y alone separates them.
    if (d.y != 10 * 24 + 12 - kOy) floors.push_back(d);  // not the door's strip
  }
  std::vector<Drawn> want;
  for (int32_t cx = 11; cx <= 13; ++cx) {
    for (int32_t cy = 11; cy <= 12; ++cy) want.push_back({kOutline, 7, cx * 24 - kOx, cy * 24 - kOy});
  }
  // The order of drawing is not part of the rule, so the outlines are sorted by column and then
  // row, as the wanted list is built. The key works because y stays below 1000.
  std::sort(floors.begin(), floors.end(), [](const Drawn& a, const Drawn& b) { return a.x * 1000 + a.y < b.x * 1000 + b.y; });
  EXPECT_EQ(floors, want) << "its floors, at frame floor(21 / 3), walls not hoverable";
  EXPECT_EQ(drawn.size(), want.size() + 1) << "and the door's strip";
  EXPECT_EQ(Get(Map(), "depth").Real(), 100);
  EXPECT_TRUE(CallBuiltin("surface_exists", {Get(Map(), "hover_surf")}).Truth());
}

TEST_F(MapHighlight, ADoorShowsOnlyTheStripOnItsRoomsSideByZone) {
  struct Case {
    const char* what;
    int32_t zone;
    bool locked;
    int32_t rows;  // of the outline's bottom shown on the room's top border
  };
  const Case cases[] = {
      {"caves", 0, false, 12},
      {"mineral", 3, false, 15},
      {"mineral, locked", 3, true, 4},
      {"crypts", 4, false, 1},
      {"corrupted, locked", 5, true, 1},
  };
  for (const Case& c : cases) {
    Lay(c.zone, -1, c.locked);
    std::vector<Drawn> strips;
    for (const Drawn& d : Outlines(DrawHovered(room))) {
      // Column 12 also has a floor outline at y = 48, directly below the door. The strict limit
      // leaves it out and keeps strips that show at least one row.
      if (d.x == 12 * 24 - kOx && d.y < 11 * 24 - kOy) strips.push_back(d);
    }
    ASSERT_EQ(strips.size(), 1u) << c.what;
    // The outline is pushed up until only its bottom rows reach into the room: 12 rows give y =
    // 36, 4 rows give 44 and 1 row gives 47.
    EXPECT_EQ(strips[0].y, 10 * 24 + 24 - c.rows - kOy) << c.what;
  }
}

TEST_F(MapHighlight, TheIslandsCutTheRoomsFloorsOutOfTheOutlinesAndShowNoDoor) {
  Lay(0, -1);
  // Only the surface left behind matters here, so the records are ignored.
  DrawHovered(room);
  EXPECT_GT(SurfaceAlpha(12 * 24 + 12, 11 * 24 + 12), 200) << "the caves keep the floor's outline";
  for (int32_t zone : {1, 2}) {
    Lay(zone, -1);
    const std::vector<Drawn> outlines = Outlines(DrawHovered(room));
    for (const Drawn& d : outlines) EXPECT_NE(d.y, 10 * 24 + 12 - kOy) << "no door strip, zone " << zone;
    // The outline may still be drawn and then erased, which the records would not show; hence the
    // pixel is read from the surface.
    EXPECT_EQ(SurfaceAlpha(12 * 24 + 12, 11 * 24 + 12), 0) << "the floor cut out, zone " << zone;
    EXPECT_EQ(Get(Map(), "depth").Real(), zone == 2 ? 40 : 100);
  }
}

TEST_F(MapHighlight, WithNoRoomHoveredTheSurfaceIsLeftAloneAndALostOneIsMadeAgain) {
  Lay(0, 25);
  // 77 is neither of the depths that hovering sets, 100 or 40, so any write to the depth would
  // show.
  Set(Map(), "depth", 77);
  EXPECT_TRUE(Outlines(DrawHovered(-1)).empty());
  EXPECT_EQ(Get(Map(), "depth").Real(), 77) << "the depth keeps its value";
  DrawHovered(room);
  const Value surface = Get(Map(), "hover_surf");
  // Surfaces can vanish at any time in the running game; freeing this one between two draws
  // imitates that, and the next draw has to notice it.
  CallBuiltin("surface_free", {surface});
  EXPECT_FALSE(Outlines(DrawHovered(room)).empty());
  EXPECT_TRUE(CallBuiltin("surface_exists", {Get(Map(), "hover_surf")}).Truth()) << "made again";
}

TEST_F(MapHighlight, TheTeleportFlashShowsOverTheVisibleHeroFigureOutsideAWhirlpool) {
  Lay(0, -1);
  const Value figure = Tile(kStructure, 12, 11, room);
  Set(figure, "type", 33);
  Set(figure, "y_shift", -6);
  Tile(kStructure, 13, 11, room);  // another kind in the room: no flash
  // The hero stands on cell (1, 1), the cell of the laid room, so the SetCellOf calls below change
  // the type of the hero's own room.
  run->SetGlobal("g_hero_x", 1);
  run->SetGlobal("g_hero_y", 1);
  struct Case {
    const char* what;
    // Either false or a running frame count.
    Value teleporting;
    bool out;
    double roomType;
    // The frame is the count divided by 3 and rounded down: 7 gives 2 and 20 gives 6. Off the map,
    // 21 would give 7, but past 20 frame 0 is shown.
    int32_t frame;  // -1: no flash
  };
  const Case cases[] = {
      {"idle", false, false, -1, -1},
      {"teleporting", 7, false, -1, 2},
      {"off the map, at 20", 20, true, -1, 6},
      {"off the map, past 20", 21, true, -1, 0},
      {"in a whirlpool room", 7, false, 20, -1},
  };
  for (const Case& c : cases) {
    Set(Map(), "teleporting", c.teleporting);
    Set(Map(), "teleport_out", c.out);
    SetCellOf(1, 1, c.roomType);
    std::vector<Drawn> flashes;
    for (const Drawn& d : DrawHovered(-1)) {
      if (d.sprite == 382) flashes.push_back(d);
    }
    if (c.frame < 0) {
      EXPECT_TRUE(flashes.empty()) << c.what;
    } else {
      // The list must hold exactly one flash, so one over the second structure would fail too. Its
      // y is 264 - 6, following the figure's y_shift.
      EXPECT_EQ(flashes, (std::vector<Drawn>{{382, c.frame, 12 * 24, 11 * 24 - 6}})) << c.what;
    }
  }
  Set(figure, "visible", false);
  // These settings repeat the case that did flash, leaving the figure's visibility as the only
  // difference.
  Set(Map(), "teleporting", 7);
  SetCellOf(1, 1, -1);
  EXPECT_TRUE(DrawHovered(-1).empty()) << "a hidden figure";
}

TEST_F(MapHighlight, ALooseItemGlintsAboveItselfUntilItsRoomFallsIn) {
  Lay(0, 25);
  const Value item = Tile(kStructure, 12, 11, room);
  Set(item, "type", 25);
  Set(item, "time", 13);
  // The glint sits 12 pixels above the item's tile, at y = 264 - 12, and must be the only sprite
  // drawn.
  EXPECT_EQ(DrawHovered(-1), (std::vector<Drawn>{{1082, 2, 12 * 24, 11 * 24 - 12}}));
  // Drawing the glint is what advances the item's time, by one per draw.
  EXPECT_EQ(Get(item, "time").Real(), 14);
  Set(room, "collapsed", true);
  EXPECT_TRUE(DrawHovered(-1).empty());
  EXPECT_EQ(Get(item, "time").Real(), 14) << "nor counted";
}

}  // namespace
}  // namespace floor_test
