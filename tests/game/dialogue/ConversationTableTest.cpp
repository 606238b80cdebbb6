// The conversation table as dialog_create writes it into a new box: every row's lines and closing
// entry, the waits, the hint-box lines, the start lines and the rows' own effects, and the numbers
// that are no conversation.
#include <cmath>

#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

// The hero carries the shop's tip item: inv_count answers one of it.
RValue* CarriesOne(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  // Answers one whatever item is asked for, so while this stands in, each inv_count call finds its
  // item carried.
  return ksl::Return(result, ksl::Value(1));
}

// Expected speakers of a row, unpacked from its list the same way a reader would.
std::vector<int32_t> Speakers(const ConversationRow& row) {
  // The codes come in line order, so the entry at index i is the speaker of line i and the size is
  // the row's line count.
  std::vector<int32_t> out;
  ForEachCode(row.speakers, [&](int32_t, int32_t code) { out.push_back(code); });
  return out;
}

class ConversationTable : public DialogueRun {};

// A record of n lines has n + 1 entries, the last at index n being the closing entry. Reading the
// record at current_text == length therefore stays inside these arrays.
TEST_F(ConversationTable, EveryRowFillsItsLinesAndClosesItsRecordAtTheLengthEntry) {
  int32_t count = 0;
  const ConversationRow* rows = ConversationRows(&count);
  // The count is pinned, so adding or removing a row fails here until the number is changed with
  // it.
  ASSERT_EQ(count, 92);
  for (int32_t r = 0; r < count; ++r) {
    const ConversationRow& row = rows[r];
    // No box is closed between rows: each Open replaces the one before, which is why the count
    // below stays at one.
    const Value box = Open(row.number);
    ASSERT_TRUE(Exists(box)) << row.number;
    EXPECT_EQ(Count(kObjDialog), 1) << row.number;
    EXPECT_EQ(Field(box, "type").Real(), row.number);
    const int32_t n = Field(box, "length").Int();
    EXPECT_EQ(n, row.length) << row.number;
    EXPECT_EQ(Field(box, "gtxt_ref").Real(), row.firstText) << row.number;
    const std::vector<int32_t> speakers = Speakers(row);
    // This has to stop the test on a mismatch, because the loop below reads speakers[i] for each i
    // below n.
    ASSERT_EQ(int32_t(speakers.size()), n) << row.number;
    const Value chars = Field(box, "char");
    ASSERT_EQ(Length(chars), n + 1) << row.number;
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(At(chars, i).Real(), speakers[i]) << row.number << " line " << i;
    // The closing entry repeats the last speaker, so comparing it with the entry before finds no
    // change of speaker at the end.
    EXPECT_EQ(At(chars, n).Real(), speakers.back()) << row.number;
    EXPECT_FALSE(At(Field(box, "tiny"), n).Truth()) << row.number;
    EXPECT_FALSE(At(Field(box, "buttons"), n).Truth()) << row.number;
    EXPECT_STREQ(At(Field(box, "headlines"), n).Text(), "") << row.number;
    EXPECT_EQ(At(Field(box, "emote"), n).Real(), 0) << row.number;
    EXPECT_EQ(At(Field(box, "emote2"), n).Real(), -1) << row.number;
    // The texts alone have no closing entry: index n is valid in char or tiny but lies past the
    // end here.
    EXPECT_EQ(Length(Field(box, "text")), n) << row.number;
    if (row.emotes != nullptr) {
      // The empty visitor does nothing; only the number of codes ForEachCode answers is wanted.
      EXPECT_EQ(ForEachCode(row.emotes, [](int32_t, int32_t) {}), n) << row.number;  // one per line
    }
  }
}

TEST_F(ConversationTable, TheTellingRowsCarryTheirExpressions) {
  const struct {
    int32_t conversation, line;
    double emote, listener;
  } kCases[] = {
      {0, 0, 3, -1}, {0, 1, -1, -1}, {0, 15, 1, 1}, {0, 23, 0, -1}, {1, 31, 3, -1}, {1, 32, -1, -1},
      {45, 18, 7, -1}, {45, 19, 0, -1}, {62, 6, 4, 0}, {62, 11, 5, 1}, {62, 23, 6, 3}, {62, 30, 6, -1},
  };
  for (const auto& c : kCases) {
    const Value box = Open(c.conversation);
    EXPECT_EQ(At(Field(box, "emote"), c.line).Real(), c.emote) << c.conversation << " line " << c.line;
    EXPECT_EQ(At(Field(box, "emote2"), c.line).Real(), c.listener) << c.conversation << " line " << c.line;
  }
}

TEST_F(ConversationTable, TheOpeningWaitIsFifteenStepsSaveForTheRowsOfTheirOwn) {
  const struct {
    int32_t conversation;
    // A wait of 15 reads 0 after fifteen steps and -1 after the sixteenth, so a row that starts at
    // -1 has no wait to run.
    double wait;
  } kCases[] = {{4, 15}, {78, 15}, {36, -1}, {39, -1}, {42, -1}, {60, 20}, {82, 30}};
  // The wait is read before any frame runs, since the first step would already lower it.
  for (const auto& c : kCases) EXPECT_EQ(Field(Open(c.conversation), "dialog_wait").Real(), c.wait) << c.conversation;
}

TEST_F(ConversationTable, HintBoxLinesCarryTheirHeadlinesAndButtons) {
  const Value tutorial = Open(1);
  for (int32_t line : {8, 10, 12, 23, 27, 31}) EXPECT_TRUE(At(Field(tutorial, "tiny"), line).Truth()) << line;
  EXPECT_FALSE(At(Field(tutorial, "tiny"), 9).Truth());
  for (int32_t line : {8, 10}) EXPECT_TRUE(At(Field(tutorial, "buttons"), line).Truth()) << line;
  for (int32_t line : {12, 23, 27, 31}) EXPECT_FALSE(At(Field(tutorial, "buttons"), line).Truth()) << line;
  EXPECT_TRUE(At(Field(tutorial, "buttons"), 0).Truth());  // a box line of a filled row
  // A filled line can hold the number -1 here while the closing entry holds an empty string, so a
  // reader of headlines meets both kinds of value.
  EXPECT_EQ(At(Field(tutorial, "headlines"), 0).Real(), -1);
  EXPECT_EQ(At(Field(tutorial, "headlines"), 8), Call("gtxt", {3500}));
  EXPECT_EQ(At(Field(tutorial, "headlines"), 31), Call("gtxt", {3505}));

  const Value pause = Open(94);
  EXPECT_TRUE(At(Field(pause, "tiny"), 0).Truth());
  EXPECT_TRUE(At(Field(pause, "buttons"), 0).Truth());
  EXPECT_EQ(At(Field(pause, "headlines"), 0), Call("gtxt", {3518}));

  const struct {
    double heroClass;
    int32_t headline;
  } kClasses[] = {{0, 700}, {1, 703}, {2, 701}, {3, 702}};
  // The headline is not 700 plus the class: class 1 takes 703, class 2 takes 701 and class 3 takes
  // 702. The class is set before Open because the row is written as the box is made.
  for (const auto& c : kClasses) {
    run->SetGlobal("g_character_class", c.heroClass);
    EXPECT_EQ(At(Field(Open(80), "headlines"), 0), Call("gtxt", {c.headline})) << c.heroClass;
  }
}

TEST_F(ConversationTable, LineTextsComeFromTheTextTableWithTheTwoChanges) {
  const Value necromancer = Open(45);
  EXPECT_EQ(At(Field(necromancer, "text"), 19), At(Field(necromancer, "text"), 18));
  EXPECT_EQ(At(Field(Open(58), "text"), 0), Call("gtxt", {1295}));
  EXPECT_EQ(At(Field(Open(1), "text"), 12), Call("gtxt", {1025}));
  // Set only now, after the plain line was checked, and before the box is opened again, because
  // the prompt is joined to the text as the row is written.
  run->SetGlobal("g_gamepad_mode_enabled", true);
  const Value padLine = At(Field(Open(1), "text"), 12);
  // The line asks for the first attack: the prompt is the confirm's, which chooses it.
  const Value expected = Call("gtxt", {1025}) + Value("\n") + Call("gtxt", {5904, Call("get_cont_typeset", {4, 0})});
  EXPECT_EQ(padLine, expected);
}

TEST_F(ConversationTable, TheShopTalkStartsPastItsItemLinesWithoutTheItemAndStepsTheStoryInARealRun) {
  const struct {
    bool test, carries;
    double start, progression;
  } kCases[] = {{false, false, 3, 1}, {false, true, -1, 1}, {true, false, -1, 0}};
  for (const auto& c : kCases) {
    // Nothing in the loop takes this override back, so the case without the item has to come
    // first.
    if (c.carries) run->OverrideScript("ksl_Script_inv_count", CarriesOne);
    run->SetGlobal("DIP_dialog_test", c.test);
    // Put back to 0 for each case, so the progression read below comes from this Open alone.
    run->SetGlobal("g_quest_progression", 0);
    const Value box = Open(8);
    EXPECT_EQ(Field(box, "current_text").Real(), c.start) << c.test << c.carries;
    EXPECT_EQ(Global("g_quest_progression").Real(), c.progression) << c.test << c.carries;
    EXPECT_TRUE(At(Field(box, "tiny"), 2).Truth());
    EXPECT_EQ(At(Field(box, "headlines"), 5), Call("gtxt", {3515}));
  }
}

TEST_F(ConversationTable, InAChallengeRunTheBossTalksStartPastTheirLastLineWithoutButtons) {
  const struct {
    int32_t conversation;
    double start;
    const char* music;
  } kCases[] = {{10, 5, "bgm_stop()"}, {35, 13, "bgm_stop()"}, {38, 15, "bgm_stop()"},
                {41, 8, "bgm_stop()"}, {45, 19, "bgm_stop()"}, {60, 4, nullptr}};
  run->SetGlobal("g_challenge_mode", true);
  for (const auto& c : kCases) {
    // The mark comes before Open, so the log read below holds this conversation's calls and not
    // those of the case before.
    Mark();
    const Value box = Open(c.conversation);
    EXPECT_EQ(Field(box, "current_text").Real(), c.start) << c.conversation;
    EXPECT_EQ(ButtonsOfType(kBtnAdvance) + ButtonsOfType(kBtnSkip), 0) << c.conversation;  // the row removed them
    std::vector<std::string> expected;
    if (c.music != nullptr) expected.push_back(c.music);
    // Only bgm_stop is looked for; conversation 60 has no music entry and so expects an empty
    // list.
    EXPECT_EQ(Logged({"bgm_stop"}), expected) << c.conversation;
  }
  run->SetGlobal("g_challenge_mode", false);
  Mark();
  EXPECT_EQ(Field(Open(10), "current_text").Real(), -1);
  EXPECT_EQ(ButtonsOfType(kBtnAdvance), 1);
  // With both names looked for, the single entry also shows that the ordinary start stops nothing.
  EXPECT_EQ(Logged({"bgm_play", "bgm_stop"}), std::vector<std::string>{"bgm_play(109,1)"});
}

TEST_F(ConversationTable, RowEffectsRunAsTheConversationStarts) {
  const struct {
    int32_t conversation;
    std::vector<std::string> calls;
  } kCases[] = {
      {0, {"bgm_play(128,1)"}},
      {7, {"bgm_play(172)"}},
      {14, {"bgm_play(10)"}},
      {31, {"bgm_stop()"}},
      {35, {"bgm_stop()"}},
      {78, {}},
  };
  for (const auto& c : kCases) {
    Mark();
    // Opening also closes the box of the case before, but outside the town that adds no music
    // call, so the lists hold the row's own calls only.
    Open(c.conversation);
    EXPECT_EQ(Logged({"bgm_play", "bgm_stop"}), c.calls) << c.conversation;
  }
  // Cleared first, so the pause found below can only come from opening conversation 67.
  run->SetGlobal("g_paused", false);
  Open(67);
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_TRUE(Global("g_lava_tip").Truth());
  Open(5);
  EXPECT_EQ(Global("g_current_quest").Real(), 1);
  EXPECT_EQ(Field(Open(28), "imgcharL_spr").Real(), 268);
  EXPECT_EQ(Field(Open(27), "imgcharR_spr").Real(), 302);
  const Value bait = Global("g_bait_tutorial");
  Open(93);
  // Compared with the value read just before, so the test does not depend on where the counter
  // starts.
  EXPECT_EQ(Global("g_bait_tutorial").Real(), bait.Real() + 1);
}

// A number that is no conversation leaves no box, says nothing and answers the id of the box
// it made and destroyed again.
TEST_F(ConversationTable, ANumberThatIsNoConversationLeavesNoBoxAndAnswersTheGoneBox) {
  // 85 is a gap among the numbers, 5.5 must not be rounded to conversation 5, and -1 and 95 lie
  // outside the range.
  for (double n : {85.0, 5.5, -1.0, 95.0}) {
    // A valid box stands first, so the count of zero below shows that a failed opening takes the
    // older box away too.
    Open(4);
    ASSERT_EQ(Count(kObjDialog), 1);
    const size_t messages = run->DebugMessages().size();
    const Value box = Open(n);
    // The answer is a real id although its instance is gone, so a caller must ask instance_exists;
    // comparing with kNoone does not reveal the failure.
    EXPECT_NE(box.Real(), kNoone) << n;
    EXPECT_FALSE(game_test::CallBuiltin("instance_exists", {box}).Truth()) << n;
    EXPECT_EQ(Count(kObjDialog), 0) << n;
    EXPECT_EQ(run->DebugMessages().size(), messages) << n;
  }
}

}  // namespace
