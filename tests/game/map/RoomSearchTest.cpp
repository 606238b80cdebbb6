// The room graph's searches: what stays reachable with a room or a first step barred, the doors a
// switch may open, the rooms that may hold a bridge room or a web, the play-time route and its
// food cost, and the bridge line laid from tile to tile.
#include "tests/game/map/TileTestSupport.h"

namespace floor_test {
namespace {

// The distance left on a room that a search did not reach; init_dfs sets it on each room of the
// floor.
constexpr double kUnreached = 10000000000.0;

// Each case builds a small graph of room records, runs a search script on it and reads the answer
// from the result and from what the script wrote on the rooms, such as value, parent and in_path.
// Those fields and g_taken_positions outlive a call, so they must be read before the next search.
// The room records have to stand before the event that joins them is raised, and the scripts
// follow the neighbour lists from there.
class RoomSearch : public TileRun {
 protected:
  // A room node on the grid with a small rectangle of its own, four tiles apart from the next.
  Value Node(int32_t column, int32_t row, double type = -1) {
    // Node(2, 1) covers tiles 8..10 by 4..6 and the next column starts at 12, so neighbouring
    // rooms share no wall tile.
    return Room({column, row, column * 4, row * 4, 3, 3, type});
  }
  // The floor most cases use, every pair beside each other joined:
  //   (0,0) start - (1,0) - (2,0) - (3,0) stairs
  //                   |       |
  //                 (1,1) - (2,1)
  void Floor() {
    start = Node(0, 0, 31);
    top = Node(1, 0);
    cut = Node(2, 0);
    stairs = Node(3, 0, 32);
    low = Node(1, 1);
    lowRight = Node(2, 1);
    // Joins the rooms that already exist, so it comes after the last Node.
    Raise(kRoom, 2);
  }
  static double Distance(const Value& room) { return Get(room, "value").Real(); }
  // The script takes its subject, a door or a target room, from the instance it runs for, not from
  // an argument.
  static Value RunFor(const char* script, const Value& instance) {
    return Call(script, {}, Instance_FindById(instance.Int()));
  }
  static Value DoorBetween(const Value& a, const Value& b) {
    // Far off the floor's tiles, so that the cases vary nothing but the pair of rooms.
    const Value door = Make(kDoor, 500 * 24, 500 * 24);
    Set(door, "parent_room", a);
    Set(door, "second_parent_room", b);
    return door;
  }

  Value start, top, cut, stairs, low, lowRight;
};

TEST_F(RoomSearch, CheckReachBarsARoomOrAFirstStepAndCountsTheStartRoomItself) {
  EnterZone(0);
  Floor();
  struct Case {
    const char* what;
    Value blocked;
    std::vector<Value> from;  // empty: the one-argument form
    double result;
    std::vector<std::pair<Value, double>> distances;
  };
  // The result adds 2 if the start room was reached and 1 if the stairs were. With one argument
  // the search begins at the first neighbour of the barred room: barring cut begins at top with
  // distance 1, finds the start at 2 and never the stairs, so the result is 2. With two arguments
  // it begins at the second and bars just the direct step, so cut is still entered by way of
  // lowRight at 4. A second argument of -1 makes the first the beginning.
  const Case cases[] = {
      {"barring the corridor beside the start leaves the start alone", top, {}, 2, {{start, 1}, {top, kUnreached}}},
      {"barring the room before the stairs cuts them off", cut, {}, 2,
       {{top, 1}, {start, 2}, {low, 2}, {lowRight, 3}, {cut, kUnreached}, {stairs, kUnreached}}},
      {"a barred room is never entered, even by the way round", low, {}, 3,
       {{lowRight, 1}, {cut, 2}, {top, 3}, {low, kUnreached}}},
      {"-1 bars nothing: every room gets its distance from the room", start, {-1}, 3,
       {{start, 1}, {top, 2}, {cut, 3}, {low, 3}, {lowRight, 4}, {stairs, 4}}},
      {"from a room only the first step into blocked is barred", cut, {top}, 3,
       {{top, 1}, {start, 2}, {low, 2}, {lowRight, 3}, {cut, 4}, {stairs, 5}}},
      {"the stairs room counts itself though its only step is barred", cut, {stairs}, 1,
       {{stairs, 1}, {cut, kUnreached}}},
  };
  for (const Case& c : cases) {
    const Value result = c.from.empty() ? Call("check_reach", {c.blocked}) : Call("check_reach", {c.blocked, c.from[0]});
    EXPECT_EQ(result.Real(), c.result) << c.what;
    for (const auto& [room, distance] : c.distances) EXPECT_EQ(Distance(room), distance) << c.what;
  }
  // A room reached again from a later room of the same distance takes that room as its parent
  // and stands in the queue once more.
  Call("check_reach", {start, -1});
  // Both cut and low have distance 3. Cut comes first and queues lowRight at 4; low then offers 4
  // again, and the equal distance is accepted, which changes the parent and adds the second entry.
  EXPECT_EQ(Get(lowRight, "parent").Real(), low.Real());
  EXPECT_EQ(ListOf(run->Global("g_taken_positions")),
            (std::vector<double>{start.Real(), top.Real(), cut.Real(), low.Real(), stairs.Real(), lowRight.Real(),
                                 lowRight.Real()}));
}

TEST_F(RoomSearch, CheckReachOfARoomWithoutNeighboursAnswersNothingAndTouchesNoState) {
  EnterZone(0);
  Floor();
  // Made after the rooms were joined, so its list stays empty; being a start room itself does not
  // turn the answer into 2.
  const Value alone = Node(6, 6, 31);
  Call("check_reach", {start, -1});
  EXPECT_EQ(Call("check_reach", {alone}).Real(), 0);
  EXPECT_EQ(Distance(stairs), 4) << "the search before is still there";
  EXPECT_EQ(Call("check_reach", {Value(-4)}).Real(), 0) << "no room at all";
}

TEST_F(RoomSearch, ASwitchDoorStandsBetweenTheStartAndTheStairs) {
  EnterZone(0);
  Floor();
  const Value far = Node(4, 0);  // beyond the stairs
  Raise(far, 2);
  // The stairs' list was filled in Floor(), before this room existed, so the way from the stairs
  // to it is added by hand.
  CallBuiltin("ds_list_add", {Get(stairs, "neighbours"), far});
  struct Case {
    const char* what;
    Value a, b;
    bool verdict;
  };
  const Case cases[] = {
      {"the door into the stairs' corridor, seen from the stairs", cut, stairs, true},
      {"the door out of the start's neighbour", top, cut, false},
      {"the start room's own door", start, top, false},
      {"start and stairs both on the far side", lowRight, low, false},
      {"neither start nor stairs on the far side", stairs, far, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RunFor("can_spawn_door", DoorBetween(c.a, c.b)).Truth(), c.verdict) << c.what;
}

TEST_F(RoomSearch, ABridgeRoomOrAWebGoesOnlyInACorridorThatCutsTheStartFromTheStairs) {
  EnterZone(0);
  // (0,0) start - (1,0) - (2,0) - (3,0) - (4,0) stairs, and a side room below (3,0).
  const Value s = Node(0, 0, 31), a = Node(1, 0), b = Node(2, 0), c = Node(3, 0), d = Node(4, 0, 32);
  const Value side = Node(3, 1);
  Raise(kRoom, 2);
  // A ring: (6,5) start - (7,5) - (7,6) - (7,7) - (6,7) stairs - (6,6) - back to the start.
  const Value ring[6] = {Node(6, 5, 31), Node(7, 5), Node(7, 6), Node(7, 7), Node(6, 7, 32), Node(6, 6)};
  for (const Value& r : ring) Raise(r, 2);
  // With (7,5) barred, (6,5) - (6,6) - (6,7) still joins start and stairs, though the room has
  // just two neighbours.
  const Value loopA = ring[1];
  const Value loner = Node(0, 7);
  struct Case {
    const char* what;
    Value room;
    bool verdict;
  };
  // Standing beside the start is no hindrance, as the first case shows, while standing beside the
  // stairs is one, as the check after the loop shows.
  const Case cases[] = {
      {"a corridor that cuts the floor", a, true},
      {"another one, further on", b, true},
      {"three neighbours", c, false},
      {"one neighbour", side, false},
      {"no neighbour", loner, false},
      {"start and stairs stay joined round a loop", loopA, false},
  };
  for (const Case& k : cases) EXPECT_EQ(Call("can_spawn_bridge", {k.room}).Truth(), k.verdict) << k.what;
  // Entry 2 is the side room, which relies on the order in which the event fills the list. With
  // two neighbours left, the count no longer explains a refusal.
  CallBuiltin("ds_list_delete", {Get(c, "neighbours"), 2});  // (3,0) now joins (2,0) and the stairs alone
  EXPECT_FALSE(Call("can_spawn_bridge", {c}).Truth()) << "beside the stairs, though it cuts the floor";
}

TEST_F(RoomSearch, TheRouteCostsARoomAPassageThroughLitCrossableRoomsOnly) {
  EnterZone(0);
  Floor();
  run->SetGlobal("g_hero_x", 0);
  run->SetGlobal("g_hero_y", 0);
  for (const Value& room : {start, top, cut, stairs, low, lowRight}) Set(room, "lit", true);
  // The path lists the marked rooms in the order of this loop, not in walking order. After a
  // locked result the cost may be from an earlier route, so the cases do not compare it then.
  const auto route = [&](const Value& target) {
    const Value result = RunFor("dfs", target);
    std::vector<double> path;
    for (const Value& room : {start, top, cut, stairs, low, lowRight}) {
      if (Get(room, "in_path").Truth()) path.push_back(room.Real());
    }
    const Value cost = Get(target, "food_cost");  // unset until a route to the room was found
    return std::make_tuple(result, Get(target, "locked").Truth(), cost.IsUndefined() ? -1.0 : cost.Real(), path);
  };

  auto [result, locked, cost, path] = route(top);
  EXPECT_EQ(result.Real(), 0);
  EXPECT_FALSE(locked);
  EXPECT_EQ(cost, 1) << "beside the hero";
  EXPECT_EQ(path, std::vector<double>{top.Real()});

  std::tie(result, locked, cost, path) = route(stairs);
  EXPECT_EQ(cost, 3);
  EXPECT_EQ(path, (std::vector<double>{top.Real(), cut.Real(), stairs.Real()}));

  std::tie(result, locked, cost, path) = route(start);
  EXPECT_EQ(cost, 2) << "the hero's own room, found by coming back through a lit neighbour";
  EXPECT_EQ(path, (std::vector<double>{start.Real(), top.Real()}));

  Set(top, "lit", false);
  std::tie(result, locked, cost, path) = route(start);
  EXPECT_TRUE(locked) << "the hero's room with no lit neighbour";
  EXPECT_TRUE(result.IsUndefined());
  std::tie(result, locked, cost, path) = route(top);
  EXPECT_FALSE(locked) << "an unlit room is still a target";
  std::tie(result, locked, cost, path) = route(cut);
  EXPECT_TRUE(locked) << "never crossed: the unlit room";

  // Lit again, or the dark room alone would lock the route and hide the effect of its type.
  Set(top, "lit", true);
  for (double barring : {30, 8, 15, 16, 23}) {
    // Cell (1, 0) is top's, and the only way from the hero to cut leads through it; a route to top
    // itself ends there without crossing it.
    CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), 1), 0, barring});
    std::tie(result, locked, cost, path) = route(cut);
    EXPECT_TRUE(locked) << "never crossed: type " << barring;
    std::tie(result, locked, cost, path) = route(top);
    EXPECT_FALSE(locked) << "yet a target: type " << barring;
  }
  CallBuiltin("array_set", {game_test::ArrayAt(run->Global("g_types"), 1), 0, 29});
  std::tie(result, locked, cost, path) = route(cut);
  EXPECT_FALSE(locked) << "another type is crossed";
  EXPECT_EQ(cost, 2);
  Call("init_dfs", {});
  for (const Value& room : {start, top, cut, stairs, low, lowRight}) {
    EXPECT_EQ(Distance(room), kUnreached);
    EXPECT_FALSE(Get(room, "in_path").Truth());
    EXPECT_EQ(Get(room, "parent").Real(), -1);
  }
  EXPECT_EQ(CallBuiltin("ds_list_size", {run->Global("g_taken_positions")}).Real(), 0);
}

TEST_F(RoomSearch, ABridgeLineRunsSidewaysFirstAndEndsAtTheTargetOrItsSteps) {
  EnterZone(0);
  const Value room = Node(0, 0);
  struct Case {
    const char* what;
    int32_t x, y, tx, ty, steps;
    std::vector<std::pair<int32_t, int32_t>> walls, tiles;  // tiles in the order laid
  };
  // A line lays at most one tile more than its steps: 2 steps from 30 reach 32. Sideways is tried
  // first at each tile, so after going down past the wall the line turns sideways again. With the
  // target in the same row there is no way down to try, and the blocked line uses up its 4 steps
  // on one tile.
  const Case cases[] = {
      {"the target itself: one tile", 30, 30, 30, 30, 5, {}, {{30, 30}}},
      {"no steps: the first tile alone", 30, 30, 33, 33, 0, {}, {{30, 30}}},
      {"sideways, then down", 30, 30, 32, 32, 9, {}, {{30, 30}, {31, 30}, {32, 30}, {32, 31}, {32, 32}}},
      {"a wall turns the line downwards", 30, 30, 32, 31, 9, {{31, 30}}, {{30, 30}, {30, 31}, {31, 31}, {32, 31}}},
      {"a wall in the same row holds the line until its steps end", 30, 30, 32, 30, 4, {{31, 30}}, {{30, 30}}},
      {"steps run out on the way", 30, 30, 35, 30, 2, {}, {{30, 30}, {31, 30}, {32, 30}}},
  };
  for (const Case& c : cases) {
    for (CInstance* i : run->Instances(kBridge)) CallBuiltin("instance_destroy", {Value(i->id)});
    for (CInstance* i : run->Instances(kWall)) {
      // Spares the walls of the room itself, which lie on tiles 0..2.
      if (i->x >= 30 * 24) CallBuiltin("instance_destroy", {Value(i->id)});
    }
    for (const auto& [wx, wy] : c.walls) Tile(kWall, wx, wy);
    Call("make_bridge", {c.x, c.y, c.tx, c.ty, room, c.steps});
    std::vector<std::pair<int32_t, int32_t>> laid;
    for (CInstance* i : run->Instances(kBridge)) {
      laid.push_back({int32_t(i->x) / 24, int32_t(i->y) / 24});
      EXPECT_EQ(run->Variable(i, "parent_room").Real(), room.Real()) << c.what;
    }
    EXPECT_EQ(laid, c.tiles) << c.what;
  }
  // Leaves the single bridge tile on (30, 30), where the next line begins; a doubled tile would
  // make the count 3.
  for (CInstance* i : run->Instances(kBridge)) {
    if (i->x != 30 * 24) CallBuiltin("instance_destroy", {Value(i->id)});
  }
  Call("make_bridge", {30, 30, 31, 30, room, 3});
  EXPECT_EQ(run->Instances(kBridge).size(), 2u) << "the tile already there is kept, not doubled";
}

}  // namespace
}  // namespace floor_test
