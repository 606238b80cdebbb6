// Challenge-run enemies: the champion base, extra points by floor level and tier, the focus
// stat of each hero and the redrawn odd points.
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {
namespace {

class ChallengeStats : public EnemiesRun {
 protected:
  void SetUp() override {
    EnemiesRun::SetUp();
    if (run) run->SetGlobal("g_challenge_mode", true);
  }
  Value Level(int32_t floor) {
    run->SetGlobal("g_dungeon_floor", floor);
    return Call("get_challenge_mode_level", {});
  }
  // The points the enemy gets: the count the trace line tells.
  int32_t Extra(const char* id, int32_t floor) {
    run->SetGlobal("g_dungeon_floor", floor);
    const size_t from = run->DebugMessages().size();
    Call("set_enemy_stats_challenge_mode", {id});
    for (const std::string& line : Messages(from)) {
      const std::string key = std::string(id) + " extra_stats--";
      if (line.rfind(key, 0) == 0) return std::stoi(line.substr(key.size()));
    }
    ADD_FAILURE() << "no extra-stats trace";
    return -99;
  }
};

using Row = std::vector<double>;

TEST_F(ChallengeStats, TheLevelFollowsTheFloor) {
  const struct {
    int32_t floor;
    double level;
  } kCases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {6, 3}, {7, 4}, {8, 5}, {9, 5}};
  for (const auto& c : kCases) EXPECT_EQ(Level(c.floor).Real(), c.level) << c.floor;
  EXPECT_TRUE(Level(10).IsUndefined());
  EXPECT_TRUE(Level(0).IsUndefined());
}

TEST_F(ChallengeStats, ThePointsGrowWithLevelAndTier) {
  const struct {
    const char* id;  // its tier
    int32_t floor, extra;
  } kCases[] = {
      {"weasel", 1, 2},        {"badger", 1, 3},       {"graverobber", 2, 4},
      {"weasel", 3, 3},        {"badger", 3, 3},       {"water_digger", 3, 4},
      {"skeleton", 5, 4},      {"crab", 6, 4},         {"lava_digger", 7, 6},
      {"raccoon", 8, 5},       {"mineral_digger", 8, 6},
      {"weasel", 10, 0},       {"kohler", 10, 2},
      {"dummy", 1, 1},         {"fleet", 8, 3},  // no tier: one point less than the other column
  };
  for (const auto& c : kCases) EXPECT_EQ(Extra(c.id, c.floor), c.extra) << c.id << " floor " << c.floor;
}

TEST_F(ChallengeStats, TheChampionBaseWithOddPointsElsewhereAndEvenOnesOnTheFocus) {
  run->SetGlobal("g_character_class", 1);  // hamir: 2 2 2 1, focus ATK
  run->SetGlobal("g_dungeon_floor", 1);
  run->Random().Choose(0).Choose(0).Choose(3);  // the odd draw hits the focus twice and is drawn again
  EXPECT_EQ(Numbers(Call("set_enemy_stats_challenge_mode", {"weasel"})), (Row{3, 2, 2, 2, 2, 2}));
  EXPECT_EQ(run->Random().Pending(), 0u);
  EXPECT_TRUE(Wrote("getting champ stats as base"));
  EXPECT_TRUE(Wrote("Picked stat for enemy: weasel with tier:0 assignment--2/2---0"));
  EXPECT_TRUE(Wrote("FINAL STATS for this enemy--"));

  // A larger enemy keeps the life of 3.
  run->Random().Choose(1);
  EXPECT_EQ(Numbers(Call("set_enemy_stats_challenge_mode", {"raccoon"})), (Row{3, 3, 2, 1, 2, 3}));
}

TEST_F(ChallengeStats, TheBossesStartFromTheirStoryRow) {
  run->SetGlobal("g_character_class", 2);  // slade: focus SPD
  run->SetGlobal("g_dungeon_floor", 9);    // level 5, kohler tier 3: 4 + 2 points
  run->SetGlobal("g_difficulty", 2);
  run->SetGlobal("g_current_quest", 5);
  g_chapter = 5;
  // The story call's unused draw comes before the points' draws.
  run->Random().Random(50).Choose(0).Choose(1).Choose(2);
  const Value stats = Call("set_enemy_stats_challenge_mode", {"kohler"});
  EXPECT_EQ(Numbers(stats), (Row{1, 1, 1, 3, 3, 4}));  // no hard point in a challenge run
  EXPECT_TRUE(Wrote("getting original story mode stats as base"));
}

TEST_F(ChallengeStats, OddPointsNeverLandOnTheFocusOfSpeedHeroes) {
  for (int32_t hero : {2, 3}) {
    run->SetGlobal("g_character_class", hero);
    for (int32_t round = 0; round < 20; ++round) {
      const Value stats = Call("set_enemy_stats_challenge_mode", {"graverobber"});  // 3 2 3 tier 3, floor 1
      const Row base = hero == 2 ? Row{2, 1, 2, 2} : Row{3, 1, 2, 1};
      const Row got = Numbers(stats);
      EXPECT_EQ(got[3], base[3] + 2) << "points 2 and 4 on SPD";
      EXPECT_EQ(got[0] + got[1] + got[2], base[0] + base[1] + base[2] + 2) << "points 1 and 3 elsewhere";
      EXPECT_EQ(got[4], 2);
      EXPECT_EQ(got[5], 3);
    }
  }
}

}  // namespace
}  // namespace enemies_test
