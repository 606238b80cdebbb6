// The tutorial's pointer box, frame by frame on the default data: the panel a tiny line of a
// conversation is read in, its next button one step after it, its slide in and out, Space as its
// button and its end, which lets the conversation go on.
#include "tests/game/dialogue/DialogueTestSupport.h"
#include "tests/game/harness/BattleInterface.h"

namespace {

using namespace dialogue_test;

// Opens a conversation by number, steps the game to a line read in a pointer box and checks the
// box's fields after counted frames. The timing rests on two of them: `time`, 0.05 after the box's
// first step, and `inc`, 1 while the box comes or stays and -1 once it leaves. The button is a
// separate instance that the box refers to, so the tests also follow its place and its end. An
// added or dropped frame shifts the later checks of the same test.
constexpr int32_t kKeySpace = 32;

class PointerBox : public DialogueRun {
 protected:
  // The one pointer box standing.
  static Value Pointer() {
    // ASSERT_EQ needs a void function, so a wrong count is only reported here and the caller goes
    // on with what instance_find returns.
    EXPECT_EQ(Count(kObjDialogPointer), 1);
    return game_test::CallBuiltin("instance_find", {kObjDialogPointer, 0});
  }
  // The tutorial battle's conversation at its first line read in a pointer box (its headline
  // text 3500, with a next button).
  Value FirstBattleHint() {
    const Value box = Open(1);
    run->Frames(1);  // the box shows its first line
    AdvanceTo(box, 8);
    return box;
  }
  // The key is down for a single step, and no frame runs after the release, so a check right after
  // the call sees the state that step left.
  void PressSpace() {
    run->KeyPress(kKeySpace);
    run->Frames(1);
    run->KeyRelease(kKeySpace);
  }
  Value Text(int32_t id) { return Call("gtxt", {id}); }
};

TEST_F(PointerBox, ALineWithoutAButtonWaitsForTheAskedActionAndSpaceLeavesItAlone) {
  Open(73);
  run->Frames(1);  // the box shows its first line
  const Value pointer = Pointer();
  EXPECT_EQ(Field(pointer, "inc").Real(), 1);
  EXPECT_DOUBLE_EQ(Field(pointer, "time").Real(), 0.05);
  EXPECT_EQ(Field(pointer, "button").Real(), -1);
  EXPECT_EQ(Field(pointer, "button_y").Real(), 62);
  EXPECT_FALSE(Field(pointer, "character_hint").Truth());
  run->Frames(1);
  EXPECT_EQ(Field(pointer, "button").Real(), -1) << "the line has no next button";
  PressSpace();
  run->Frames(30);
  EXPECT_TRUE(Exists(pointer));
  EXPECT_EQ(Field(pointer, "inc").Real(), 1) << "Space is no button of a panel without one";
  EXPECT_GT(Field(pointer, "time").Real(), 1) << "its clock runs on while it stays";
}

TEST_F(PointerBox, InTheTownTheButtonSitsFortySixBelowThePanel) {
  run->EnterRoom(kRoomTown);
  Open(73);
  run->Frames(1);
  EXPECT_EQ(Field(Pointer(), "button_y").Real(), 46);
}

TEST_F(PointerBox, TheButtonComesOneStepLaterSevenHigherUnderTheFirstBattleHeadline) {
  const Value box = FirstBattleHint();
  const Value pointer = Pointer();
  EXPECT_EQ(std::string(Field(pointer, "headline").Text()), Text(3500).Text());
  EXPECT_EQ(Field(pointer, "button").Real(), -1) << "not in the creating step";
  // Counted after the creating step, so the one button more below can only come from the next
  // step.
  const int32_t before = ButtonsOfType(161);
  run->Frames(1);
  const Value button = Field(pointer, "button");
  ASSERT_TRUE(Exists(button));
  EXPECT_EQ(ButtonsOfType(161), before + 1);
  // Seven less than the 62 of a line without this headline; `ystart` below is the panel's y plus
  // the same 55.
  EXPECT_EQ(Field(pointer, "button_y").Real(), 55);
  EXPECT_EQ(Field(button, "xstart").Real(), Field(pointer, "x").Real() + 15);
  EXPECT_EQ(Field(button, "ystart").Real(), Field(pointer, "y").Real() + 55);
  // A lower depth is drawn nearer, so the expected value depends on whether a highlight is
  // standing at this moment.
  const double front = Count(kObjTutorialHighlight) > 0 ? -106 : -100;
  EXPECT_EQ(Field(button, "depth").Real(), front);
  (void)box;
}

TEST_F(PointerBox, ItSlidesUpFromBelowTheScreenInNineteenStepsCarryingItsButton) {
  FirstBattleHint();
  const Value pointer = Pointer();
  run->Frames(1);
  const Value button = Field(pointer, "button");
  const double ystart = Field(button, "ystart").Real();
  run->Frames(1);
  EXPECT_GT(Field(button, "y").Real(), ystart + 50) << "still low, rising with the panel";
  run->Frames(16);
  // Eighteen steps after the creating one: 0.05 + 18 x 0.05 = 0.95, still short of 1. The
  // nineteenth brings it to 1, within the rounding of repeated addition.
  EXPECT_LT(Field(pointer, "time").Real(), 1 - 1e-5);
  run->Frames(1);
  EXPECT_NEAR(Field(pointer, "time").Real(), 1, 1e-5);
  // The clock runs on past 1, so this step also shows that the button rests at its start position
  // and does not overshoot it.
  run->Frames(1);
  EXPECT_NEAR(Field(button, "x").Real(), Field(button, "xstart").Real(), 1e-9);
  EXPECT_NEAR(Field(button, "y").Real(), ystart, 1e-9);

  game_test::HideTheBattleInterfaceWithTheControllerStill(*run);
  // A y written by hand survives only if nothing places the button again; a drawn panel would move
  // it back to its own offset.
  SetField(button, "y", 300);
  run->Frames(2);
  EXPECT_EQ(Field(button, "y").Real(), 300) << "an undrawn panel moves no button";
}

TEST_F(PointerBox, SpaceMovesTheLineOnOnceAndThePanelLeavesWithItsButton) {
  const Value box = FirstBattleHint();
  const Value pointer = Pointer();
  run->Frames(3);
  const Value button = Field(pointer, "button");
  Mark();
  PressSpace();
  EXPECT_EQ(Field(box, "current_text").Real(), 9);
  EXPECT_EQ(Field(pointer, "inc").Real(), -1);
  EXPECT_EQ(Logged({"sound_play"}).size(), 1u);
  PressSpace();  // while it slides out: the line has moved on already
  EXPECT_EQ(Field(box, "current_text").Real(), 9) << "no line passed over unseen";
  int32_t steps = 0;
  // The limit of 40 keeps a panel that never leaves from hanging the test; the check on `steps`
  // then fails instead.
  while (Exists(pointer) && steps < 40) {
    run->Frames(1);
    ++steps;
  }
  EXPECT_LT(steps, 25);
  EXPECT_FALSE(Exists(pointer));
  EXPECT_FALSE(Exists(button)) << "no stray next button outlives its panel";
}

TEST_F(PointerBox, TheClosingByTheConversationSlidesItOutAndFreesTheConversation) {
  const Value box = FirstBattleHint();
  const Value pointer = Pointer();
  run->Frames(25);
  // No frame runs before the check, so 0.95 is set by the call itself. At 0.05 a step, 18 frames
  // leave 0.05 and the nineteenth ends the panel.
  Call("dialog_proceed", {});
  EXPECT_DOUBLE_EQ(Field(pointer, "time").Real(), 0.95);
  run->Frames(18);
  EXPECT_TRUE(Exists(pointer));
  SetField(box, "deleting", true);
  run->Frames(1);
  EXPECT_FALSE(Exists(pointer));
  EXPECT_FALSE(Field(box, "deleting").Truth());
}

TEST_F(PointerBox, TheHintsTwoPageButtonShowsTheSecondPageThenMovesOn) {
  run->SetGlobal("g_ACC_tutorial", 2);
  const Value box = Open(94);
  run->Frames(1);
  const Value pointer = Pointer();
  run->Frames(1);
  const Value button = Field(pointer, "button");
  ASSERT_TRUE(Exists(button));
  EXPECT_EQ(Field(button, "type").Real(), 2010);
  EXPECT_EQ(Field(button, "xstart").Real(), Field(pointer, "x").Real() + 72);
  EXPECT_EQ(Field(button, "ystart").Real(), Field(pointer, "y").Real() + 78);
  run->Frames(3);
  PressSpace();
  EXPECT_EQ(std::string(Field(pointer, "text").Text()), Text(2509).Text());
  // The second page puts the button 8 lower, 86 against 78, and the same button instance serves
  // both pages.
  EXPECT_EQ(Field(button, "ystart").Real(), Field(pointer, "y").Real() + 86);
  EXPECT_EQ(Field(pointer, "inc").Real(), 1) << "the first press only turns the page";
  PressSpace();
  EXPECT_EQ(Field(pointer, "inc").Real(), -1);
  EXPECT_FALSE(Exists(button));
  (void)box;
}

TEST_F(PointerBox, OutsideTheTutorialItsHintKeepsTheSingleStepButton) {
  run->SetGlobal("g_ACC_tutorial", 0);
  Open(94);
  run->Frames(1);
  const Value pointer = Pointer();
  run->Frames(1);
  EXPECT_EQ(Field(Field(pointer, "button"), "type").Real(), 161);
}

}  // namespace
