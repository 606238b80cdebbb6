// The map controller's own floor build, frame by frame on the default data: the countdown, the
// build in millisecond slices, the wait to the build's 90th step and the hand-over (the zone's
// music, the checkpoint), and what the populating and the dressing leave on the floors of a set
// of seeds.
#include <algorithm>
#include <map>
#include <set>

#include "tests/game/map/FloorBuildSupport.h"

namespace floor_test {
namespace {

constexpr int32_t kStructure = 54;
constexpr int32_t kDecoration = 51;

class FloorDriver : public FloorBuild {
 protected:
  void SetUp() override {
    FloorBuild::SetUp();
    if (!run) return;
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"bgm_zone_play">();
    run->LogInsteadOf<"activate_cell">();
  }
  // A challenge floor started as its callers start it; the steps are the test's to run.
  void Start(int32_t zone, int32_t floor, uint32_t seed) {
    Enter(ChallengeSetup(zone, floor, seed));
    run->SetGlobal("g_shop_size", 3);  // the town's shop size, which a trader's stock takes
    Mark();
    Generate({true});
  }
  // What the dressing leaves: every tile of the map covered, deep floor but in zone 3, half the
  // fishing spots (the first) yielding nothing, props inside their rooms, one picture each, at
  // most two a room in zones 4 and 5.
  void Dressed(int32_t zone, const std::string& what) const {
    std::set<std::pair<int32_t, int32_t>> covered;
    for (CInstance* t : run->Instances(kMapObject)) covered.insert({int32_t(t->x) / 24, int32_t(t->y) / 24});
    const int32_t width = run->Global("g_tilemap_width").Int(), height = run->Global("g_tilemap_height").Int();
    EXPECT_EQ(int32_t(covered.size()), width * height) << what << ": a wall on every tile left";
    if (zone == 3) { EXPECT_EQ(CallBuiltin("instance_number", {kDeepFloorObject}).Real(), 0) << what; }
    int32_t spots = 0, empty = 0;
    for (CInstance* s : Structures()) {
      if (run->Variable(s, "type").Real() != 18) continue;
      ++spots;
      empty += run->Variable(s, "fishing_result").Real() == 0 ? 1 : 0;
    }
    EXPECT_EQ(empty, (spots + 1) / 2) << what;
    std::map<double, std::set<double>> pictures;  // room -> the pictures its props show
    std::map<double, int32_t> props;
    for (CInstance* d : run->Instances(kDecoration)) {
      if (d->object_index != kDecoration) continue;
      const Value room = run->Variable(d, "parent_room");
      if (!room.IsNumber() || room.Real() < 0) continue;  // a blacksmith's prop
      ++props[room.Real()];
      EXPECT_TRUE(pictures[room.Real()].insert(run->Variable(d, "image_index").Real()).second) << what;
      const double w = CallBuiltin("sprite_get_width", {run->Variable(d, "sprite_index")}).Real();
      const double left = d->x - (run->Variable(d, "image_xscale").Real() == -1 ? w : 0);
      EXPECT_GE(left, (Field(room, "tile_x").Real() + 1) * 24) << what << ": inside its room";
      EXPECT_LE(left, (Field(room, "tile_x").Real() + Field(room, "width").Real() - 1) * 24) << what;
    }
    for (const auto& [room, n] : props) {
      if (zone >= 4) { EXPECT_LE(n, 2) << what; }
    }
  }
  // What stands on the floor, in a fixed order: each structure's type and place, each prop's
  // place and, with the looks, its picture.
  std::string Contents(bool looks) const {
    std::vector<std::string> lines;
    for (CInstance* st : Structures()) {
      lines.push_back("s " + std::to_string(run->Variable(st, "type").Int()) + " " + std::to_string(int32_t(st->x)) + " " +
                      std::to_string(int32_t(st->y)));
    }
    for (CInstance* d : run->Instances(kDecoration)) {
      if (d->object_index != kDecoration) continue;
      lines.push_back("d " + std::to_string(int32_t(d->x)) + " " + std::to_string(int32_t(d->y)) +
                      (looks ? " " + std::to_string(run->Variable(d, "sprite_index").Int()) + " " +
                                   std::to_string(run->Variable(d, "image_index").Int())
                             : ""));
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  }
  // The floor's rooms and cells, and what stands on it.
  std::string Layout() const {
    const std::string dump = Dump();
    size_t end = dump.find("g_types\n");
    for (int32_t row = 0; row <= 9 && end != std::string::npos; ++row) end = dump.find('\n', end) + 1;  // its nine rows
    return dump.substr(0, end) + Contents(false);
  }
  // All of it: every tile and every picture too.
  std::string Everything() const { return Dump() + Contents(true); }
  // The floor of the seed as a run's first floor builds it: no structure kind spawned before
  // (a run's spawns lower their kinds' chances on later floors).
  bool BuildFresh(int32_t zone, int32_t floor, uint32_t seed) {
    for (int32_t kind = 0; kind < 27; ++kind) CallBuiltin("array_set", {run->Global("structure_spawns"), kind, 0});
    return BuildByFrames(ChallengeSetup(zone, floor, seed));
  }
  double Phase() const { return run->Global("g_fgeneration_phase").Real(); }
  double Time() const { return run->Global("g_generation_time").Real(); }
  std::vector<CInstance*> Structures() const {
    std::vector<CInstance*> out;
    for (CInstance* i : run->Instances(kStructure)) {
      if (i->object_index == kStructure) out.push_back(i);
    }
    return out;
  }
};

TEST_F(FloorDriver, ABuildCountsDownBuildsAndWaitsOutItsNinetyStepsThenHandsTheFloorOver) {
  run->SetGlobal("checkpoint_save", true);
  Start(0, 1, 21);
  run->Frames(60);
  EXPECT_EQ(Phase(), 1) << "the countdown's steps only count";
  EXPECT_EQ(Time(), 60);
  EXPECT_TRUE(Structures().empty());
  // Then a millisecond of work a step, until the contents stand and the wait begins.
  int32_t steps = 0;
  while (Phase() != 7 && steps < 200) {
    run->Frames(1);
    ++steps;
    EXPECT_NE(Phase(), 0) << "a quick build waits";
  }
  ASSERT_EQ(Phase(), 7);
  ASSERT_LT(Time(), 90);
  EXPECT_FALSE(Structures().empty());
  EXPECT_TRUE(Logged({"bgm_zone_play", "save_game"}).empty());
  double before = Time();
  while (Phase() == 7) {
    before = Time();
    run->Frames(1);
  }
  EXPECT_EQ(before, 89) << "handed over in the build's 90th step";
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Time(), 0);
  EXPECT_EQ(Logged({"bgm_zone_play", "save_game", "activate_cell"}),
            (std::vector<std::string>{"bgm_zone_play(1)", "save_game(true)"}));
  EXPECT_TRUE(run->Global("checkpoint_save").Truth());
}

// The hand-over's edges: a build that reaches its wait only after its 90th step ends in that
// step; a boss floor saves no checkpoint, yet a later one may (checkpoint_save set); a battle
// the save was in starts again at the hero's room, after the build.
TEST_F(FloorDriver, TheHandOverEndsALateBuildAtOnceSkipsABossFloorsCheckpointAndTakesUpABattle) {
  run->SetGlobal("checkpoint_save", true);
  Start(0, 1, 21);
  CallBuiltin("variable_instance_set", {Value(Controller()->id), "generate_countdown", 120});
  run->Frames(120);
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(Time(), 120);
  int32_t steps = 0;
  while (Phase() != 0 && steps < 200) {
    run->Frames(1);
    ++steps;
    EXPECT_NE(Phase(), 7) << "past its 90th step the build waits for nothing";
  }
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Logged({"save_game"}), (std::vector<std::string>{"save_game(true)"}));

  struct Case {
    const char* what;
    bool challenge;
    double progression;
    int32_t floor;
    bool checkpoint;
  };
  for (const Case& c : {Case{"chapter 3's fourth floor, a boss's", false, 20000, 4, false},
                        Case{"chapter 3's third floor", false, 20000, 3, true},
                        Case{"a challenge's boss floor saves", true, 1000, 2, true}}) {
    SCOPED_TRACE(c.what);
    FloorSetup setup = c.challenge ? ChallengeSetup(0, c.floor, 21) : FloorSetup{};
    if (!c.challenge) {
      setup.quest = 7;  // a chapter 3 quest: its fourth floor is its boss's
      setup.floor = c.floor;
      setup.progression = c.progression;
    }
    run->SetGlobal("checkpoint_save", true);
    run->SetGlobal("in_battle", true);
    Mark();
    ASSERT_TRUE(BuildByFrames(setup));
    EXPECT_EQ(Logged({"save_game"}).size(), c.checkpoint ? 1u : 0u);
    EXPECT_TRUE(run->Global("checkpoint_save").Truth());
    const Value heroRoom = RoomAt(run->Global("g_hero_x").Int(), run->Global("g_hero_y").Int());
    EXPECT_EQ(Logged({"activate_cell"}), (std::vector<std::string>{"activate_cell(" + game_test::ValueText(heroRoom) + ")"}))
        << "the battle at the hero's room, once the floor stands";
  }
  run->SetGlobal("in_battle", false);
}

// connect_room as the test makes it: failing every room, or joining none.
KV_LAMBDA(ConnectionFails) {
  ksl.global[v_g_map_generation_error] = true;
  return ksl::Value();
}
KV_LAMBDA(ConnectsNothing) { return ksl::Value(); }

// A failed check starts the floor again and ends the step: a room's own error quietly, the
// waypoint check with the trace "generic error". After 50 attempts a challenge floor draws one
// new seed, saying which check failed.
TEST_F(FloorDriver, AFailedCheckRebuildsTheFloorTracingTheWaypointCheckAndANewSeedComesAfterFifty) {
  run->LogInsteadOf<"trace">();
  struct Case {
    const char* what;
    CompiledScriptFunction connect;
    bool generic;
    const char* check;
  };
  for (const Case& c : {Case{"a room's connection fails", ConnectionFails, false, "room connection"},
                        Case{"no room is joined: the waypoint check fails", ConnectsNothing, true, "the waypoint check"}}) {
    SCOPED_TRACE(c.what);
    run->OverrideScript("ksl_Script_connect_room", c.connect);
    Start(0, 1, 21);
    const double seed = run->Global("g_current_seed").Real();
    run->Frames(61);  // the countdown, then the first attempt
    EXPECT_EQ(Phase(), 1) << "started again";
    EXPECT_EQ(run->Variable(Controller(), "generation_attempts").Real(), 1);
    const std::vector<std::string> traces = Logged({"trace"});
    const auto generic = std::count(traces.begin(), traces.end(), "trace(\"generic error\")");
    EXPECT_EQ(generic, c.generic ? 1 : 0);
    run->Frames(48);
    EXPECT_EQ(run->Variable(Controller(), "generation_attempts").Real(), 49);
    EXPECT_TRUE(DebugLines("starting again on a new seed").empty());
    run->Random().RandomizeSeed(99);  // what the new seed comes out as
    run->Frames(1);
    EXPECT_EQ(DebugLines(std::string("floor build failed 50 times at ") + c.check + ": starting again on a new seed").size(), 1u);
    EXPECT_EQ(run->Global("g_current_seed").Real(), 99) << "a new seed, not " << seed;
    EXPECT_EQ(run->Variable(Controller(), "generation_attempts").Real(), 0);
  }
}

// The sweep's edges on fixed floors: a single room at (0, 0) is built, joined and shaped, each
// phase taking it in one pass and ending in the next; a floor whose last room is (8, 8) ends
// each phase with the cursor there.
TEST_F(FloorDriver, TheSweepTakesASingleRoomAtTheCornerAndALastRoomAtTheFarCorner) {
  struct Case {
    const char* what;
    const char* layout;
    const char* rooms;
    std::vector<std::pair<int32_t, int32_t>> cells;
  };
  const std::vector<Case> cases = {
      {"one room at (0, 0)", "0\n@\n", "1 \n0 0 10 10 5 4 \n", {{0, 0}}},
      {"the last room at (8, 8)", "0\n@\n\n\n\n\n\n\n\n........o\n", "2 \n0 0 10 10 5 4 \n8 8 60 50 5 4 \n", {{0, 0}, {8, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSaveFile("Q5F1.txt", c.layout);
    WriteSaveFile("rQ5F1.txt", c.rooms);
    FloorSetup setup;
    setup.quest = 5;
    ASSERT_TRUE(BuildByFrames(setup));
    ASSERT_TRUE(run->Global("g_generation_from_file").Truth());
    for (auto [x, y] : c.cells) {
      const Value room = RoomAt(x, y);
      ASSERT_TRUE(Is(room)) << x << "," << y;
      int32_t floors = 0, walls = 0;
      for (CInstance* t : run->Instances(kMapObject)) {
        if (run->Variable(t, "parent_room") != room) continue;
        floors += t->object_index == kFloorObject ? 1 : 0;
        walls += t->object_index == kWallObject ? 1 : 0;
      }
      EXPECT_GT(floors, 0) << "built: " << x << "," << y;
      EXPECT_GT(walls, 0);
      int32_t spots = 0;
      for (CInstance* st : Structures()) spots += run->Variable(st, "type").Real() == 33 && run->Variable(st, "parent_room") == room ? 1 : 0;
      EXPECT_EQ(spots, 1) << "dressed: its hero spot";
    }
    EXPECT_EQ(run->Global("g_hero_x").Real(), 0);
    EXPECT_EQ(run->Global("g_hero_y").Real(), 0);
  }
}

// A seed builds the same floor every time, as its golden file holds it (its rooms, cells,
// structures and props); and whether the build runs in one step (the test clock stands still
// within a frame) or in millisecond slices over many (the wall clock) does not change it.
constexpr struct {
  int32_t zone, floor;
  uint32_t seed;
} kSameFloors[] = {{0, 1, 21}, {1, 3, 44}, {4, 1, 71}};

std::string GoldenName(int32_t zone, int32_t floor) {
  return "driver_z" + std::to_string(zone) + "_f" + std::to_string(floor);
}

TEST_F(FloorDriver, ASeedBuildsTheSameFloorTwiceAsItsGoldenHoldsIt) {
  for (const auto& f : kSameFloors) {
    SCOPED_TRACE(testing::Message() << "zone " << f.zone << " floor " << f.floor);
    ASSERT_TRUE(BuildFresh(f.zone, f.floor, f.seed));
    const std::string first = Everything();
    ASSERT_TRUE(BuildFresh(f.zone, f.floor, f.seed));
    EXPECT_EQ(Everything(), first) << "every tile and picture";
    ExpectGolden(GoldenName(f.zone, f.floor), Layout());
  }
}

class FloorDriverOnTheWallClock : public FloorDriver {
 protected:
  FloorDriverOnTheWallClock() { options.fixedFrameClock = false; }
};

TEST_F(FloorDriverOnTheWallClock, BuildsInSlicesTheFloorsThatOneStepBuilds) {
  for (const auto& f : kSameFloors) {
    SCOPED_TRACE(testing::Message() << "zone " << f.zone << " floor " << f.floor);
    ASSERT_TRUE(BuildFresh(f.zone, f.floor, f.seed));
    // The walls' details and the corner pieces come a step after their tiles, so their draws
    // fall among the lights' and the other pictures': they are looks, not the floor.
    EXPECT_EQ(Layout(), GoldenText(GoldenName(f.zone, f.floor)));
  }
}

TEST_F(FloorDriver, PopulatedFloorsHoldEachKindOnceASwitchOrALockTheirEnemiesAndTheirDressing) {
  for (int32_t zone = 0; zone < 6; ++zone) {
    for (int32_t floor : {1, 2, 3}) {
      const std::string what = "zone " + std::to_string(zone) + " floor " + std::to_string(floor);
      Start(zone, floor, 30 + zone * 10 + floor);
      for (int32_t f = 0; f < 200 && Phase() != 0; ++f) run->Frames(1);
      ASSERT_EQ(Phase(), 0) << what;
      std::map<double, int32_t> kinds;
      for (CInstance* s : Structures()) ++kinds[run->Variable(s, "type").Real()];
      int32_t rooms = 0;
      for (CInstance* r : run->Instances(kRoomObject)) rooms += r->object_index == kRoomObject ? 1 : 0;
      EXPECT_EQ(kinds[33], rooms) << what << ": a hero spot in every room";
      Dressed(zone, what);
      if (floor == 2) {
        for (const auto& [kind, n] : kinds) EXPECT_TRUE(kind == 34 || kind == 14 || kind == 33) << what << " " << kind;
        EXPECT_EQ(kinds[34], 1) << what;
        EXPECT_EQ(kinds[14], 1) << what;
        continue;
      }
      EXPECT_EQ(kinds[31], 1) << what;
      EXPECT_EQ(kinds[32], 1) << what;
      EXPECT_GE(kinds[30], 3) << what << ": the regular enemies";
      int32_t locks = 0;
      for (CInstance* d : run->Instances(kDoorObject)) {
        
        locks += run->Variable(d, "locked").Truth() ? 1 : 0;
      }
      EXPECT_LE(kinds[22], 1) << what;
      if (kinds[22] == 1) { EXPECT_EQ(locks, 0) << what << ": a switch and a key never together"; }
      if (kinds[22] == 1 || locks > 0) { EXPECT_EQ(kinds[8], 0) << what << ": no bridge room beside either"; }
      for (const auto& [kind, n] : kinds) {
        if (kind != 30 && kind != 33 && kind != 20 && kind != 7) { EXPECT_LE(n, 1) << what << ": kind " << kind; }
      }
      EXPECT_LE(kinds[20], 2) << what << ": whirlpools in a pair";
      EXPECT_NE(kinds[20], 1) << what;
    }
  }
}

}  // namespace
}  // namespace floor_test
