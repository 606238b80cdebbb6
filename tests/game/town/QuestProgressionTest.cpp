// The story position: the chapter read from the progression (or the floor of a challenge run, or
// the debug chapter), a new story's chapter openings, the chapters' quest counts, and the quest
// stages packed into and unpacked from the progression's decimal digits.
#include "tests/game/town/TownTestSupport.h"

namespace town_test {
namespace {

class QuestProgression : public TownRun {
 protected:
  double Chapter() { return Call("get_chapter", {}).Real(); }
  void Progress(double progression) { run->SetGlobal("g_quest_progression", progression); }
};

TEST_F(QuestProgression, TheChapterChangesAtEachRangesBound) {
  // Each bound is tested from both sides. Chapter 3 begins at 1999, not at 2000, and chapters 4, 5
  // and 6 begin at 30000, 30004 and 30009.
  const struct {
    double progression, chapter;
  } kCases[] = {{0, 1},     {99, 1},    {100, 2},   {1998, 2},  {1999, 3},  {29999, 3},
                {30000, 4}, {30003, 4}, {30004, 5}, {30008, 5}, {30009, 6}, {40000, 6}};
  for (const auto& c : kCases) {
    Progress(c.progression);
    EXPECT_EQ(Chapter(), c.chapter) << c.progression;
  }
}

TEST_F(QuestProgression, AChallengeRunTakesTheChapterFromItsFloorWhateverElseSays) {
  // Indexed by the floor itself; entry 0 is filler, since the loop starts at floor 1.
  const double kChapterOfFloor[] = {0, 1, 1, 2, 3, 4, 4, 5, 6, 6};
  run->SetGlobal("g_challenge_mode", true);
  run->SetGlobal("DIP_map_testing_enabled", true);
  run->SetGlobal("DIP_current_chapter", 3);
  // This progression alone would give chapter 6, and the debug setting above chapter 3, so a
  // chapter taken from either shows up on most floors.
  Progress(30009);
  for (int32_t floor = 1; floor <= 9; ++floor) {
    run->SetGlobal("g_dungeon_floor", floor);
    EXPECT_EQ(Chapter(), kChapterOfFloor[floor]) << floor;
  }
}

TEST_F(QuestProgression, MapTestingAnswersTheDebugChapterUnchecked) {
  run->SetGlobal("DIP_map_testing_enabled", true);
  Progress(0);
  // 9 and -1 are not chapters, yet they come back as they are, with no clamping. Progression 0
  // would give 1, which is not among these values.
  for (double chapter : {2.0, 6.0, 9.0, -1.0}) {
    run->SetGlobal("DIP_current_chapter", chapter);
    EXPECT_EQ(Chapter(), chapter);
  }
}

TEST_F(QuestProgression, ANewStoryStartsAtTheChosenChaptersOpening) {
  // Every opening lies inside its own chapter's range: 1000 is in chapter 2's 100 to 1998, for
  // example. Choice 3 moves the progression but keeps the quest; 7 and -1 change neither.
  const struct {
    double chosen, progression;
    double quest;  // -1: the quest before (5) is kept
  } kCases[] = {{0, 0, 1},        {1, 8, 2},        {2, 1000, 2},  {3, 20000, -1}, {4, 30001, 10},
                {5, 30004, 11},   {6, 30009, 12},   {7, 777, -1},  {-1, 777, -1}};
  for (const auto& c : kCases) {
    // 777 is no chapter's opening, so finding it afterwards means the script wrote nothing.
    Progress(777);
    run->SetGlobal("g_current_quest", 5);
    run->SetGlobal("g_starting_chapter", c.chosen);
    Call("set_chapter", {});
    EXPECT_EQ(Global("g_quest_progression").Real(), c.progression) << c.chosen;
    EXPECT_EQ(Global("g_current_quest").Real(), c.quest < 0 ? 5 : c.quest) << c.chosen;
    // The kind is checked only where the script wrote the quest; a kept 5 has whatever kind this
    // test gave it.
    if (c.quest >= 0) {
      EXPECT_EQ(Global("g_current_quest").Kind(), uint32_t(KIND_INT64)) << c.chosen;
    }
  }
}

TEST_F(QuestProgression, EachChapterOffersItsNumberOfQuestsAndTheFirstNone) {
  const struct {
    double progression;
    // A default Value is undefined, which is what chapter 1 answers: no count at all, not a count
    // of 0.
    Value count;
  } kCases[] = {{50, Value()}, {1000, 3}, {20000, 4}, {30001, 1}, {30005, 1}, {30009, 1}};
  for (const auto& c : kCases) {
    Progress(c.progression);
    const Value count = Call("get_quest_count", {});
    EXPECT_EQ(count.IsUndefined(), c.count.IsUndefined()) << c.progression;
    // Only a defined count is read as a number.
    if (!c.count.IsUndefined()) {
      EXPECT_EQ(count.Real(), c.count.Real()) << c.progression;
    }
  }
}

TEST_F(QuestProgression, StagesPackIntoTheProgressionAndUnpackAgain) {
  // Stage 0 is the ones digit, stage 1 the tens, and so on: 20000 with {4, 0, 3, 1} gives 20000 +
  // 4 + 0 + 300 + 1000 = 21304. Chapter 2 has three quests, so the fourth stage is left out: {1,
  // 0, 2, 7} packs to 1201 and the 7 is lost.
  const struct {
    double chapterStart;
    std::vector<Value> stages;
    double packed;
    std::vector<double> unpacked;  // all four slots after unpacking over 9s
  } kCases[] = {
      {1000, {1, 0, 2, 7}, 1201, {1, 0, 2, 9}},
      {1000, {1, true, 0, 0}, 1011, {1, 1, 0, 9}},
      {1000, {5, 5, 5, 0}, 1555, {5, 5, 5, 9}},
      {20000, {5, 5, 5, 0}, 20555, {5, 5, 5, 0}},
      {20000, {4, 0, 3, 1}, 21304, {4, 0, 3, 1}},
  };
  for (const auto& c : kCases) {
    Progress(c.chapterStart);
    run->SetGlobal("g_quest_intro", Array({c.stages[0], c.stages[1], c.stages[2], c.stages[3]}));
    Call("save_quest_progression", {});
    EXPECT_EQ(Global("g_quest_progression").Real(), c.packed);
    // No case uses a stage of 9, so a 9 that remains marks a slot the unpacking did not write.
    run->SetGlobal("g_quest_intro", Array({9, 9, 9, 9}));
    Call("parce_quest_progression", {});
    EXPECT_EQ(Numbers(Global("g_quest_intro")), c.unpacked) << c.packed;
    // In the second case slot 1 went in as true and must return as the number 1.
    EXPECT_EQ(At(Global("g_quest_intro"), 1).Kind(), uint32_t(KIND_NUMBER)) << "a true stage comes back a number";
  }
}

TEST_F(QuestProgression, UnpackingOutsideTheQuestChaptersTouchesOnlyTheirSlots) {
  run->SetGlobal("g_quest_intro", Array({9, 9, 9, 9}));
  Progress(57);  // chapter 1: no count, nothing unpacked
  Call("parce_quest_progression", {});
  EXPECT_EQ(Numbers(Global("g_quest_intro")), (std::vector<double>{9, 9, 9, 9}));
  // Chapter 4 has one quest, so 30001 fills the first slot with its last digit, 1, and the other
  // three keep their 9s.
  Progress(30001);  // one quest: the ones digit of the step counter
  Call("parce_quest_progression", {});
  EXPECT_EQ(Numbers(Global("g_quest_intro")), (std::vector<double>{1, 9, 9, 9}));
  // Packing in chapter 1 has no count to pack by and leaves the progression.
  Progress(57);
  Call("save_quest_progression", {});
  EXPECT_EQ(Global("g_quest_progression").Real(), 57);
}

TEST_F(QuestProgression, TheProgressionIsSetOrSteppedByOne) {
  Progress(29999);
  // Without an argument the progression goes up by one, here across the bound into chapter 4.
  Call("change_quest_progression", {});
  EXPECT_EQ(Global("g_quest_progression").Real(), 30000);
  EXPECT_EQ(Chapter(), 4);
  Progress(57);
  // With an argument it is replaced, not added to: 57 becomes 1000.
  Call("change_quest_progression", {1000});
  EXPECT_EQ(Global("g_quest_progression").Real(), 1000);
  EXPECT_EQ(Chapter(), 2);
}

}  // namespace
}  // namespace town_test
