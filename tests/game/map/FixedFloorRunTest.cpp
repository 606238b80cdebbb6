// The campaign's fixed floors built by the map controller's own step on the default data: every
// layout enemy and structure stands in its room with its layout name, and the quests' specials
// are there (quest 4's collapsed room under its picture, quest 6's cured structure, quest 11's
// figure, chapter 3's hidden Fleet in the boss room). A test layout shows where the pearl, geode,
// key, gem and password word go, and a structure that can never fit stops the build.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/game/map/FloorBuildSupport.h"
#include "tests/support/TestPng.h"

namespace floor_test {
namespace {

constexpr int32_t kStructure = 54, kDecoration = 51;
constexpr int32_t kPearl = 107, kGeode = 109, kCavesKey = 123, kCoins = 73;

class FixedFloor : public FloorBuild {
 protected:
  void SetUp() override {
    FloorBuild::SetUp();
    if (!run) return;
    run->LogInsteadOf<"save_game">();
    run->LogInsteadOf<"bgm_zone_play">();
  }
  static FloorSetup Campaign(int32_t quest, int32_t floor, double progression) {
    FloorSetup s;
    s.quest = quest;
    s.floor = floor;
    s.progression = progression;
    return s;
  }
  // The floor started, the drawn gem enemy replaced when asked, then built by the map's step.
  bool BuildWithGemAt(const FloorSetup& setup, double gemDrop) {
    Enter(setup);
    run->SetGlobal("g_shop_size", 3);
    Generate({true});
    run->SetGlobal("g_gem_drop", gemDrop);
    return UntilHandedOver();
  }
  std::vector<CInstance*> Structures(double type) const {
    std::vector<CInstance*> out;
    for (CInstance* s : run->Instances(kStructure)) {
      if (s->object_index == kStructure && run->Variable(s, "type").Real() == type) out.push_back(s);
    }
    return out;
  }
  Value StructureIn(double type, int32_t x, int32_t y) const { return Call("find_current_room", {type, x, y}); }
  // The item ids of an enemy's loot in the floor's loot container.
  std::vector<double> Loot(const Value& enemy) const {
    std::vector<double> out;
    const Value loot = Call("get_inv", {0});
    for (int32_t i = Field(enemy, "inv_start").Int(); i < Field(enemy, "inv_end").Int(); ++i) {
      out.push_back(game_test::ArrayAt(game_test::ArrayAt(loot, i), 0).Real());
    }
    return out;
  }
  // Every layout enemy stands in its cell under its layout name, and the running count took them all.
  void ExpectLayoutEnemies(const std::string& what) {
    int32_t enemies = 0;
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        if (GridAt("g_types", x, y).Real() != 30) continue;
        ++enemies;
        const Value e = StructureIn(30, x, y);
        ASSERT_TRUE(Is(e)) << what << ": the enemy of " << x << "," << y;
        EXPECT_EQ(std::string(Field(e, "name").Text()), std::string(GridAt("g_enemy_names", x, y).Text()))
            << what << " " << x << "," << y;
      }
    }
    EXPECT_EQ(run->Global("g_current_enemy").Real(), enemies) << what;
  }
  // The boss room's hidden Fleet: the second hero figure there, shown by no one, off the wall row.
  void ExpectHiddenFleet(const std::string& what) {
    CInstance* fleet = nullptr;
    for (CInstance* f : Structures(33)) {
      if (run->Variable(f, "fleet").Truth()) fleet = f;
    }
    ASSERT_NE(fleet, nullptr) << what;
    const Value room = run->Variable(fleet, "parent_room");
    EXPECT_EQ(GridAt("g_types", Field(room, "xpos").Int(), Field(room, "ypos").Int()).Real(), 32) << what;
    EXPECT_FALSE(run->Variable(fleet, "visible").Truth()) << what;
    EXPECT_EQ(run->Variable(fleet, "depth").Real(), 20) << what;
    EXPECT_EQ(run->Variable(fleet, "steal").Kind(), uint32_t(KIND_STRING)) << what;
  }
};

TEST_F(FixedFloor, TheShippedFloorsBuildWithTheirLayoutContentsAndTheQuestsSpecials) {
  struct Case {
    int32_t quest, floor;
    double progression;
  } cases[] = {{4, 3, 1000}, {6, 4, 20000}, {8, 4, 20000}, {11, 4, 30004}};
  for (const Case& k : cases) {
    const std::string what = "Q" + std::to_string(k.quest) + "F" + std::to_string(k.floor);
    ASSERT_TRUE(BuildByFrames(Campaign(k.quest, k.floor, k.progression))) << what;
    ExpectLayoutEnemies(what);
    if (k.quest == 4) {
      const Value room = RoomAt(5, 3);
      ASSERT_TRUE(Is(room));
      for (CInstance* f : run->Instances(kFloorObject)) {
        EXPECT_NE(run->Variable(f, "parent_room"), room) << "every floor of the room fell away";
      }
      bool picture = false;
      for (CInstance* d : run->Instances(kDecoration)) {
        picture = picture || (run->Variable(d, "sprite_index").Real() == 816 && d->x == Field(room, "tile_x").Real() * 24 &&
                              d->y == Field(room, "tile_y").Real() * 24 && run->Variable(d, "depth").Real() == 140);
      }
      EXPECT_TRUE(picture) << "the ruin's picture at the room's top-left tile";
      int32_t abysses = 0;
      for (CInstance* a : run->Instances(kAbyssObject)) abysses += run->Variable(a, "parent_room") == room ? 1 : 0;
      EXPECT_GT(abysses, 0) << "the room's floor is abyss";
    }
    if (k.quest == 6) {
      const Value cured = StructureIn(17, 0, 0);
      ASSERT_TRUE(Is(cured)) << what;
      const Value room = Field(cured, "parent_room");
      EXPECT_EQ(Field(cured, "x").Real(), (Field(room, "tile_x").Real() + 3) * 24);
      EXPECT_EQ(Field(cured, "y").Real(), (Field(room, "tile_y").Real() + 1) * 24);
      EXPECT_FALSE(Field(cured, "cured").Truth());
    }
    if (k.quest == 11) {
      EXPECT_TRUE(Is(StructureIn(26, 2, 1))) << "the quest's figure";
    }
    if (k.progression == 20000) ExpectHiddenFleet(what);
  }
}

// Cells (0,0) start, (1,0) empty with the pearl, (2,0) an enemy with the key, (2,1) an enemy with a
// geode and the password's third word.
constexpr const char* kFlagsLayout = "1\n@x0\n..1\n#\n──┐\n..│\n#\n\n..3\n#\n.x\n#\n#\n..\n..G\n#\n..K\n";

TEST_F(FixedFloor, TheLayoutsItemsGoToTheNextEnemyAndTheGemToTheOneAfterTheDrawnOne) {
  WriteSaveFile("Q5F1.txt", kFlagsLayout);
  FloorSetup setup = Campaign(5, 1, 1000);
  ASSERT_TRUE(BuildWithGemAt(setup, 0));
  const Value first = StructureIn(30, 2, 0), second = StructureIn(30, 2, 1);
  ASSERT_TRUE(Is(first) && Is(second));
  EXPECT_EQ(Loot(first), (std::vector<double>{kPearl, kCavesKey, kCoins})) << "the empty room's pearl and its own key";
  const std::vector<double> loot = Loot(second);
  ASSERT_EQ(loot.size(), 3u);
  EXPECT_EQ(loot[0], kGeode);
  EXPECT_NE(loot[1], kCoins) << "the gem, after the drawn enemy";
  EXPECT_EQ(Field(second, "wall_writing").Real(), game_test::ArrayAt(run->Global("g_bunker_password"), 2).Real());
  EXPECT_EQ(Field(first, "wall_writing").Real(), -1);
  for (const char* flag : {"pearl", "geode", "key", "gem"}) EXPECT_FALSE(run->Global(flag).Truth()) << flag;
}

// A fixed floor that fails a check on every attempt is never handed over half-built: it goes on
// building, tracing each attempt and saying every 50 attempts which layout and check fail.
TEST_F(FixedFloor, AStructureThatCanNeverFitItsFixedRoomKeepsTheFloorBuildingNamingTheCheck) {
  run->LogInsteadOf<"trace">();
  // A building of 3 x 3 tiles in a room of 3 x 3 tiles, walls included.
  WriteSaveFile("Q5F1.txt", "1\n@T\n#\n──\n");
  WriteSaveFile("rQ5F1.txt", "2\n0 0 10 10 6 6\n1 0 16 10 3 3\n");
  Mark();
  Enter(Campaign(5, 1, 1000));
  Generate({true});
  const std::string said = "layout Q5F1 failed a fixed room's contents 50 times: building it again";
  for (int32_t frame = 0; frame < 4000 && DebugLines(said).empty(); frame += 10) run->Frames(10);
  ASSERT_EQ(DebugLines(said).size(), 1u);
  run->Frames(20);
  EXPECT_NE(run->Global("g_fgeneration_phase").Real(), 0) << "no floor is handed over half-built";
  const std::vector<std::string> traces = Logged({"trace"});
  EXPECT_GT(std::count(traces.begin(), traces.end(), "trace(\"can't place map object\")"), 50) << "each attempt's";
  EXPECT_EQ(run->Global("g_current_seed").Real(), 1234) << "the expedition keeps its seed";
}

// Q7F2 (the layout as it shipped then, kept here) for Hamir in the lava zone on seed 2224 fails its
// first 57 builds; the 58th builds it whole: every room has its hero spot and the hero's room is lit.
TEST_F(FixedFloor, ALayoutThatFailsFiftyTimesOnItsSeedIsBuiltWholeOnTheNextAttempt) {
  std::ifstream in(test_paths::Source("tests/game/map/layouts/Q7F2_seed2224.txt"), std::ios::binary);
  std::stringstream layout;
  layout << in.rdbuf();
  ASSERT_FALSE(layout.str().empty());
  WriteSaveFile("Q7F2.txt", layout.str());
  FloorSetup setup = Campaign(7, 2, 20000);
  setup.seed = 2224;
  setup.zone = 2;
  setup.hero = 1;
  Mark();
  ASSERT_TRUE(BuildByFrames(setup, 20000));
  EXPECT_EQ(DebugLines("layout Q7F2 failed").size(), 1u) << "the 50 failed attempts, said once";
  EXPECT_EQ(run->Global("g_current_seed").Real(), 2224);
  size_t rooms = 0;
  for (CInstance* room : run->Instances(kRoomObject)) {
    ++rooms;
    EXPECT_TRUE(Is(StructureIn(33, run->Variable(room, "xpos").Int(), run->Variable(room, "ypos").Int())))
        << "a hero spot in room " << run->Variable(room, "xpos").Int() << "," << run->Variable(room, "ypos").Int();
  }
  EXPECT_GT(rooms, 1u);
  const Value heroRoom = RoomAt(run->Global("g_hero_x").Int(), run->Global("g_hero_y").Int());
  ASSERT_TRUE(Is(heroRoom));
  EXPECT_TRUE(Field(heroRoom, "lit").Truth()) << "the hero's room is lit";
}

}  // namespace
}  // namespace floor_test
