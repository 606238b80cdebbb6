// A loaded run's floor taken back: a seeded floor built by the map's own step, then rebuilt from
// its seed with door and room records as the save loader leaves them (the beaten enemy gone, the
// rooms visited and lit, the lock open, the hero in his saved cell), or with a saved hero cell
// that is no room of the floor (the start room, nothing applied, a line saying so). On a floor
// laid by hand, what each kind of structure takes back from its room record.
#include <string>
#include <vector>

#include "game/map/FloorDriver.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "tests/game/map/FloorBuildSupport.h"
#include "tests/game/map/MapPlaySupport.h"

namespace floor_test {
namespace {

// A record as the loader makes one: a struct of the named fields.
Value Record(std::initializer_list<std::pair<const char*, Value>> fields) {
  const Value record = ksl::NewStruct();
  // Only the named fields exist on the struct; a door's record, for one, has no "visited".
  for (const auto& [name, value] : fields) CallBuiltin("variable_struct_set", {record, name, value});
  return record;
}
// The three stacks of a load, filled with the records.
void LeaveRecords(game_test::GameRun& run, const std::vector<Value>& doors, const std::vector<Value>& bridges,
                  const std::vector<Value>& rooms) {
  // The pairs refer to the caller's vectors without copying them, which holds as long as this call
  // runs.
  const std::pair<const char*, const std::vector<Value>&> stacks[] = {
      {"g_door_data", doors}, {"g_bridge_data", bridges}, {"g_room_data", rooms}};
  for (const auto& [name, records] : stacks) {
    // A list without records still gets a real, empty stack, so the global holds a stack in every
    // case.
    const Value stack = CallBuiltin("ds_stack_create", {});
    // A stack gives back the last push first, so the records are popped in the reverse of the
    // order listed.
    for (const Value& r : records) CallBuiltin("ds_stack_push", {stack, r});
    run.SetGlobal(name, stack);
  }
  run.SetGlobal("g_quick_save", true);
}

// SetUp builds the floor once and notes an enemy's cell, a door and the hero's start. Rebuild then
// writes records about exactly those and generates the floor again, so a test can compare the
// second floor with the first.
class FloorRestore : public FloorBuild {
 protected:
  void SetUp() override {
    FloorBuild::SetUp();
    if (!run) return;
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"bgm_zone_play">();
    ASSERT_TRUE(BuildByFrames(ChallengeSetup(0, 1, 5003))) << "the first build";
    // Both loops stop once ex is set, so the first enemy found, column by column, is the one used.
    for (int32_t x = 0; x < 9 && ex < 0; ++x) {
      for (int32_t y = 0; y < 9 && ex < 0; ++y) {
        // The plan and the standing instance must agree, since the tests later check both.
        if (GridAt("g_types", x, y).Real() == 30 && Is(Call("find_current_room", {30, x, y}))) ex = x, ey = y;
      }
    }
    ASSERT_GE(ex, 0) << "the floor holds an enemy";
    CInstance* door = run->Instances(kDoorObject).front();
    // The last locked door wins; without one, the first door stays chosen and the lock is not
    // tested.
    for (CInstance* d : run->Instances(kDoorObject)) {
      if (run->Variable(d, "locked").Truth()) door = d;
    }
    // The position is kept rather than the instance, because the rebuilt floor has its own doors
    // and the test finds the matching one by place.
    doorX = door->x, doorY = door->y;
    // A cell is packed as x * 10 + y, so (3, 4) is 34, and Rebuild unpacks it with / 10 and % 10.
    // This works because coordinates stay below 10.
    first = Field(run->Variable(door, "parent_room"), "xpos").Int() * 10 + Field(run->Variable(door, "parent_room"), "ypos").Int();
    second = Field(run->Variable(door, "second_parent_room"), "xpos").Int() * 10 +
             Field(run->Variable(door, "second_parent_room"), "ypos").Int();
    // Read now, because Rebuild overwrites the hero's cell.
    startX = run->Global("g_hero_x").Int(), startY = run->Global("g_hero_y").Int();
    rooms = Rooms();
  }
  // Every room's cell and rectangle.
  std::string Rooms() const {
    std::string out;
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        const Value room = RoomAt(x, y);
        // Cells without a room are left out, so a room that appears or vanishes changes the text
        // as much as one that moves.
        if (!Is(room)) continue;
        out += std::to_string(x) + "," + std::to_string(y);
        for (const char* f : {"tile_x", "tile_y", "width", "height"}) out += " " + std::to_string(Field(room, f).Int());
        out += "\n";
      }
    }
    return out;
  }
  // The floor built again from the records as a load leaves them, by the map's own step.
  bool Rebuild(int32_t heroX, int32_t heroY) {
    run->SetGlobal("g_hero_x", heroX);
    run->SetGlobal("g_hero_y", heroY);
    // Type -1 says that nothing stands in the room any more, although the seed will place the
    // enemy there again.
    const Value room = Record({{"x", ex}, {"y", ey}, {"visited", true}, {"lit", true}, {"type", -1}, {"cleared", false}, {"open", false}});
    const Value start = Record({{"x", startX}, {"y", startY}, {"visited", true}, {"lit", true}, {"type", 31}, {"cleared", false}, {"open", false}});
    const Value door = Record({{"x1", first / 10}, {"y1", first % 10}, {"x2", second / 10}, {"y2", second % 10}});
    LeaveRecords(*run, {door}, {}, {room, start});
    Mark();
    Generate({true});
    return UntilHandedOver();
  }
  // instance_position tests a single point, so the probe goes 12 pixels in from the door's origin
  // rather than on its corner.
  Value DoorNow() const { return CallBuiltin("instance_position", {doorX + 12, doorY + 12, kDoorObject}); }
  // Neighbours are kept on both rooms, so a passage counts as open only when each lists the other;
  // ds_list_find_index gives -1 for a room not found.
  bool Joined(const Value& door) const {
    const Value a = Field(door, "parent_room"), b = Field(door, "second_parent_room");
    return CallBuiltin("ds_list_find_index", {Field(a, "neighbours"), b}).Real() >= 0 &&
           CallBuiltin("ds_list_find_index", {Field(b, "neighbours"), a}).Real() >= 0;
  }

  // -1 means no enemy found yet; the search loops and the assertion in SetUp rely on it.
  int32_t ex = -1, ey = -1, first = 0, second = 0, startX = 0, startY = 0;
  double doorX = 0, doorY = 0;
  std::string rooms;
};

TEST_F(FloorRestore, TheFloorRebuiltFromItsSeedTakesBackItsRoomsTheBeatenEnemyTheLockAndTheHerosCell) {
  // The hero is saved in the beaten enemy's own cell, so one room shows both that the enemy is
  // gone and that the hero is back.
  ASSERT_TRUE(Rebuild(ex, ey));
  EXPECT_EQ(Rooms(), rooms) << "the same floor from the same seed";
  const Value room = RoomAt(ex, ey);
  EXPECT_TRUE(Field(room, "visited").Truth());
  EXPECT_TRUE(Field(room, "lit").Truth());
  EXPECT_FALSE(Is(Call("find_current_room", {30, ex, ey}))) << "the beaten enemy is gone";
  // The plan has to be cleared along with the instance.
  EXPECT_EQ(GridAt("g_types", ex, ey).Real(), -1);
  EXPECT_EQ(run->Global("g_hero_x").Real(), ex);
  EXPECT_EQ(run->Global("g_hero_y").Real(), ey);
  const Value door = DoorNow();
  ASSERT_TRUE(Is(door));
  EXPECT_TRUE(Joined(door)) << "the door's passage is open";
  if (Field(door, "locked").Truth()) {
    EXPECT_EQ(Field(door, "lock_opening"), Field(door, "lock_opening_max")) << "its lock open";
  }
  EXPECT_FALSE(run->Global("g_quick_save").Truth());
  EXPECT_EQ(run->Global("g_room_data").Real(), -1) << "the records are spent";
  EXPECT_TRUE(run->ScriptErrors().empty());
}

TEST_F(FloorRestore, ASavedHeroCellThatIsNoRoomDropsTheRecordsWithALineAndStartsInTheStartRoom) {
  int32_t nx = -1, ny = -1;
  for (int32_t x = 0; x < 9 && nx < 0; ++x) {
    for (int32_t y = 0; y < 9 && nx < 0; ++y) {
      if (!Is(RoomAt(x, y))) nx = x, ny = y;
    }
  }
  ASSERT_TRUE(Rebuild(nx, ny));
  EXPECT_EQ(DebugLines("saved hero cell " + std::to_string(nx) + "," + std::to_string(ny) +
                       " is no room of the rebuilt floor: dropped 1 door, 0 bridge and 2 room records")
                .size(),
            1u);
  // The hero's globals held the bad cell before the rebuild, so they must have been moved to the
  // start.
  EXPECT_EQ(GridAt("g_types", run->Global("g_hero_x").Int(), run->Global("g_hero_y").Int()).Real(), 31) << "the start room";
  EXPECT_TRUE(Is(Call("find_current_room", {30, ex, ey}))) << "nothing of the save applied";
  EXPECT_FALSE(Field(RoomAt(ex, ey), "visited").Truth());
}

// A floor laid by hand on one row of cells, each with its structure, restored by the driver's
// own routine with the map controller as self.
class HandLaidRestore : public MapPlay {
 protected:
  void Restore() {
    // The controller is passed as both self and other.
    ksl::Context ksl(AsObject(Controller()), AsObject(Controller()));
    map_screen::RestoreSavedFloor(ksl);
  }
  double AlarmOf(const Value& instance, int32_t n) const {
    for (CInstance* i : run->Instances(kStructure)) {
      if (i->id == instance.Int()) return ksl::Member(AsObject(i), Variable_GetSlotForName("alarm"), n).Get().Real();
    }
    // No match gives -100, which cannot be mistaken for the -1 of a stopped alarm.
    return -100;
  }
};

TEST_F(HandLaidRestore, EachKindOfStructureTakesBackWhatItsRecordKept) {
  run->LogInsteadOf<"inv_count">();  // the torch held: every answer counts
  run->LogInsteadOf<"toggle_torch">();
  // With the script only logged, the enemy's instance is not destroyed, so the test counts the
  // call instead.
  run->LogInsteadOf<"destroy_enemy">();
  SetHero(0, 0);
  const Value start = Node(0, 0, 31);
  struct Case {
    double planned;  // the structure standing on the rebuilt floor
    // The pair decides the outcome. Kind 15 saved as -1 was broken and left nothing, 15 saved as
    // 30 has turned into an enemy, and 30 saved as -1 was beaten. The other kinds are unchanged
    // and take back their own values.
    double saved;    // the kind its room had when saved
  } cases[] = {{15, -1}, {15, 30}, {3, 3}, {23, 23}, {22, 22}, {18, 18}, {8, 8}, {25, 25}, {30, -1}};
  std::vector<Value> structures, nodes;
  std::vector<Value> records;
  const Value stats = CallBuiltin("array_create", {3, 4});
  const Value shop = CallBuiltin("array_create", {2, 57});
  for (int32_t i = 0; i < 9; ++i) {
    const Case& k = cases[i];
    // Eight structures fill (1, 0) to (8, 0); the row ends there, so the ninth goes to (1, 1).
    const int32_t x = i < 8 ? i + 1 : 1, y = i < 8 ? 0 : 1;
    const Value node = Node(x, y, k.planned);
    const Value s = Structure(int32_t(k.planned), node);
    Set(s, "max_breaking", 24);
    nodes.push_back(node);
    structures.push_back(s);
    // Apart from cell, type and lit, the records are all alike. What a structure takes back
    // therefore depends on its kind, not on which fields its record happens to have.
    records.push_back(Record({{"x", x},           {"y", y},          {"visited", true},   {"lit", i % 2 == 0},
                              {"type", k.saved},  {"cleared", true}, {"open", true},      {"wounded", 2},
                              {"inv_start", 5},   {"inv_end", 7},    {"stats", stats},    {"attacks", "bite"},
                              {"shop_items", shop}, {"shop_buyback_index", 1}, {"volcano_stage", 2},
                              {"fishing_result", 1}, {"collapsed", true}}));
  }
  // nodes[6] is cell (7, 0), the room of kind 8, whose record says collapsed.
  const Value bridge = Make(kBridge, 7 * 24 + 30, 40);
  Set(bridge, "parent_room", nodes[6]);
  // The start room has no record, so this bridge is the control that must stay up.
  const Value other = Make(kBridge, 30, 40);
  Set(other, "parent_room", start);
  LeaveRecords(*run, {}, {}, records);
  Mark();
  Restore();

  const Value breakable = structures[0], skeleton = structures[1];
  // Equal to its max_breaking, so it stands as fully broken.
  EXPECT_EQ(Get(breakable, "breaking").Real(), 24);
  EXPECT_TRUE(Get(breakable, "cleared").Truth());
  EXPECT_EQ(GridAt("g_types", 1, 0).Real(), -1);
  EXPECT_EQ(Get(skeleton, "type").Real(), 30);
  EXPECT_EQ(std::string(Get(skeleton, "name").Text()), "skeleton");
  EXPECT_EQ(Get(skeleton, "wall_writing").Real(), -1);
  EXPECT_EQ(GridAt("g_types", 2, 0).Real(), 30);
  EXPECT_EQ(Get(skeleton, "stats"), stats) << "and the saved enemy's values";
  EXPECT_EQ(Get(skeleton, "inv_end").Real(), 7);
  EXPECT_EQ(std::string(Get(skeleton, "attacks").Text()), "bite");
  EXPECT_EQ(Get(structures[2], "shop_items"), shop);
  EXPECT_EQ(Get(structures[2], "shop_buyback_index").Real(), 1);
  EXPECT_EQ(Get(structures[3], "volcano_stage").Real(), 2);
  EXPECT_TRUE(Get(structures[4], "open").Truth());
  EXPECT_EQ(AlarmOf(structures[5], 0), -1) << "a fished-out spot sparkles no more";
  EXPECT_EQ(Get(structures[5], "fishing_result").Real(), 1);
  EXPECT_TRUE(Get(nodes[6], "collapsed").Truth());
  EXPECT_EQ(Get(bridge, "fall"), Get(bridge, "max_fall_time")) << "the collapsed room's bridges have fallen";
  EXPECT_EQ(Get(other, "fall").Real(), 0);
  EXPECT_TRUE(Get(structures[7], "fall").Truth()) << "the island fell with its room";
  // Only the ninth case, an enemy saved as -1, goes through this script; the two of kind 15 do
  // not.
  EXPECT_EQ(Logged({"destroy_enemy"}).size(), 1u);
  EXPECT_EQ(GridAt("g_types", 1, 1).Real(), -1);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_TRUE(Get(nodes[size_t(i)], "visited").Truth()) << i;
    // Odd cases were saved unlit, so a restore that simply lit every visited room would fail here.
    EXPECT_EQ(Get(nodes[size_t(i)], "lit").Truth(), i % 2 == 0) << i;
  }
  EXPECT_EQ(Logged({"toggle_torch"}).size(), 9u) << "once per room record";
  EXPECT_EQ(ksl::Member(AsObject(Controller()), Variable_GetSlotForName("alarm"), 6).Get().Real(), 1);

  // No room records: no torch.
  LeaveRecords(*run, {}, {}, {});
  // Starts the log afresh; the nine calls of the first restore would otherwise still be counted.
  Mark();
  Restore();
  EXPECT_TRUE(Logged({"toggle_torch"}).empty());
}

TEST_F(HandLaidRestore, ALockOpensBeforeItsBridgeStateIsSetAndAnEqualStateChangesNothing) {
  SetHero(0, 0);
  const Value a = Node(0, 0, 31), b = Node(1, 0), c = Node(2, 0);
  const auto door = [&](const Value& from, const Value& to, int32_t cx) {
    const Value d = Make(kDoor, cx * 24, 100);
    Set(d, "parent_room", from);
    Set(d, "second_parent_room", to);
    Set(d, "moveable", true);
    Set(d, "locked", true);
    Set(d, "lock_opening_max", 11);
    Set(d, "max_time", 15);
    // 7 lies between the two ends, 0 and max_time 15, so a bridge that is set either way would
    // move off it.
    Set(d, "time", 7);
    return d;
  };
  const Value locked = door(a, b, 5), equal = door(b, c, 9);
  // The lock's record names the rooms as b, a while the door holds them as a, b. The bridge
  // records follow the doors' own order, the first closed and the second open.
  LeaveRecords(*run, {Record({{"x1", 1}, {"y1", 0}, {"x2", 0}, {"y2", 0}})},
               {Record({{"x1", 0}, {"y1", 0}, {"x2", 1}, {"y2", 0}, {"open", false}}),
                Record({{"x1", 1}, {"y1", 0}, {"x2", 2}, {"y2", 0}, {"open", true}})},
               {});
  Restore();
  EXPECT_EQ(Get(locked, "lock_opening").Real(), 11) << "the lock shown open, the rooms matched either way about";
  EXPECT_FALSE(Get(locked, "open").Truth());
  EXPECT_EQ(Get(locked, "time").Real(), 0) << "lowered: the bridge raised";
  // This depends on the order of steps: opening the lock joins the two rooms and lowering the
  // state parts them. Done the other way round, they would end up joined behind a closed door.
  EXPECT_EQ(CallBuiltin("ds_list_find_index", {Get(a, "neighbours"), b}).Real(), -1) << "opened, then closed";
  EXPECT_EQ(Get(equal, "time").Real(), 7) << "an equal state changes nothing";
  EXPECT_TRUE(Get(equal, "open").Truth());
}

}  // namespace
}  // namespace floor_test
