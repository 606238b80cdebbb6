// The small scripts the generator and the tiles share: the deep floor's growth, corals by name,
// the corner, back-wall and islands predicates.
#include "tests/game/map/RoomTestSupport.h"

namespace floor_test {
namespace {

using TilePredicates = RoomRun;

TEST_F(TilePredicates, TheDeepFloorGrowsByTheCountOfItsDeepNeighbours) {
  struct Case {
    int32_t neighbours;
    Value chance;  // the argument; undefined for none
    int32_t percent;
  };
  // With no argument the chance comes from the neighbour count, and it doesn't rise steadily: 3,
  // 60, 30, 50, then 100 percent for four. With no neighbours, a given chance replaces the 3, and
  // 0 counts as a given chance, not as a missing one.
  const Case cases[] = {{0, Value(), 3}, {0, 0, 0}, {0, 10, 10}, {1, Value(), 60}, {2, Value(), 30},
                        {3, Value(), 50}, {4, Value(), 100}};
  const std::pair<int32_t, int32_t> around[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  for (const Case& k : cases) {
    // Two draws probe both sides of the strict comparison: at 60 percent, 59 makes the deep floor
    // and 60 doesn't. Draws outside 0..99 are skipped, so 0 percent tries only 0 and 100 percent
    // only 99.
    for (const int32_t draw : {k.percent - 1, k.percent}) {
      if (draw < 0 || draw > 99) continue;
      // Entered again for each draw, because a deep floor left at (10, 10) by the draw before
      // would satisfy the check below.
      EnterPlan(0, 0);
      const Value tile = Tile(kFloor, 10, 10);
      for (int32_t n = 0; n < k.neighbours; ++n) Make(kDeepFloor, (10 + around[n].first) * 24, (10 + around[n].second) * 24);
      run->Random().Irandom(draw);
      // An undefined chance becomes an empty argument list, so the script is called without the
      // argument.
      if (k.chance.IsUndefined()) {
        Call("deep_floor_create", {}, AsObject(Instance_FindById(tile.Int())));
      } else {
        Call("deep_floor_create", {k.chance}, AsObject(Instance_FindById(tile.Int())));
      }
      EXPECT_EQ(Found(At(kDeepFloor, 10, 10)), draw < k.percent)
          << k.neighbours << " deep neighbours, chance " << k.percent << ", draw " << draw;
      // The queued draw must be used up even when the chance is 0 or 100 percent.
      EXPECT_EQ(run->Random().Pending(), 0u);
    }
  }
}

TEST_F(TilePredicates, ACoralIsMadeByItsName) {
  EnterPlan(0, 0);
  struct Case {
    bool top;
    int32_t variant;
    const char* name;
  };
  // The variant counts from 0 and the names from 1, so variant 2 with top set gives
  // obj_coral_top_3.
  for (const Case& k : {Case{false, 0, "obj_coral_1"}, Case{true, 2, "obj_coral_top_3"}, Case{true, 1, "obj_coral_top_2"}}) {
    const Value coral = Call("coral_create", {48, 72, k.top, k.variant});
    EXPECT_EQ(CallBuiltin("object_get_name", {Get(coral, "object_index")}).Text(), std::string(k.name));
    EXPECT_EQ(Get(coral, "x").Real(), 48);
    EXPECT_EQ(Get(coral, "y").Real(), 72);
  }
}

TEST_F(TilePredicates, CornersBackWallsAndTheIslandsAnswerForTheCaller) {
  EnterPlan(0, 0);
  const Value floor = Tile(kFloor, 10, 10);
  KVObjectBase* self = AsObject(Instance_FindById(floor.Int()));
  // Takes cells and passes pixels, so cell 12 becomes 288. Just one extra argument gets through;
  // without it the script receives undefined in third place.
  const auto ask = [&](const char* script, int32_t cx, int32_t cy, std::initializer_list<Value> more = {}) {
    std::vector<Value> args = {cx * 24, cy * 24};
    args.insert(args.end(), more);
    return Call(script, {args[0], args[1], args.size() > 2 ? args[2] : Value()}, self).Truth();
  };
  Tile(kWall, 11, 10);
  Make(kDeepFloor, 9 * 24, 10 * 24);
  Tile(kDoor, 10, 11);
  // The flag picks what is looked for, and the two answers run opposite ways: with true the script
  // answers true where there is no deep floor, with false it answers true where there is a wall.
  EXPECT_TRUE(ask("corner_collision", 12, 10, {true})) << "no deep floor on empty ground";
  EXPECT_FALSE(ask("corner_collision", 9, 10, {true})) << "deep floor there";
  EXPECT_FALSE(ask("corner_collision", 12, 10, {false})) << "no wall on empty ground";
  EXPECT_TRUE(ask("corner_collision", 11, 10, {false}));
  EXPECT_TRUE(ask("is_back_wall", 11, 10));
  EXPECT_TRUE(ask("is_back_wall", 10, 11)) << "a door without a wall";
  EXPECT_FALSE(ask("is_back_wall", 9, 10));
  for (int32_t zone = 0; zone <= 5; ++zone) {
    run->SetGlobal("g_current_zone", zone);
    EXPECT_EQ(Call("is_islands_zone", {}).Truth(), zone == 1 || zone == 2) << zone;
  }
}

}  // namespace
}  // namespace floor_test
