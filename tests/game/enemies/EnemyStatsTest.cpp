// The enemies' story stats: the table by id, chapter and hero, hard difficulty, the two
// optional variations and the fallback row of an id the table does not list.
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {
namespace {

class EnemyStats : public EnemiesRun {
 protected:
  // The script call gets only the id here and reads chapter and hero from globals, so both are
  // written before it. They stay set afterwards: a later direct Call in the same test runs with
  // the hero of the last Stats call unless it sets its own.
  std::vector<double> Stats(const char* id, int32_t chapter, int32_t hero) {
    g_chapter = chapter;
    run->SetGlobal("g_character_class", hero);
    return Numbers(Call("set_enemy_stats", {id}));
  }
};

using Row = std::vector<double>;
// Values of g_character_class. The script picks rows by these numbers, so they must stay in step
// with it; 7, used further down, is a hero without a row.
constexpr int32_t kFleet = 0, kHamir = 1, kSlade = 2, kArtemis = 3;

// Each row is compared whole, six entries in order, so two exchanged stats fail. The same id
// differs by hero within a chapter: weasel in chapter 3 starts 2, 2, 3 for kSlade and 3, 4, 2 for
// kHamir.
TEST_F(EnemyStats, EveryRowOfTheTableByIdChapterAndHero) {
  const struct {
    const char* id;
    int32_t chapter, hero;
    Row stats;
  } kCases[] = {
      {"weasel", 1, kFleet, {1, 1, 1, 2, 1, 2}},
      {"weasel", 2, kSlade, {1, 2, 2, 1, 1, 2}},
      {"weasel", 2, kHamir, {2, 2, 2, 1, 1, 2}},
      {"corrupted_weasel", 2, kArtemis, {2, 3, 2, 1, 1, 2}},
      {"weasel", 3, kSlade, {2, 2, 3, 3, 2, 2}},
      {"weasel", 3, kHamir, {3, 4, 2, 3, 2, 2}},
      {"weasel", 3, kFleet, {3, 3, 2, 1, 2, 2}},
      {"weasel", 4, kSlade, {4, 4, 3, 3, 1, 2}},
      {"weasel", 5, kHamir, {5, 4, 3, 4, 2, 2}},
      {"weasel", 6, kSlade, {3, 3, 3, 3, 2, 2}},
      {"weasel", 6, kHamir, {3, 3, 3, 2, 2, 2}},
      {"weasel", 6, kArtemis, {4, 3, 3, 2, 2, 2}},
      {"weasel", 6, kFleet, {3, 4, 3, 3, 2, 2}},
      {"raccoon", 1, kFleet, {1, 2, 2, 1, 2, 3}},
      {"raccoon", 2, kSlade, {1, 2, 2, 2, 2, 3}},
      {"raccoon", 2, kHamir, {3, 3, 2, 3, 2, 3}},
      {"corrupted_raccoon", 2, kFleet, {3, 3, 2, 1, 2, 3}},
      {"raccoon", 3, kSlade, {3, 4, 3, 3, 3, 3}},
      {"raccoon", 3, kHamir, {4, 4, 3, 3, 2, 3}},
      {"raccoon", 3, kArtemis, {3, 4, 2, 2, 2, 3}},
      {"raccoon", 4, kFleet, {4, 3, 3, 4, 2, 3}},
      {"raccoon", 5, kFleet, {5, 3, 3, 4, 2, 3}},
      {"raccoon", 6, kSlade, {3, 2, 3, 3, 2, 3}},
      {"raccoon", 6, kHamir, {2, 3, 3, 2, 2, 3}},
      {"raccoon", 6, kArtemis, {3, 3, 3, 2, 2, 3}},
      {"raccoon", 6, kFleet, {3, 2, 3, 3, 2, 3}},
      {"badger", 1, kFleet, {2, 1, 2, 2, 2, 3}},
      {"badger", 2, kSlade, {2, 2, 2, 3, 2, 3}},
      {"badger", 2, kHamir, {4, 2, 3, 3, 2, 3}},
      {"badger", 2, kFleet, {3, 2, 3, 2, 2, 3}},
      {"badger", 3, kSlade, {4, 3, 3, 4, 3, 3}},
      {"corrupted_badger", 3, kHamir, {5, 4, 3, 4, 2, 3}},
      {"badger", 3, kArtemis, {5, 4, 2, 3, 2, 3}},
      {"badger", 4, kFleet, {5, 3, 3, 4, 2, 3}},
      {"badger", 5, kFleet, {5, 4, 3, 5, 2, 3}},
      {"badger", 6, kSlade, {3, 3, 3, 3, 2, 3}},
      {"badger", 6, kHamir, {3, 3, 3, 2, 2, 3}},
      {"badger", 6, kArtemis, {4, 3, 3, 2, 2, 3}},
      {"badger", 6, kFleet, {3, 3, 3, 3, 2, 3}},
      {"kohler", 4, kSlade, {0, 0, 0, 0, 3, 4}},
      {"spearman", 3, kFleet, {4, 4, 3, 2, 2, 2}},
      {"spearman", 4, kFleet, {4, 5, 5, 6, 4, 2}},
      {"spearman", 5, kFleet, {4, 5, 5, 6, 4, 2}},
      {"spearman", 6, kFleet, {2, 3, 3, 2, 2, 2}},
      {"insect", 3, kFleet, {3, 4, 2, 5, 3, 2}},
      {"insect", 4, kFleet, {5, 4, 4, 5, 4, 2}},
      {"insect", 1, kFleet, {2, 3, 2, 2, 2, 2}},
      {"crab", 3, kFleet, {4, 6, 2, 3, 4, 2}},
      {"crab", 4, kFleet, {5, 5, 4, 3, 4, 2}},
      {"crab", 5, kFleet, {2, 4, 2, 3, 4, 2}},
      {"water_digger", 3, kFleet, {5, 4, 4, 1, 2, 3}},
      {"corrupted_water_digger", 5, kFleet, {4, 4, 3, 2, 2, 3}},
      {"water_digger", 4, kFleet, {3, 2, 3, 0, 2, 3}},
      {"lava_digger", 3, kFleet, {3, 4, 3, 3, 2, 3}},
      {"lava_digger", 5, kFleet, {4, 4, 3, 4, 2, 3}},
      {"corrupted_lava_digger", 6, kFleet, {3, 3, 3, 3, 2, 3}},
      {"lava_digger", 2, kFleet, {2, 3, 2, 2, 2, 3}},
      {"mineral_digger", 3, kFleet, {5, 1, 2, 4, 2, 3}},
      {"mineral_digger", 5, kFleet, {6, 3, 3, 4, 2, 3}},
      {"corrupted_mineral_digger", 6, kFleet, {4, 2, 3, 2, 2, 3}},
      {"skeleton", 6, kFleet, {2, 1, 2, 2, 0, 2}},
      {"skeleton", 6, kSlade, {2, 2, 1, 2, 0, 2}},
      {"skeleton", 6, kHamir, {3, 2, 2, 1, 0, 2}},
      {"skeleton", 6, kArtemis, {2, 2, 1, 2, 0, 2}},
      {"skeleton", 4, kArtemis, {1, 1, 0, 1, 0, 2}},
      {"graverobber", 6, kSlade, {3, 3, 2, 3, 2, 3}},
      {"graverobber", 6, kHamir, {3, 3, 2, 3, 2, 3}},
      {"graverobber", 6, kArtemis, {3, 4, 2, 3, 2, 3}},
      {"graverobber", 6, kFleet, {3, 4, 2, 3, 2, 3}},
      {"graverobber", 2, kFleet, {3, 4, 2, 3, 2, 3}},
      {"fleet", 3, kSlade, {3, 4, 3, 5, 10, 3}},
      {"fleet", 1, kHamir, {4, 4, 3, 2, 10, 3}},
      {"fleet", 6, kArtemis, {5, 4, 3, 4, 10, 3}},
      {"necromancer", 5, kFleet, {5, 4, 2, 4, 2, 4}},
      {"greed", 6, kFleet, {2, 2, 2, 2, 2, 4}},
  };
  // The cases can share one run because Stats rewrites both globals each time. EXPECT lets the
  // loop go on after a wrong row, and the message names the case, which the rows alone would not
  // tell.
  for (const auto& c : kCases) {
    EXPECT_EQ(Stats(c.id, c.chapter, c.hero), c.stats) << c.id << " chapter " << c.chapter << " hero " << c.hero;
  }
  // An id that lost its row would get the fallback row, which could match by chance. The absent
  // log line shows that the lookup found a row.
  EXPECT_FALSE(Wrote("Could not load enemy _stats. Enemy name unlisted"));
}

// The hard stat number counts entries from zero: for corrupted_badger it is 1, so 5, 4, 3, 4
// becomes 5, 5, 3, 4 and the other entries keep their values.
TEST_F(EnemyStats, HardDifficultyPastTheFirstQuestRaisesTheRowsHardStat) {
  run->SetGlobal("g_difficulty", 2);
  run->SetGlobal("g_current_quest", 2);
  EXPECT_EQ(Stats("corrupted_badger", 3, kHamir), (Row{5, 5, 3, 4, 2, 3}));  // hard stat 1
  EXPECT_EQ(Stats("kohler", 2, kFleet), (Row{0, 0, 0, 1, 3, 4}));             // hard stat 3
  EXPECT_EQ(Stats("weasel", 5, kFleet), (Row{5, 4, 4, 4, 2, 2}));             // hard stat 2
  // Difficulty is still 2, so the quest number alone switches the point off and entry 1 is 4
  // again.
  run->SetGlobal("g_current_quest", 1);
  EXPECT_EQ(Stats("corrupted_badger", 3, kHamir), (Row{5, 4, 3, 4, 2, 3}));
  run->SetGlobal("g_current_quest", 2);
  // Quest 2 would bring the point back, yet with challenge mode on the row stays plain. The fourth
  // argument asks for the story stats instead of the challenge ones. The hero is still kHamir from
  // the last Stats call.
  run->SetGlobal("g_challenge_mode", true);
  g_chapter = 3;
  EXPECT_EQ(Numbers(Call("set_enemy_stats", {"corrupted_badger", false, false, true})), (Row{5, 4, 3, 4, 2, 3}));
}

// The scripted 42 comes back in the third line, so the draw is made even though no variation is
// asked for.
TEST_F(EnemyStats, TheTracesTellChapterOpponentAndTheUnusedDraw) {
  const size_t from = run->DebugMessages().size();
  run->Random().Random(42);
  EXPECT_EQ(Stats("fleet", 2, kArtemis), (Row{5, 4, 3, 4, 10, 3}));
  const std::vector<std::string> lines = Messages(from);
  // A shorter log has to end the test here, because the lines are read by index next.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "current chapter----------2");
  EXPECT_EQ(lines[1], "loading Fleet vs Artemis stats");
  EXPECT_EQ(lines[2], "prob-----42");
}

// Each call uses one Random draw, and the swap also takes an Irandom for the entry to lower. For
// crab, Irandom 1 picks the second stat, 4 in the chapter 5 row above, and gives 3; a stat already
// at 0, such as kohler's first, stays there. The third argument takes one off the last entry, 4 to
// 3 for greed, and needs no Irandom.
TEST_F(EnemyStats, SwappingLowersOneNestStatWithinZeroToTenAndTheLifeHasNoFloor) {
  g_chapter = 2;
  run->SetGlobal("g_character_class", kFleet);
  run->Random().Random(10).Irandom(2);
  EXPECT_EQ(Numbers(Call("set_enemy_stats", {"skeleton", true})), (Row{1, 1, 0, 1, 0, 2}));
  EXPECT_TRUE(Wrote("SWAP ONE STAT TRIGGERED-----"));
  run->Random().Random(10).Irandom(1);
  EXPECT_EQ(Numbers(Call("set_enemy_stats", {"crab", true})), (Row{2, 3, 2, 3, 4, 2}));
  run->Random().Random(10);
  EXPECT_EQ(Numbers(Call("set_enemy_stats", {"greed", false, true})), (Row{2, 2, 2, 2, 2, 3}));
  EXPECT_TRUE(Wrote("SUBSTRACT ONE HP TRIGGERED-----"));
  run->Random().Random(10).Irandom(0);
  EXPECT_EQ(Numbers(Call("set_enemy_stats", {"kohler", true, true})), (Row{0, 0, 0, 0, 3, 3}));
  // A leftover draw would mean that a call took another path than the scripted one, even if its
  // row matched.
  EXPECT_EQ(run->Random().Pending(), 0u);
}

// The cases miss in different ways: skeleton has rows but not for hero 7, and fleet has rows for
// the other heroes but none against itself.
TEST_F(EnemyStats, AnIdOrHeroWithoutARowGetsTheFallbackRowAndIsLogged) {
  // The lookup gives no row for these; the hard point and both variations still find six entries.
  run->SetGlobal("g_difficulty", 2);
  run->SetGlobal("g_current_quest", 3);
  const struct {
    const char* id;
    int32_t hero;
  } kCases[] = {{"dummy", kFleet}, {"chest", kSlade}, {"fleet", kFleet}, {"skeleton", 7}};
  // Irandom 3 lowers the fourth entry and the life variation the last, so without these two the
  // expected row would read 2, 1, 1, 2, 1, 2, with the hard point still counted in.
  for (const auto& c : kCases) {
    // Taken anew for each case, so that the line logged for an earlier id cannot satisfy the
    // check.
    const size_t from = run->DebugMessages().size();
    g_chapter = 6;
    run->SetGlobal("g_character_class", c.hero);
    run->Random().Random(10).Irandom(3);
    const Value stats = Call("set_enemy_stats", {c.id, true, true});
    EXPECT_EQ(Numbers(stats), (Row{2, 1, 1, 1, 1, 1})) << c.id;
    EXPECT_TRUE(Wrote("Could not load enemy _stats. Enemy name unlisted", from)) << c.id;
  }
  EXPECT_TRUE(run->ScriptErrors().empty());
}

// Both variations are requested, but the swap's log line must be absent: the challenge path
// returns its own row, with one scripted choice as its draw.
TEST_F(EnemyStats, AChallengeRunHandsOverUnlessTheStoryStatsAreAsked) {
  run->SetGlobal("g_challenge_mode", true);
  run->SetGlobal("g_dungeon_floor", 1);
  run->SetGlobal("g_character_class", kHamir);
  const size_t from = run->DebugMessages().size();
  run->Random().Choose(2);
  const Value stats = Call("set_enemy_stats", {"weasel", true, true});
  EXPECT_EQ(Numbers(stats), (Row{3, 2, 3, 1, 2, 2}));
  EXPECT_FALSE(Wrote("SWAP ONE STAT TRIGGERED-----", from));
  // Compared from position 0, the text is found only at the start of a line. The story path logs
  // it first, so its absence shows that the hand-over comes before any story lookup.
  for (const std::string& line : Messages(from)) EXPECT_EQ(line.rfind("current chapter", 0), std::string::npos);
}

}  // namespace
}  // namespace enemies_test
