// The shutters, the fade and the flash as the running controller steps them, counted step by
// step on the default data.
#include "tests/game/controller/ControllerTestSupport.h"

// Starts a transition by setting the shutter variables or calling the fade or flash script, then
// advances the running game a fixed number of frames and checks what has happened by then. Many
// tests check the step before an event as well as the event's own step, so a change of speed by
// one step shows up. Scripts that need more of a game than these runs set up are replaced by
// recorders, whose entries are read back through the call log. Each test lets a transition run out
// before it starts the next, since they share the controller's variables.
KV_DECLARE_SCRIPT(screen_fade);
KV_DECLARE_SCRIPT(screen_flash);

namespace game_test {
namespace {

constexpr int32_t kObjMapInteractable = 54;

// Shared between the tests and ClickWhenAsked. It stays true until a test clears it, so one press
// can span several frames.
bool g_clickNow = false;
// Stands in for mouse_btn_pressed and ignores its arguments, so each query gets the same answer
// whichever button it asks about. The old result is released first because the assignment
// overwrites it.
RValue* ClickWhenAsked(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  RValue_FreeIfRef(result);
  *result = *ksl::Value(g_clickNow).Raw();
  return result;
}

// The hero's selection and bag as a new game would have them are not set up in these runs: the
// conversation test records the two calls instead of running them.
RValue* RecordSelect(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("select_character", argc, args);
  return result;
}
RValue* RecordPush(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("inv_push", argc, args);
  return result;
}

// Takes the place of buff_stamina during the fade test: the call is logged, nothing is run and the
// result is left as it came in.
RValue* RecordRest(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("buff_stamina", argc, args);
  return result;
}

class Transitions : public ControllerRun {
 protected:
  void StartShutters(double room) {
    Set("shutters_inc", 1);
    // Starts one increment above 0 because shutters at exactly 0 stand still, as a test below
    // shows.
    Set("shutters_time", Get("shutters_speed"));
    Set("shutters_room", room);
  }
  void StartFade() { CallScript(ksl_Script_screen_fade, {}); }
  // Steps until the fade turns at its darkest point; the step it turned in.
  int32_t StepsToDarkest(int32_t limit = 400) {
    // The turn is recognised by fade_inc going negative. Steps count from 1, so 44 means the 44th
    // frame after the call, and the -1 returned at the limit cannot match an expected count.
    for (int32_t step = 1; step <= limit; ++step) {
      run->Frames(1);
      if (Get("fade_inc").Real() < 0) return step;
    }
    return -1;
  }
};

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

TEST_F(Transitions, ShuttersCloseInTheTwentySecondStepChangeRoomThenAndOpenInTwentyThreeMore) {
  run->SetGlobal("g_bg_object", CallBuiltin("ds_list_create", {}));  // the scene props a game's start lists
  for (const int32_t target : {2, 4}) {
    run->EnterRoom(1);
    Mark();
    StartShutters(target);
    // Step 21 must still be in the old room and step 22 in the new one. Opening then takes 23
    // steps, so the whole transition lasts 45.
    run->Frames(21);
    EXPECT_EQ(run->Room(), 1) << target;
    run->Frames(1);
    EXPECT_EQ(run->Room(), target);
    EXPECT_EQ(Get("shutters_inc").Real(), -1);
    run->Frames(22);
    // The end is tested against a small tolerance, as repeated subtraction of a fraction need not
    // land on exactly 0.
    EXPECT_GT(Get("shutters_time").Real(), 0.00001) << target;
    run->Frames(1);
    EXPECT_LE(Get("shutters_time").Real(), 0.00001) << target;
    EXPECT_EQ(Get("shutters_room").Real(), target);  // kept after the transition
    if (target == 4) {
      EXPECT_EQ(SoundsPlayed(205) + SoundsPlayed(150), 0u);  // no sounds into the battle
      std::vector<std::string> groups;
      for (const LoggedCall& c : CallsOf("texture_load")) groups.push_back(c.args[0].Text());
      // Guards the fixed indexes below, which would read past the end of a shorter list.
      ASSERT_GE(groups.size(), 6u);
      EXPECT_EQ(groups[0], "Default");
      EXPECT_EQ(groups[2], "ui_assets");
      EXPECT_EQ(groups[3], "battle_fx");
    } else {
      EXPECT_GE(SoundsPlayed(205), 1u);
      EXPECT_EQ(SoundsPlayed(150), 1u);
    }
  }
}

TEST_F(Transitions, ShuttersAtExactlyZeroOrOneDoNothing) {
  run->EnterRoom(1);
  for (const double time : {0.0, 1.0}) {
    Set("shutters_time", time);
    Set("shutters_room", 2);
    // Longer than the 22 steps a closing takes, so shutters that did move would have reached room
    // 2 by now.
    run->Frames(30);
    EXPECT_EQ(run->Room(), 1) << time;
    EXPECT_EQ(Get("shutters_time").Real(), time);
  }
}

TEST_F(Transitions, ShuttersWithAConversationIntroduceOnlyTheHeroesTheyName) {
  run->EnterRoom(1);
  run->OverrideScript("ksl_Script_select_character", RecordSelect);
  run->OverrideScript("ksl_Script_inv_push", RecordPush);
  struct Case {
    double dialog;
    bool hero;
    double heroClass;
  };
  // Dialogs 19, 15 and 23 bring in classes 1, 2 and 3, and the other two bring in nobody. For
  // dialog 19 the log must hold select_character(1) and an inv_push starting with 3 and 72.
  for (const Case c : {Case{19, true, 1}, Case{15, true, 2}, Case{23, true, 3}, Case{7, false, 0}, Case{44, false, 0}}) {
    Mark();
    Set("shutters_dialog", c.dialog);
    // With -1 as the room the shutters close and open without leaving room 1, which is checked
    // after the opening.
    StartShutters(-1);
    run->Frames(22);
    EXPECT_EQ(FirstArguments("dialog_create"), std::vector<double>{c.dialog});
    const auto selected = FirstArguments("select_character");
    if (c.hero) {
      EXPECT_EQ(selected, std::vector<double>{c.heroClass}) << c.dialog;
      ASSERT_EQ(CallsOf("inv_push").size(), 1u) << c.dialog;
      EXPECT_EQ(CallsOf("inv_push")[0].args[0].Real(), c.heroClass + 2);
      EXPECT_EQ(CallsOf("inv_push")[0].args[1].Real(), 72);
    } else {
      EXPECT_TRUE(selected.empty()) << c.dialog;
      EXPECT_TRUE(CallsOf("inv_push").empty()) << c.dialog;
    }
    // Covers the 23 opening steps, so the next case starts with the shutters at rest.
    run->Frames(30);
    EXPECT_EQ(run->Room(), 1);
  }
}

TEST_F(Transitions, AFadeDarkensIn44StepsOr110OverMusicAndAClickHurriesIt) {
  run->EnterRoom(1);
  StartFade();
  EXPECT_EQ(StepsToDarkest(), 44);
  // Lets the fade lighten completely before another is started; the slower one over music gets 150
  // steps.
  run->Frames(60);
  run->OverrideScript("ksl_Script_buff_stamina", RecordRest);
  run->SetGlobal("g_town_window", 0);
  run->SetGlobal("g_music_volume", 1);
  StartFade();
  EXPECT_EQ(StepsToDarkest(), 110);
  run->Frames(150);

  // A click in step 11 makes the rest run at 0.02 and plays sound 75 once.
  run->OverrideScript("ksl_Script_mouse_btn_pressed", ClickWhenAsked);
  Mark();
  StartFade();
  run->Frames(10);
  g_clickNow = true;
  // The click is reported in three successive frames, yet sound 75 may play just once.
  run->Frames(3);
  g_clickNow = false;
  const int32_t rest = StepsToDarkest();
  EXPECT_EQ(SoundsPlayed(75), 1u);
  EXPECT_GT(rest, 0);
  // The 13 steps already run count too: the total must stay below 60, against 110 without a click.
  EXPECT_LT(13 + rest, 60);
  // With a town window open the click does nothing.
  run->Frames(150);
  run->SetGlobal("g_town_window", 3);
  Mark();
  StartFade();
  g_clickNow = true;
  run->Frames(3);
  g_clickNow = false;
  EXPECT_EQ(SoundsPlayed(75), 0u);
  EXPECT_EQ(Get("fade_skip").Real(), 0);
}

TEST_F(Transitions, AFadeInTheRunEndSummaryReturnsToTheTown) {
  // Logged instead of run, so the test can count the call without the return itself taking place.
  run->LogInsteadOf<"return_to_town">();
  StartAGame();
  run->EnterRoom(6);
  Mark();
  StartFade();
  EXPECT_EQ(StepsToDarkest(), 44);
  EXPECT_EQ(CallsOf("return_to_town").size(), 1u);
}

TEST_F(Transitions, AFadeOutOfTheBattleGoesToTheSummaryOrBackToTheMap) {
  struct Case {
    bool smoke;
    double fleet;
    int32_t room;
  };
  StartAGame();
  // Neither a smoke bomb nor a defeated fleet leads to room 6; either of them alone leads to room
  // 3.
  for (const Case c : {Case{false, 0, 6}, Case{true, 0, 3}, Case{false, 2, 3}}) {
    run->EnterRoom(4);
    run->SetGlobal("g_tutorial_progression", 0);
    run->SetGlobal("smoke_bomb_used", c.smoke);
    run->SetGlobal("fleet_defeated", c.fleet);
    StartFade();
    StepsToDarkest();
    // The room is checked one frame after the turn.
    run->Frames(1);
    EXPECT_EQ(run->Room(), c.room) << c.smoke << c.fleet;
    run->Frames(60);
  }
}

TEST_F(Transitions, AtProgression1000TheDarkestPointUnlocksCharacterTwoAndHolds180Steps) {
  run->EnterRoom(1);
  run->OverrideScript("ksl_Script_select_character", RecordSelect);
  run->SetGlobal("g_quest_progression", 1000);
  Mark();
  StartFade();
  EXPECT_EQ(StepsToDarkest(), 44);
  EXPECT_EQ(FirstArguments("toggle_building"), std::vector<double>{5});
  EXPECT_EQ(FirstArguments("select_character"), std::vector<double>{2});
  EXPECT_EQ(Get("fade_delay").Real(), 180);
  // Kept to show that the delay freezes the fade: the time must be identical 179 steps later, and
  // the popup comes in step 180.
  const double held = Get("fade_time").Real();
  run->Frames(179);
  EXPECT_EQ(Get("fade_time").Real(), held);
  EXPECT_TRUE(CallsOf("show_unlocked_popup").empty());
  run->Frames(1);
  EXPECT_EQ(CallsOf("show_unlocked_popup").size(), 1u);  // alarm 9
}

TEST_F(Transitions, AtProgression20000TheTownMusicRestartsOncePerFade) {
  run->EnterRoom(1);
  run->SetGlobal("g_quest_progression", 20000);
  run->OverrideScript("ksl_Script_select_character", RecordSelect);
  Mark();
  StartFade();
  // Darkening, the 180 held steps and the lightening together, so a restart repeated during the
  // hold would be counted.
  run->Frames(44 + 180 + 60);
  EXPECT_LE(Get("fade_time").Real(), 0.00001);
  EXPECT_EQ(CallsOf("bgm_stop").size(), 1u);
}

TEST_F(Transitions, AFlashEndsInStep33AndCuresCursedStructuresInSteps26To32) {
  run->EnterRoom(1);
  CInstance* cursed = Make(kObjMapInteractable);
  CInstance* plain = Make(kObjMapInteractable);
  ASSERT_NE(cursed, nullptr);
  Set(cursed, "type", 17);
  Set(plain, "type", 3);
  CallScript(ksl_Script_screen_flash, {});
  std::vector<int32_t> curing;
  for (int32_t step = 1; step <= 40; ++step) {
    // Cleared before each step so that a true value afterwards comes from that step and not from
    // an earlier one.
    Set(cursed, "cured", false);
    run->Frames(1);
    if (run->Variable(cursed, "cured").Truth()) curing.push_back(step);
    if (step == 32) {
      EXPECT_GT(Get("flash_time").Real(), 0);
    }
    if (step == 33) {
      EXPECT_EQ(Get("flash_time").Real(), 0);
    }
  }
  EXPECT_EQ(curing, (std::vector<int32_t>{26, 27, 28, 29, 30, 31, 32}));
  // The test never assigns this variable on the plain structure, so undefined means that the flash
  // did not write to it either.
  EXPECT_TRUE(run->Variable(plain, "cured").IsUndefined());
}

}  // namespace
}  // namespace game_test
