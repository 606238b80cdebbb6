// The floor start: the random walk of a challenge floor (its cells, the stairs on the farthest
// cell, the boss floor's line of three), the seed, the quick save, and what a restart keeps.
#include "tests/game/map/FloorTestSupport.h"

namespace floor_test {
namespace {

class FloorStart : public FloorRun {
 protected:
  // These tests read what the floor start asked of the room placer, not what it placed.
  void SetUp() override {
    FloorRun::SetUp();
    // A skip in the base SetUp returns only from that function, so control still arrives here,
    // with run null when the data file is absent.
    if (run) run->LogInsteadOf<"generate_room">();
  }
  // Enters, marks, generates and reads back one challenge floor. The mark falls between entering
  // and generating, so Logged then covers this floor's generation only, and a second call moves
  // the mark on.
  Cells Challenge(int32_t floor, uint32_t seed) {
    FloorSetup setup;
    setup.challenge = true;
    setup.floor = floor;
    setup.randomizeSeed = seed;
    Enter(setup);
    Mark();
    Generate();
    return Read();
  }
};

// Cells are coded as x * 10 + y, and neighbours are exactly one step apart along one axis. So 45
// and 46 give 0 + 1 = 1 and pass, 45 and 54 give 1 + 1 = 2 and fail, and a cell is not its own
// neighbour. 49 and 50 fail as well, although the numbers are adjacent.
bool Neighbours(int32_t a, int32_t b) {
  const int32_t dx = a / 10 - b / 10, dy = a % 10 - b % 10;
  return dx * dx + dy * dy == 1;
}

TEST_F(FloorStart, TheWalkMakesOneCellMoreThanItsStepsAndTheStairsOnTheFarthest) {
  // The answer is queued for the first floor only; the six seeds below draw their own step counts,
  // so they check the shape of the walk and not its length.
  run->Random().Irandom(4);  // 12 steps
  const Cells c = Challenge(1, 5);
  EXPECT_EQ(c.Count(), 13);
  EXPECT_EQ(c.mapCells.size(), 13u);
  // The setup's g_current_seed stays at its default 1234, yet the floor reports 5: a challenge
  // floor takes a fresh seed, here the one given to the randomizer.
  EXPECT_EQ(c.seed, 5);
  for (uint32_t seed : {5u, 6u, 7u, 8u, 9u, 10u}) {
    const Cells w = Challenge(1, seed);
    double farthest = -1;
    int32_t first = -1, stairs = -1;
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        // Empty cells hold -1, so starting at -1 with a strict comparison passes over them and
        // keeps the first of equals. With the same distance at 24 and 42, cell 24 stays.
        if (w.rooms[x][y] > farthest) {
          farthest = w.rooms[x][y];
          first = x * 10 + y;
        }
        if (w.types[x][y] == 32) stairs = x * 10 + y;
      }
    }
    EXPECT_EQ(stairs, first) << "seed " << seed << ": the first farthest cell by columns";
    EXPECT_EQ(w.types[int32_t(w.heroX)][int32_t(w.heroY)], 31);
    EXPECT_EQ(w.mapCells.front(), int32_t(w.heroX) * 10 + int32_t(w.heroY));
    // The first cell has nothing before it, so the check starts at 1. Each later cell must touch
    // one listed earlier, which proves the floor is connected and the list is in walking order.
    for (size_t i = 1; i < w.mapCells.size(); ++i) {
      bool touches = false;
      for (size_t j = 0; j < i; ++j) touches = touches || Neighbours(w.mapCells[i], w.mapCells[j]);
      EXPECT_TRUE(touches) << "seed " << seed << ": cell " << w.mapCells[i] << " steps from the floor";
    }
  }
}

TEST_F(FloorStart, TheBossFloorIsTheStartItsNeighbourAndTheCellOppositeInALine) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    const Cells c = Challenge(2, seed);
    // The size is asserted because the next line reads three entries unchecked.
    ASSERT_EQ(c.mapCells.size(), 3u) << seed;
    const int32_t start = c.mapCells[0], step = c.mapCells[1], extra = c.mapCells[2];
    EXPECT_TRUE(Neighbours(start, step)) << seed;
    EXPECT_TRUE(Neighbours(start, extra)) << seed;
    // The arithmetic on the coded cells mirrors both coordinates at once: start 45 with step 46
    // gives 90 - 46 = 44, and with step 55 it gives 35.
    EXPECT_EQ(extra, 2 * start - step) << seed << ": opposite the step, in a line";
    EXPECT_EQ(c.Count(), 3) << seed;
    EXPECT_EQ(c.types[extra / 10][extra % 10], -1);
    EXPECT_EQ(c.rooms[extra / 10][extra % 10], 1);
    // The huge first room stands on the step's cell (never the start), 11 x 8 on the Kohler floor.
    const std::vector<std::string> rooms = Logged({"generate_room"});
    ASSERT_EQ(rooms.size(), 1u);
    // Step and extra cell lie on either side of the start, so the lower code is the left or upper
    // one of the two and can't be the start itself.
    const int32_t first = std::min(step, extra);
    // The leading comma and the closing bracket tie the match to the last four arguments. For
    // start 45 and step 46 the text is ",4,4,11,8)".
    const std::string cell = "," + std::to_string(first / 10) + "," + std::to_string(first % 10) + ",11,8)";
    EXPECT_NE(rooms[0].find(cell), std::string::npos) << rooms[0];
    EXPECT_EQ(run->Global("g_huge_room_x").Real(), first / 10);
  }
}

// The extra cell mirrors the step through the start in each coordinate. Were the start's x taken
// for both, a start (4,5) with its step (4,6) would put the extra cell at (4,2): the huge first
// room, on the lower of step and extra cell, would stand on a cell that touches neither start
// nor step, and the floor's rooms would never connect.
TEST_F(FloorStart, ABossFloorWhoseStartIsOffTheDiagonalKeepsItsFirstRoomBesideTheStart) {
  struct Case {
    int32_t sx, sy;
    bool vertical, forward;
    int32_t step, extra;
  } cases[] = {
      {4, 5, true, true, 46, 44},
      {5, 4, false, false, 44, 64},
      {4, 5, false, true, 55, 35},
  };
  for (const Case& k : cases) {
    FloorSetup setup;
    setup.challenge = true;
    setup.floor = 2;
    setup.randomizeSeed = 3;
    Enter(setup);
    Mark();
    // The answers are queued after Enter, so entering the room cannot use them up, and they must
    // stand in the order generate_floor draws. The second and third pick the start's x and y,
    // where 1 gives 4 and 0 gives 5; the last two pick the step's axis and its direction.
    run->Random().Irandom(4).Irandom(k.sx == 4 ? 1 : 0).Irandom(k.sy == 4 ? 1 : 0);
    run->Random().Irandom(0).Random(k.vertical ? 0.25 : 0.75).Random(k.forward ? 0.25 : 0.75);
    Generate();
    // If the walk drew fewer numbers, answers would be left over and the cells below would not be
    // those of the row.
    ASSERT_EQ(run->Random().Pending(), 0u) << "the walk took the answers";
    const Cells c = Read();
    const int32_t start = k.sx * 10 + k.sy;
    ASSERT_EQ(c.mapCells.size(), 3u);
    ASSERT_EQ(c.mapCells[0], start);
    ASSERT_EQ(c.mapCells[1], k.step);
    EXPECT_EQ(c.mapCells[2], k.extra) << "opposite the step through the start";
    const std::vector<std::string> rooms = Logged({"generate_room"});
    ASSERT_EQ(rooms.size(), 1u);
    const int32_t first = std::min(k.step, c.mapCells[2]);
    EXPECT_NE(rooms[0].find("," + std::to_string(first / 10) + "," + std::to_string(first % 10) + ","),
              std::string::npos) << rooms[0];
    EXPECT_TRUE(Neighbours(first, start) || Neighbours(first, k.step)) << "the first room touches the walk";
  }
}

TEST_F(FloorStart, OneSeedTwiceBuildsTheSameFloor) {
  const Cells a = Challenge(1, 4242);
  // The first log has to be copied out before the second floor is made, because Challenge moves
  // the mark that Logged reads from.
  const std::vector<std::string> roomsA = Logged({"generate_room"});
  const Cells b = Challenge(1, 4242);
  const std::vector<std::string> roomsB = Logged({"generate_room"});
  EXPECT_EQ(a.mapCells, b.mapCells);
  for (int32_t x = 0; x < 9; ++x) {
    for (int32_t y = 0; y < 9; ++y) EXPECT_EQ(a.types[x][y], b.types[x][y]);
  }
  EXPECT_EQ(roomsA, roomsB);
  EXPECT_EQ(a.heroX * 10 + a.heroY, b.heroX * 10 + b.heroY);
  // A different seed must give a different walk; otherwise a generator that ignored its seed would
  // pass the comparisons above.
  const Cells other = Challenge(1, 4243);
  EXPECT_NE(a.mapCells, other.mapCells);
}

TEST_F(FloorStart, ACampaignFloorKeepsItsSeedAndAQuickSaveKeepsTheHeroAndHisFlags) {
  FloorSetup setup;
  setup.seed = 99;
  Enter(setup);
  Generate();
  EXPECT_EQ(run->Global("g_current_seed").Real(), 99);
  // The flag is set after Enter, which always clears it. The hero's cell and the rest flag are
  // then given values that a normal start would not keep.
  run->SetGlobal("g_quick_save", true);
  run->SetGlobal("g_hero_x", 7);
  run->SetGlobal("g_hero_y", 6);
  CallBuiltin("array_set", {run->Global("g_rest_used"), 0, true});
  Generate();
  EXPECT_EQ(run->Global("g_hero_x").Real(), 7);
  EXPECT_EQ(run->Global("g_hero_y").Real(), 6);
  EXPECT_TRUE(game_test::ArrayAt(run->Global("g_rest_used"), 0).Truth());
  run->SetGlobal("g_quick_save", false);
  Generate();
  EXPECT_FALSE(game_test::ArrayAt(run->Global("g_rest_used"), 0).Truth());
  // -100 marks a history slot with no cell in it, so a normal start has forgotten where the hero
  // came from.
  EXPECT_EQ(game_test::ArrayAt(run->Global("g_last_hero_x"), 1).Real(), -100);
}

TEST_F(FloorStart, ARestartKeepsTheListsTheCountdownAndTheGeneratorAFullStartRenews) {
  Challenge(1, 31);
  CInstance* controller = Controller();
  EXPECT_EQ(run->Variable(controller, "generate_countdown").Real(), 60);
  // These are the lists' handles, so the comparison below shows that the same lists are still in
  // use, not that their contents are unchanged.
  const Value cells = run->Global("g_map_cells"), stack = run->Global("g_generation_stack");
  // 17 and 5 differ from the 0 and 60 of a full start, so a restart that renewed either one would
  // show.
  run->SetGlobal("g_generation_time", 17);
  CallBuiltin("variable_instance_set", {Value(controller->id), "generate_countdown", 5});
  Mark();
  // The argument false asks for a restart; the call without arguments further down is a full
  // start. Both put the phase at 1, but only the full start writes the debug line.
  Generate({false});
  EXPECT_EQ(run->Global("g_map_cells").Real(), cells.Real());
  EXPECT_EQ(run->Global("g_generation_stack").Real(), stack.Real());
  EXPECT_EQ(run->Global("g_generation_time").Real(), 17);
  EXPECT_EQ(run->Variable(controller, "generate_countdown").Real(), 5);
  EXPECT_EQ(run->Global("g_fgeneration_phase").Real(), 1);
  EXPECT_EQ(run->Global("g_current_seed").Real(), 31) << "the seed stays; the draws go on";
  EXPECT_TRUE(DebugLines("started map generation").empty());
  Mark();
  Generate();
  EXPECT_EQ(run->Global("g_generation_time").Real(), 0);
  EXPECT_EQ(run->Variable(controller, "generate_countdown").Real(), 60);
  EXPECT_EQ(DebugLines("started map generation with seed 31").size(), 1u);
}

}  // namespace
}  // namespace floor_test
