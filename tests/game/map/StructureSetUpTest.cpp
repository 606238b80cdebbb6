// What each kind of map structure starts with once placed: the table of start values, the
// blacksmith's props, the lava and web blocks, the shop's stock, the dialogue structure of cell
// (2, 1), and the enemy's name, tier, loot and loot row.
#include <algorithm>
#include <cmath>

#include "tests/game/map/StructureTestSupport.h"

// Places structures through occupy_cell and checks the fields, tiles, props and loot slots they
// start with. Placed clears the previous structure and its cell, so one room serves many cases.
// What steers a structure, such as the quest, the controller's fields or the key flag, is set
// before placing, because it is read while the structure is made. Random results are checked by
// range or by a shared property, and the loot row test fixes the number of items at three so that
// every position can be worked out.
KV_LAMBDA(ThreeLootItems) { return 3; }

namespace floor_test {
namespace {

class StructureSetUp : public StructureRun {
 protected:
  // A fresh structure of the type in the 7 x 7 room of cell (2, 2) (floors 11..15, middle 13),
  // an enemy with the name asked for.
  Value Placed(int32_t type, const Value& name = -1) {
    // Destroying the instances does not free the cell in the map, so its type is put back to -1 as
    // well before occupy_cell is asked for the same place again. The result is negative when
    // nothing was placed, which the callers check first.
    DestroyAll(kStructure);
    SetCellOf(2, 2, -1);
    return Call("occupy_cell", {type, 2, 2, false, false, name});
  }
  void SetUp() override {
    StructureRun::SetUp();
    if (!run) return;
    room = Room({2, 2, 10, 10, 7, 7});
  }
  // The enemy's loot slots, in creation order.
  std::vector<Value> Loot(const Value& e) const {
    std::vector<Value> out;
    for (const Value& slot : All(kInvBtn)) {
      // Slots of different owners are instances of one object, so the owner field is what picks
      // out this enemy's.
      if (Get(slot, "owner").Real() == e.Real()) out.push_back(slot);
    }
    return out;
  }
  Value room;
};

TEST_F(StructureSetUp, EachKindStartsWithItsValues) {
  Value journal = CallBuiltin("array_create", {9, 0});
  // Each row gets an array of its own, so the 7 written at (2, 2) changes that one cell. It is the
  // value the kind 27 row below expects as its order.
  for (int32_t x = 0; x < 9; ++x) CallBuiltin("array_set", {journal, x, CallBuiltin("array_create", {9, -1})});
  CallBuiltin("array_set", {game_test::ArrayAt(journal, 2), 2, 7});
  run->SetGlobal("g_journal_index", journal);
  struct Case {
    int32_t type;
    const char* field;
    double value;
  };
  const Case cases[] = {
      {0, "cleared", 0},        {0, "depth", 25},         {3, "depth", 25},          {4, "depth", 25},
      {14, "depth", 25},        {14, "cleared", 0},       {16, "depth", 100},        {6, "open", 0},
      {29, "open", 0},          {10, "attempts", 3},      {10, "max_open_time", 84}, {18, "fishing_result", 0},
      {22, "open", 0},          {19, "anim_speed", 4},    {19, "max_time", 20},      {12, "max_time", 75},
      {12, "use_time", 75},     {13, "anim_speed", 6},    {13, "max_time", 95},      {24, "breaking_max", 40},
      {15, "max_breaking", 24}, {28, "breaking_speed", 4}, {27, "order", 7},         {36, "cleared", 0},
  };
  for (const Case& c : cases) {
    // The bunker needs a place under a wall, so it gets a room in cell (5, 5) and skips the common
    // path, including the check that the kind claims cell (2, 2).
    if (c.type == 10) {
      DestroyAll(kStructure);
      Room({5, 5, 30, 30, 7, 7});  // a bunker under the wall: the room's top floor row
      const Value bunker = Call("occupy_cell", {10, 5, 5});
      ASSERT_GE(bunker.Real(), 0);
      EXPECT_EQ(Get(bunker, c.field).Real(), c.value) << "type 10 " << c.field;
      continue;
    }
    const Value s = Placed(c.type);
    ASSERT_GE(s.Real(), 0) << c.type;
    EXPECT_EQ(Get(s, c.field).Real(), c.value) << "type " << c.type << " " << c.field;
    EXPECT_EQ(TypeOf(2, 2), c.type) << "the kind claims its cell";
  }
  const Value a = Placed(15);
  // The direction is random, so only its range from 0 to 3 can be checked.
  EXPECT_GE(Get(a, "dir").Real(), 0);
  EXPECT_LE(Get(a, "dir").Real(), 3);
  EXPECT_FALSE(Failed());
}

TEST_F(StructureSetUp, AVolcanoAndAWebLayAFourByFourBlockFromTheirCorner) {
  constexpr int32_t kLava = 25, kWeb = 36;
  for (int32_t type : {23, 16}) {
    const int32_t block = type == 23 ? kLava : kWeb;
    DestroyAll(block);
    const Value s = Placed(type);
    ASSERT_GE(s.Real(), 0);
    std::vector<std::pair<double, double>> tiles, want;
    for (const Value& t : All(block)) tiles.push_back({X(t) - X(s), Y(t) - Y(s)});
    // Column by column from the corner; lava stays only on the floors of the volcano's room.
    for (int32_t i = 0; i < 4; ++i) {
      for (int32_t j = 0; j < 4; ++j) {
        // The lookup gives a negative number where there is no floor. That is tested before
        // parent_room is read, and a floor belonging to another room does not count either.
        const Value floor = CallBuiltin("instance_position", {X(s) + i * 24, Y(s) + j * 24, 61});
        const bool kept = type != 23 || (floor.Real() >= 0 && Get(floor, "parent_room") == room);
        // The expected places are added in the same order as the tiles are made, x outside and y
        // inside, because the two lists are compared in order.
        if (kept) want.push_back({i * 24.0, j * 24.0});
      }
    }
    EXPECT_EQ(tiles, want) << type;
    // A web must keep all 16 tiles. Lava may lose some at the room's edge, but more than one has
    // to remain, or the comparison above would prove very little.
    EXPECT_GT(want.size(), type == 23 ? 1u : 15u) << type;
    if (type == 23) {
      EXPECT_GE(Get(s, "volcano_stage").Real(), 0);
      EXPECT_LE(Get(s, "volcano_stage").Real(), 2);
    }
  }
}

TEST_F(StructureSetUp, TheBlacksmithGetsItsFireAndARandomPropBeside) {
  // The second prop and its mirroring are random, so the placing is repeated twelve times to cover
  // more of the possible results.
  for (int32_t round = 0; round < 12; ++round) {
    DestroyAll(kDecoration);
    const Value s = Placed(4);
    ASSERT_GE(s.Real(), 0);
    const auto props = All(kDecoration);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(X(props[0]), X(s) + 3);
    EXPECT_EQ(Y(props[0]), Y(s) + 4);
    EXPECT_EQ(Get(props[0], "sprite_index").Real(), 487);
    EXPECT_EQ(Get(props[0], "depth").Real(), 30);
    const Value sprite = Get(props[1], "sprite_index");
    const std::string name = CallBuiltin("sprite_get_name", {sprite}).Text();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(name.rfind("spr_blacksmith_props_", 0), 0u) << name;
    const double w = CallBuiltin("sprite_get_width", {sprite}).Real();
    const double scale = Get(props[1], "image_xscale").Real();
    // The mirrored prop stands one sprite width further right.
    const double ox = X(props[1]) - X(s) - (scale == -1 ? w : 0);
    EXPECT_GE(ox, 20) << name;
    // A prop of width 16 may stand from 20 to 32 right of the blacksmith. One of width 30 would
    // give a negative range, which the maximum turns into 0, leaving exactly 20.
    EXPECT_LE(ox, 20 + std::max(0.0, 28 - w)) << name << ": a prop wider than 28 stands at 20";
  }
}

TEST_F(StructureSetUp, TheShopRollsItsStockAsItselfAndTheDialogueOfCellTwoOneStandsLower) {
  run->LogInsteadOf<"shop_init">();
  Mark();
  ASSERT_GE(Placed(3).Real(), 0);
  EXPECT_EQ(Logged({"shop_init"}).size(), 1u);

  Room({2, 1, 30, 10, 7, 7});  // the same room shape in cell (2, 1)
  const Value here = Placed(36);
  // Placed would destroy the structure kept in here and uses cell (2, 2), so the script is called
  // directly. Both rooms start at tile row 10, which makes the two heights comparable: 312 and
  // 336.
  const Value there = Call("occupy_cell", {36, 2, 1});
  ASSERT_GE(there.Real(), 0);
  EXPECT_EQ(Y(here), 13 * 24) << "the room's middle";
  EXPECT_EQ(Y(there), 14 * 24) << "one tile lower in cell (2, 1)";
}

TEST_F(StructureSetUp, AnEnemyIsAWeaselOutsideChallengesAndTheFirstQuestsBadgerAtFourOne) {
  run->SetGlobal("g_challenge_mode", false);
  const Value e = Placed(30);
  ASSERT_GE(e.Real(), 0);
  EXPECT_EQ(std::string(Get(e, "name").Text()), "weasel");
  EXPECT_EQ(Get(e, "wall_writing").Real(), -1);
  EXPECT_FALSE(Get(e, "wounded").Truth());
  EXPECT_TRUE(Get(e, "stats").Kind() == KIND_ARRAY);
  EXPECT_EQ(Get(e, "items_surf").Real(), -1);
  EXPECT_EQ(Get(e, "items_surf_appear_speed").Real(), 0.06);
  const Value asked = Placed(30, "spearman");
  EXPECT_EQ(std::string(Get(asked, "name").Text()), "spearman");

  run->SetGlobal("g_current_quest", CallBuiltin("int64", {1}));
  Room({4, 1, 30, 10, 7, 7});
  // The spearman is asked for on purpose: in cell (4, 1) during quest 1 the badger replaces even a
  // name that was given.
  const Value badger = Call("occupy_cell", {30, 4, 1, false, false, "spearman"});
  ASSERT_GE(badger.Real(), 0);
  EXPECT_EQ(std::string(Get(badger, "name").Text()), "badger");
}

TEST_F(StructureSetUp, AChallengeEnemyTakesItsTierFromTheControllersCountClamped) {
  const Value controller = CallBuiltin("real", {Value(Controller()->id)});
  const Value tiers = CallBuiltin("array_create", {3, 0});
  CallBuiltin("array_set", {tiers, 0, 0});
  CallBuiltin("array_set", {tiers, 1, 2});
  CallBuiltin("array_set", {tiers, 2, 5});
  Set(controller, "enemy_tiers", tiers);
  const struct {
    int32_t current;
    const char* tier;
  } cases[] = {{3, "4"}, {2, "2"}, {1, "1"}, {0, "1"}};  // the last entry first; 0 and 5 clamped
  // The count points one past the entry used: 3 takes the 5, held down to 4; 2 takes the 2; 1
  // takes the 0, raised to 1. A count of 0 points before the first entry and still ends at tier 1.
  for (const auto& c : cases) {
    Set(controller, "enemy_current", c.current);
    // The mark limits the debug lines to this enemy, so exactly one tier line is expected on each
    // pass.
    Mark();
    const Value e = Placed(30);
    ASSERT_GE(e.Real(), 0);
    const auto lines = DebugLines("GENERATING AN ENEMY---TIER---");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], std::string("GENERATING AN ENEMY---TIER---") + c.tier) << c.current;
    EXPECT_FALSE(std::string(Get(e, "name").Text()).empty());
  }
}

TEST_F(StructureSetUp, AnEnemysLootRowStandsHiddenAboveItLastMadeFirst) {
  run->OverrideScript("ksl_Script_generate_enemy_drop", ThreeLootItems);
  const double step = run->Global("g_inv_xstep").Real();
  const double first = game_test::ArrayAt(run->Global("g_inv_size"), 0).Real();
  const Value e = Placed(30);
  ASSERT_GE(e.Real(), 0);
  EXPECT_EQ(Get(e, "inv_start").Real(), first);
  EXPECT_EQ(Get(e, "inv_end").Real(), first + 3);
  const auto slots = Loot(e);
  ASSERT_EQ(slots.size(), 3u);
  // The row is centred above the enemy. With a step of 24 this would be 36 - 11 = 25, which puts
  // the three slots at -25, -1 and 23 from the enemy's x.
  const double off = std::floor(3 * step / 2) - 11;
  for (size_t k = 0; k < 3; ++k) {
    const Value slot = slots[k];
    const int32_t i = 2 - int32_t(k);  // made from the last down
    EXPECT_EQ(Get(slot, "l_type").Real(), i);
    EXPECT_EQ(Get(slot, "type").Real(), first + i);
    EXPECT_EQ(Get(slot, "l_size").Real(), 3);
    EXPECT_EQ(Get(slot, "owner").Real(), e.Real());
    EXPECT_FALSE(Get(slot, "visible").Truth());
    // The depths run from -1 for the first item to -3 for the last, so a later item lies in front
    // of an earlier one.
    EXPECT_EQ(Get(slot, "depth").Real(), -(i + 1));
    EXPECT_EQ(X(slot), X(e) - off + i * step);
    EXPECT_EQ(Y(slot), Y(e) - 27);
  }
}

TEST_F(StructureSetUp, AnEnemyFishedUpHasNoLootAndNoRow) {
  const Value controller = CallBuiltin("real", {Value(Controller()->id)});
  // The flag must be up before the enemy is placed. Its loot range is then empty, with start and
  // end equal, which is why no slots are made.
  Set(controller, "fishing", true);
  const Value e = Placed(30, "weasel");
  ASSERT_GE(e.Real(), 0);
  EXPECT_EQ(Get(e, "inv_end").Real(), Get(e, "inv_start").Real());
  EXPECT_TRUE(Loot(e).empty());
  EXPECT_EQ(TypeOf(2, 2), 30) << "it claims the fishing room's cell";
}

TEST_F(StructureSetUp, TheKeyFlagPutsTheZonesKeyIntoTheNextEnemysLoot) {
  const double keys[6] = {123, 124, 125, 110, 110, 110};
  for (int32_t zone = 0; zone < 6; ++zone) {
    run->SetGlobal("g_current_zone", zone);
    // Placing an enemy spends the flag, so it is raised again for each zone.
    run->SetGlobal("key", true);
    const Value e = Placed(30);
    ASSERT_GE(e.Real(), 0);
    const Value loot = Call("get_inv", {0});
    bool carried = false;
    // The range runs up to but not including inv_end. The key may be at any position in it, since
    // the rest of the loot is random, so the whole range is searched.
    for (int32_t i = Get(e, "inv_start").Int(); i < Get(e, "inv_end").Int(); ++i) {
      carried = carried || game_test::ArrayAt(game_test::ArrayAt(loot, i), 0).Real() == keys[zone];
    }
    EXPECT_TRUE(carried) << "zone " << zone;
    EXPECT_FALSE(run->Global("key").Truth()) << "the flag is spent";
    EXPECT_EQ(int32_t(Loot(e).size()), Get(e, "inv_end").Int() - Get(e, "inv_start").Int()) << "a slot an item";
  }
}

}  // namespace
}  // namespace floor_test
