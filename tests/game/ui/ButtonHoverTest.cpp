// The selectable parent's hover: entry, every hovered step, exit, press, and what blocks it. The
// colour-scheme option (type 170) shows when its hover event runs: each run with no sample out
// sets out six colour-blind dice, which the test clears between steps.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/ui/ButtonTestSupport.h"

namespace game_test {
namespace {

// Adds a counter for the sample dice, which serves as the visible trace of the hover and exit
// events. Clearing the dice makes the next hovered step set them out again, while keeping them
// lets a test see whether an exit took them away.
class ButtonHover : public ButtonRun {
 protected:
  // The colour-blind sample dice now, removed when `clear`.
  size_t SampleDice(bool clear) {
    size_t n = 0;
    for (CInstance* d : run->Instances(kObjDie)) {
      // Other dice may be in the room, so only those flagged as colour-blind samples are counted
      // or destroyed.
      if (!Truth(d, "colorblind")) continue;
      ++n;
      if (clear) Destroy(d);
    }
    return n;
  }
};

TEST_F(ButtonHover, EntryRaisesTheHoverEventOnEveryHoveredStepWithOneSoundAndARampFromFull) {
  run->SetGlobal("g_die_xstep", 17);
  CInstance* b = Button(170);
  PointAt(0, 0);
  // One frame with the pointer away from the button fixes the starting state, so the entry falls
  // on the first step of the loop below.
  run->Frames(1);
  EXPECT_FALSE(Truth(b, "mouseover"));
  EXPECT_EQ(Real(b, "mouseover_time"), 6) << "a new button starts with its ramp full";
  Mark();
  PointAt(105, 105);
  std::vector<double> ramp;
  for (int step = 0; step < 8; ++step) {
    run->Frames(1);
    EXPECT_TRUE(Truth(b, "mouseover"));
    EXPECT_EQ(SampleDice(true), 6u) << "the hover event runs on hovered step " << step;
    ramp.push_back(Real(b, "mouseover_time"));
  }
  EXPECT_EQ(SoundsPlayed(69), 1u) << "the hover sound plays on entry only";
  // Entry drops the ramp from 6 to 0. It then gains one a step and holds at 6, so eight steps end
  // in two sixes.
  EXPECT_EQ(ramp, (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 6}));
  ASSERT_TRUE(run->ScriptErrors().empty());
}

TEST_F(ButtonHover, APressOnTheStepOfEntryClicks) {
  CInstance* b = Button(-1);
  run->Frames(1);
  Mark();
  // No frame runs between moving the pointer and pressing, so the entry and the click fall on the
  // same step.
  PointAt(101, 101);
  PressFrame();
  EXPECT_TRUE(Truth(b, "mouseover"));
  EXPECT_EQ(SoundsPlayed(19), 1u);
  EXPECT_FALSE(Truth(b, "sfx")) << "the click's tail clears the sound request";
  EXPECT_EQ(Real(b, "mouseover_time"), 0) << "the press restarts the ramp";
}

TEST_F(ButtonHover, HidingAHoveredButtonRaisesNoExitButLeavingItDoes) {
  run->SetGlobal("g_die_xstep", 17);
  CInstance* b = Button(170);
  PointAt(105, 105);
  run->Frames(2);
  // The dice are counted but kept, so when they disappear later it can only be the button's doing.
  ASSERT_EQ(SampleDice(false), 6u);
  Set(b, "visible", false);
  run->Frames(1);
  EXPECT_FALSE(Truth(b, "mouseover"));
  EXPECT_EQ(SampleDice(false), 6u) << "no exit event: the sample stays";
  Set(b, "visible", true);
  run->Frames(1);
  // The pointer has not moved, yet showing the button again enters it anew. This is needed before
  // the real exit can be tested.
  ASSERT_TRUE(Truth(b, "mouseover"));
  PointAt(300, 200);
  run->Frames(1);
  EXPECT_FALSE(Truth(b, "mouseover"));
  EXPECT_EQ(SampleDice(false), 0u) << "leaving the option takes its sample away";
}

TEST_F(ButtonHover, NothingIsEnteredWhileSomethingIsDraggedButAHoveredButtonStaysHovered) {
  CInstance* hovered = Button(-1, 100, 100);
  CInstance* other = Button(-1, 200, 100);
  PointAt(105, 105);
  run->Frames(1);
  ASSERT_TRUE(Truth(hovered, "mouseover"));
  CInstance* die = Make(kObjDie, -200, -200);
  Set(die, "dragged", true);
  run->Frames(2);
  // Confirms that the drag was noticed. Otherwise the missing entry below would prove nothing.
  EXPECT_TRUE(run->Global("any_dragged").Truth());
  EXPECT_TRUE(Truth(hovered, "mouseover")) << "a drag over a hovered button keeps it hovered";
  Mark();
  PointAt(205, 105);
  run->Frames(2);
  EXPECT_FALSE(Truth(other, "mouseover"));
  // An entry would have reset the ramp to 0, so a full ramp shows that none took place, not even
  // for a single step.
  EXPECT_EQ(Real(other, "mouseover_time"), 6);
  EXPECT_EQ(SoundsPlayed(69), 0u);
}

TEST_F(ButtonHover, FloorGenerationBlocksEveryHoverEvenWithADialogue) {
  CInstance* b = Button(-1);
  PointAt(105, 105);
  run->Frames(1);
  // The button is hovered before generation starts, so the block has to end a running hover and
  // not merely refuse a new one.
  ASSERT_TRUE(Truth(b, "mouseover"));
  run->SetGlobal("g_generation_time", true);
  CInstance* dialog = Make(kObjDialog);
  Set(dialog, "shown", false);
  Set(dialog, "time", 0);  // a closed box: its own step keeps `shown` as time > 0
  Set(dialog, "preboss_wait", -1);
  Set(dialog, "init", true);  // no first advance: the box holds no conversation
  Mark();
  PressFrame();
  EXPECT_FALSE(Truth(b, "mouseover"));
  EXPECT_EQ(SoundsPlayed(19), 0u) << "no click while blocked";
  run->SetGlobal("g_generation_time", false);
  // One frame after the flag drops the hover is back, without the pointer having moved.
  run->Frames(1);
  EXPECT_TRUE(Truth(b, "mouseover"));
}

// On the map a hovered close button (type 129) keeps the pointer from a button under it, never
// from itself, in whichever order the two step.
TEST_F(ButtonHover, OnTheMapAHoveredCloseButtonKeepsThePointerFromWhatLiesUnderIt) {
  run->EnterRoom(3);  // the map
  // Creation order matters here: one plain button is made before the close button and one after
  // it, at the same spot, to cover both stepping orders.
  CInstance* under = Button(-1, 100, 100);
  CInstance* close = Button(129, 100, 100);
  CInstance* over = Button(-1, 100, 100);
  PointAt(105, 105);
  // The button that steps first cannot yet see the close button's hover on the first frame, so the
  // result is read after the second.
  run->Frames(2);
  EXPECT_TRUE(Truth(close, "mouseover"));
  EXPECT_FALSE(Truth(under, "mouseover")) << "stepping before the close button";
  EXPECT_FALSE(Truth(over, "mouseover")) << "stepping after it";
  // A hidden close button is no longer hovered and so shields nothing, which frees both buttons at
  // once.
  Set(close, "visible", false);
  run->Frames(2);
  EXPECT_TRUE(Truth(under, "mouseover")) << "the close button hidden";
  EXPECT_TRUE(Truth(over, "mouseover"));
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// Stands in for the script that switches heroes: it does no more than store the first argument as
// the character class, and without arguments it changes nothing.
RValue* SelectCharacter(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  if (argc > 0) CallBuiltin("variable_global_set", {"g_character_class", ksl::Value(args[0])});
  return ksl::Return(result, ksl::Value());
}

// Sets up the town with hero 0 chosen and quests not yet begun, and logs the bubble requests so
// that their arguments can be read back.
class ButtonTownPreview : public ButtonRun {
 protected:
  void SetUp() override {
    ButtonRun::SetUp();
    if (run == nullptr) return;
    run->EnterRoom(2);
    run->LogInsteadOf<"show_tooltip">();  // what the preview asks of the bubble
    run->OverrideScript("ksl_Script_select_character", SelectCharacter);
    run->SetGlobal("g_gamepad_mode_enabled", true);
    run->SetGlobal("g_character_class", 0);
    run->SetGlobal("g_quest_intro", CallBuiltin("array_create", {3, 0}));
    // All 13 descriptions are the same text, so the quest number does not affect what is shown.
    // The two colour tags are there to be replaced by the preview.
    ksl::Value table = CallBuiltin("array_create", {13, "[c_yellow]Go[c_blue] east"});
    run->SetGlobal("g_quest_desc", table);
    town = Make(1, -300, -300);
    Set(town, "char_switch_speed", 0.1);
    Set(town, "quest_a", 1);
  }
  // Stays null when the setup returns early.
  CInstance* town = nullptr;
};

TEST_F(ButtonTownPreview, PointingAtAnotherHerosQuestSwitchesToItAndShowsTheQuestOnce) {
  CInstance* entry = Button(144);
  // The entry belongs to hero 2 while hero 0 is current, and this difference is what makes
  // pointing at it switch heroes.
  Set(entry, "character", 2);
  Set(entry, "zone", 1);
  Set(entry, "quest", 4);
  Set(entry, "subimage", 1);
  Mark();
  PointAt(105, 105);
  // Three hovered frames, yet only one bubble request is expected below: the preview must not ask
  // again on each step.
  run->Frames(3);
  EXPECT_EQ(run->Global("g_character_class").Real(), 2);
  EXPECT_EQ(run->Global("g_current_zone").Real(), 1);
  EXPECT_EQ(run->Global("g_current_quest").Real(), 4);
  EXPECT_EQ(run->Global("g_current_quest_slot").Real(), 1);
  // The portrait's slide starts at 0.9 and the town controller's steps run it down from there.
  EXPECT_LE(Real(town, "char_switch_time"), 0.9 + 1e-9);
  // At a speed of 0.1 the slide can have lost at most two steps from 0.9 by now, which gives 0.7.
  // The small margin absorbs rounding.
  EXPECT_GE(Real(town, "char_switch_time"), 0.7 - 1e-9);
  EXPECT_EQ(Real(town, "char_switch_inc"), -1);
  const auto shown = CallsOf("show_tooltip");
  ASSERT_EQ(shown.size(), 1u);
  // Both the yellow and the blue tag come out as black, while the words between them are
  // unchanged.
  EXPECT_EQ(std::string(shown[0].args[0].Text()), "[c_black]Go[c_black] east");
  EXPECT_EQ(shown[0].args[2].Real(), 145) << "a quest not yet begun offers the embark button";
  EXPECT_EQ(shown[0].args[6].Real(), 10);
}

TEST_F(ButtonTownPreview, AClearedQuestShowsItsEndTextAndTheCurrentHerosEntryShowsNothing) {
  // The 5 at index 0 is what makes the second entry count as cleared. Setup had left every value
  // at 0, a quest not begun.
  CallBuiltin("array_set", {run->Global("g_quest_intro"), 0, 5});
  CInstance* own = Button(144, 100, 100);
  Set(own, "character", 0);
  CInstance* cleared = Button(144, 200, 100);
  Set(cleared, "character", 3);
  Set(cleared, "quest", 2);
  Set(cleared, "subimage", 0);
  Mark();
  PointAt(105, 105);
  run->Frames(2);
  // The first entry is for hero 0, who is already current, so hovering it asks for no bubble.
  EXPECT_TRUE(CallsOf("show_tooltip").empty());
  PointAt(205, 105);
  run->Frames(2);
  const auto shown = CallsOf("show_tooltip");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(std::string(shown[0].args[0].Text()), "T7077");
  // Where a quest not yet begun passes 145 for the embark button, a cleared one passes -1.
  EXPECT_EQ(shown[0].args[2].Real(), -1);
}

}  // namespace
}  // namespace game_test
