// The campaign floor's layout and room files: the characters of each section, how lines and rows
// count, and what a damaged file's off-grid or impossible entries leave (nothing, and a debug line).
#include "tests/game/map/FloorTestSupport.h"

namespace floor_test {
namespace {

class FloorLayout : public FloorRun {
 protected:
  // These tests read what the floor start asked of the room placer, not what it placed.
  void SetUp() override {
    // The base set-up comes first because it decides whether `run` exists; the logging below is
    // skipped when it does not.
    FloorRun::SetUp();
    if (run) run->LogInsteadOf<"generate_room">();
  }
  // Quest 5 floor 1 of chapter 2 with the test's own layout (and room file, when given).
  Cells Layout(const std::string& layout, const std::string& rooms = {}, FloorSetup setup = {}) {
    // The quest is always overwritten, but the floor is the caller's and picks the file names:
    // floor 3 writes Q5F3.txt and rQ5F3.txt. Both files have to be in place before Generate reads
    // them.
    setup.quest = 5;
    WriteSaveFile("Q5F" + std::to_string(setup.floor) + ".txt", layout);
    // An empty string means no room file at all, which is a different case from a room file that
    // lists no rooms ("0\n").
    if (!rooms.empty()) WriteSaveFile("rQ5F" + std::to_string(setup.floor) + ".txt", rooms);
    Enter(setup);
    Mark();
    Generate();
    return Read();
  }
};

TEST_F(FloorLayout, SectionZeroMakesCellsWithTheLegendsTypesOneColumnPerCharacter) {
  // Columns count characters, not bytes. Counted in UTF-8 bytes, the x at column 4 would land at
  // 9, off the grid.
  const Cells c = Layout("7\n@Ā○⓪x\n.J.J\nE③\n");
  struct Case {
    int32_t x, y;
    double type;
  } cases[] = {{0, 0, 31}, {1, 0, 20}, {2, 0, 23}, {3, 0, 30}, {4, 0, -1}, {1, 1, 27}, {3, 1, 27}, {0, 2, 32}, {1, 2, -1}};
  for (const Case& k : cases) {
    EXPECT_EQ(c.rooms[k.x][k.y], 1) << k.x << "," << k.y;
    EXPECT_EQ(c.types[k.x][k.y], k.type) << k.x << "," << k.y;
  }
  // Five cells in row 0 and two in each of rows 1 and 2. The total catches a stray cell that the
  // cases above do not name.
  EXPECT_EQ(c.Count(), 9);
  EXPECT_EQ(c.rooms[0][1], -1) << "a dot is an empty square";
  EXPECT_EQ(c.names[3][0], "corrupted_weasel");
  EXPECT_EQ(GridAt("g_whirlpools", 1, 0).Real(), 1);
  EXPECT_EQ(GridAt("g_volcano", 2, 0).Real(), 1);
  // Journals in reading order, from the file's first number.
  EXPECT_EQ(GridAt("g_journal_index", 1, 1).Real(), 7);
  // The second J in reading order, so 7 + 1.
  EXPECT_EQ(GridAt("g_journal_index", 3, 1).Real(), 8);
  EXPECT_EQ(c.heroX, 0);
  EXPECT_EQ(c.heroY, 0);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.right, 4);
  EXPECT_EQ(c.bottom, 2);
}

TEST_F(FloorLayout, TheExitIsTheBossOnABossFloorElseTheStairs) {
  struct Case {
    int32_t floor;
    double progression, type;
  } cases[] = {{3, 0, 34}, {2, 0, 32}, {3, 1000, 32}, {4, 30009, 34}, {4, 30000, 32}};
  // The layout is the same in each case, so only the floor and the progression can change what E
  // becomes. Floor 3 gives 34 at progression 0 and 32 at 1000.
  for (const Case& k : cases) {
    FloorSetup setup;
    setup.floor = k.floor;
    setup.progression = k.progression;
    const Cells c = Layout("1\n@E\n", {}, setup);
    EXPECT_EQ(c.types[1][0], k.type) << "floor " << k.floor << " progression " << k.progression;
  }
}

TEST_F(FloorLayout, PassagesPointWhereTheLinesPointAndNeverOffTheGrid) {
  const Cells c = Layout("1\n┘@.\n.┼.\n#\n┘..\n.┼.\n");
  // A passage is coded as from * 100 + to, each cell being x * 10 + y: 1112 leads from (1, 1) to
  // (1, 2). The cross opens all four sides, even towards squares that hold no cell. The corner at
  // (0, 0) points only left and up, both off the grid.
  const std::vector<int32_t> expected = {11 * 100 + 1, 11 * 100 + 10, 11 * 100 + 12, 11 * 100 + 21};
  EXPECT_EQ(c.passages, expected) << "the corner at (0, 0) opens nothing";
}

TEST_F(FloorLayout, LineEndsAndBlankRows) {
  const Cells lf = Layout("1\n@.\n\n.E\n");
  const Cells crlf = Layout("1\r\n@.\r\n\r\n.E\r\n");
  for (const Cells* c : {&lf, &crlf}) {
    // A carriage return taken for a cell character would push the count past 2.
    EXPECT_EQ(c->Count(), 2);
    EXPECT_EQ(c->types[0][0], 31);
    EXPECT_EQ(c->types[1][2], 32) << "the blank row counts";
  }
}

TEST_F(FloorLayout, TheLaterSectionsSetTheirDetails) {
  // Each # starts the next section and the rows count from 0 again, so every one-line section here
  // describes row 0. In order: cells, passages, hints, pearl, bridges, geodes, keys, doors.
  const Cells c = Layout("1\n@5\n#\n─┤\n#\n.2\n#\n.P\n#\nSx\n#\nGx\n#\nxK\n#\nxx\n");
  EXPECT_EQ(GridAt("g_bunker_hints", 1, 0).Real(), 2);
  EXPECT_EQ(run->Global("g_pearl_x").Real(), 1);
  EXPECT_EQ(run->Global("g_pearl_y").Real(), 0);
  EXPECT_EQ(GridAt("g_bridges", 0, 0).Real(), 2);
  EXPECT_EQ(GridAt("g_bridges", 1, 0).Real(), 1);
  EXPECT_TRUE(GridAt("g_geodes", 0, 0).Truth());
  EXPECT_EQ(GridAt("g_geodes", 1, 0).Real(), -1);
  EXPECT_EQ(GridAt("g_keys", 0, 0).Real(), -1);
  EXPECT_TRUE(GridAt("g_keys", 1, 0).Truth());
  EXPECT_TRUE(GridAt("g_doors", 0, 0).Truth());
  EXPECT_EQ(c.names[1][0], "insect");
}

TEST_F(FloorLayout, OffGridCharactersAndBadHintsAreSkippedWithADebugLine) {
  // The @ and eight dots fill columns 0 to 8, which puts the 5 in column 9. The loop then fills
  // rows 1 to 8, so the next 5 falls in row 9.
  std::string layout = "1\n@........5\n";
  for (int32_t row = 1; row < 9; ++row) layout += ".\n";
  const Cells c = Layout(layout + "5\n#x\n#\n4.3\n");
  EXPECT_EQ(c.Count(), 1) << "column 9, row 9 and the row of a separator make no cell";
  // One line for each 5 and one for the x behind the separator.
  EXPECT_EQ(DebugLines("lies off the 9 x 9 grid").size(), 3u);
  // The hint 4 is refused and its square keeps -1, while the 3 in the same row still counts.
  EXPECT_EQ(GridAt("g_bunker_hints", 0, 0).Real(), -1);
  EXPECT_EQ(GridAt("g_bunker_hints", 2, 0).Real(), 3);
  EXPECT_EQ(DebugLines("is not 1, 2 or 3").size(), 1u);
}

TEST_F(FloorLayout, TheRoomFileQueuesItsRoomsAndSkipsTheImpossibleOnes) {
  const Cells c = Layout("1\n@E\n", "5\n0 0 10 10 5 4\n1 0 16 10 5 4\n9 0 1 1 5 4\n1 1 78 10 5 4\n1 1 30 30 2 4\n");
  EXPECT_TRUE(run->Global("g_loading_level").Truth());
  // The file gives cell, tile position, size; the queue holds tile position, cell, size. So "1 0
  // 16 10 5 4" becomes 16, 10, 1, 0, 5, 4. A refused room leaves none of its six values behind, or
  // all later entries would shift.
  const std::vector<double> queued = {10, 10, 0, 0, 5, 4, 16, 10, 1, 0, 5, 4};
  EXPECT_EQ(c.stack, queued);
  EXPECT_EQ(DebugLines("off the 9 x 9 grid").size(), 1u);
  EXPECT_EQ(DebugLines("does not fit the tilemap").size(), 2u);
  EXPECT_TRUE(Logged({"generate_room"}).empty()) << "a room file places no first room";
  EXPECT_TRUE(GridAt("g_room_pos", 1, 0).Truth());
}

// Numbers past every range: the journals count on from the int32 top, and a room's NaN,
// infinity or 1e300 is off the grid, tested before any conversion.
TEST_F(FloorLayout, NumbersPastTheirRangesAreCountedOnOrSkipped) {
  // Only the fourth room has a cell on the grid, so it gets as far as the tilemap test and fails
  // there by its height.
  const Cells c = Layout("2147483647\n@JJ\n", "4\nnan 0 10 10 5 4\n0 inf 10 10 5 4\n1e300 0 10 10 5 4\n0 0 10 10 5 -1e300\n");
  EXPECT_EQ(GridAt("g_journal_index", 1, 0).Real(), 2147483647.0);
  // One more than an int32 can hold, so the count has to go on in a wider type.
  EXPECT_EQ(GridAt("g_journal_index", 2, 0).Real(), 2147483648.0);
  EXPECT_TRUE(c.stack.empty());
  EXPECT_EQ(DebugLines("off the 9 x 9 grid").size(), 3u);
  EXPECT_EQ(DebugLines("does not fit the tilemap").size(), 1u);
}

TEST_F(FloorLayout, ARoomFileOfNoRoomsStillMeansNoFirstRoom) {
  const Cells c = Layout("1\n@E\n", "0\n");
  // The flag follows from the file being there, not from the number of rooms in it.
  EXPECT_TRUE(run->Global("g_loading_level").Truth());
  EXPECT_TRUE(c.stack.empty());
  EXPECT_TRUE(Logged({"generate_room"}).empty());
}

TEST_F(FloorLayout, AFloorWithoutARoomFilePlacesItsFirstRoomAndReportsNoFailure) {
  const Cells c = Layout("1\n@E\n");
  EXPECT_FALSE(run->Global("g_loading_level").Truth());
  EXPECT_EQ(Logged({"generate_room"}).size(), 1u) << "the first room is placed";
  // A fixed floor may do without a room file, so looking for one must not leave an error on the
  // console.
  EXPECT_EQ(run->ConsoleText().find("Failed to open file"), std::string::npos) << run->ConsoleText();
}

TEST_F(FloorLayout, MoreThanEightyOneRoomsAreCutAtEightyOne) {
  std::string rooms = "90\n";
  // i / 9 reaches 9 for the last nine rooms, and % 9 wraps them back to column 0. Every room is
  // therefore on the grid, and only the cap can refuse one.
  for (int32_t i = 0; i < 90; ++i) rooms += std::to_string(i / 9 % 9) + " " + std::to_string(i % 9) + " 10 10 3 3\n";
  const Cells c = Layout("1\n@E\n", rooms);
  EXPECT_EQ(c.stack.size(), 81u * 6);
  EXPECT_EQ(DebugLines("at most 81 rooms").size(), 9u);
}

TEST_F(FloorLayout, AMissingOrEmptyLayoutIsAConsoleErrorAndTheFloorHasNoCells) {
  // The missing file has to be tried first, since the second pass writes Q5F9.txt. Layout() is no
  // help here because it always writes a layout.
  for (const bool empty : {false, true}) {
    FloorSetup setup;
    setup.quest = 5;
    setup.floor = 9;
    if (empty) WriteSaveFile("Q5F9.txt", "1\n");
    Enter(setup);
    Mark();
    Generate();
    const Cells c = Read();
    const std::string line = std::string("ERROR: layout Q5F9.txt ") + (empty ? "holds no cell" : "is missing") +
                             ": the floor has no cells";
    EXPECT_NE(run->ConsoleText().find(line), std::string::npos) << run->ConsoleText();
    EXPECT_TRUE(run->Global("g_generation_from_file").Truth()) << "no random floor";
    EXPECT_EQ(c.Count(), 0) << empty;
    EXPECT_TRUE(c.mapCells.empty()) << empty;
    EXPECT_TRUE(Logged({"generate_room"}).empty()) << "no first room without a cell";
  }
}

}  // namespace
}  // namespace floor_test
