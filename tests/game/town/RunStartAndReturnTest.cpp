// A run's start (its counters and flags afresh, the map room and its first floor asked for, the
// items set out with marked) and the return to town: the stamina kept or reset, the run data
// reset unless the elevator was taken, the story stepped on, and the checkpoint that holds it.
#include "tests/game/town/TownTestSupport.h"

namespace town_test {
namespace {

inline double g_progression_saved = -1;  // the progression when the checkpoint was asked for
RValue* RecordSave(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // Logged under the script's own name so that its place after town_start can be checked.
  CallLog_Record("save_game", argc, args);
  // The value is taken at the moment of the save. Reading the global once return_to_town has
  // finished could not show whether the story moved on before the checkpoint or after it.
  g_progression_saved = game_test::CallBuiltin("variable_global_get", {"g_quest_progression"}).Real();
  return ksl::Return(result, Value());
}

class RunStartAndReturn : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    if (!run || HasFatalFailure()) return;
    // Logged only, so what the tests find changed comes from return_to_town and not from the
    // town's own start.
    run->LogInsteadOf<"town_start">();
    run->OverrideScript("ksl_Script_save_game", RecordSave);
    g_progression_saved = -1;
    control = First(kObjControl);
    ASSERT_NE(control, nullptr);
    town = MakeTown();
  }
  double Stamina() const { return At(At(Global("g_stat_value"), 4), 0).Real(); }
  void SetStamina(double stamina) {
    game_test::CallBuiltin("array_set", {At(Global("g_stat_value"), 4), 0, stamina});
  }
  // The base value is asked of the game's own script, so the expectations follow its class data
  // and need no copy of it.
  double BaseStamina(int32_t hero) const { return Call("get_char_stats", {hero, 4}).Real(); }

  CInstance* control = nullptr;
  Value town;
};

TEST_F(RunStartAndReturn, ARunStartsAfreshTowardsTheMapsFirstFloor) {
  run->EnterRoom(2);
  // All four counters start at 9 so that a reset shows. The run time restarts at 1 and the others
  // at 0, which is why it is checked apart from them.
  for (const char* counter : {"g_run_time", "g_total_food", "g_total_enemies", "g_gold_collected"}) {
    run->SetGlobal(counter, 9);
  }
  for (const char* flag : {"in_town", "quest_completed", "boss_slain"}) run->SetGlobal(flag, true);
  // Container 2 is the hero's bag and container 1 the trade side; only the first item may be
  // marked as one the run started with.
  Call("inv_push", {2, 10});  // the hero's bag holds one item; the trade container one more
  Call("inv_push", {1, 20});
  const Value map = Make(kObjMap);
  SetField(map, "textures_loaded", true);
  Mark();
  Call("run_start", {});
  EXPECT_EQ(Logged({"bgm_stop"}), (std::vector<std::string>{"bgm_stop()"}));
  EXPECT_EQ(Global("g_run_time").Real(), 1);
  for (const char* counter : {"g_total_food", "g_total_enemies", "g_gold_collected"}) {
    EXPECT_EQ(Global(counter).Real(), 0) << counter;
  }
  for (const char* flag : {"in_town", "quest_completed", "boss_slain"}) EXPECT_FALSE(Global(flag).Truth()) << flag;
  // The controller's alarm 3 is due on the next step.
  EXPECT_EQ(run->Alarm(control, 3), 1);
  EXPECT_FALSE(Field(map, "textures_loaded").Truth());
  EXPECT_EQ(run->Room(), 2) << "the room changes at the end of the frame";
  int32_t marked = 0;
  for (CInstance* slot : run->Instances(kObjInvBtn)) {
    const bool starting = run->Variable(slot, "starting").Truth();
    // The bag's first slot holds the one item pushed above. Empty slots and the trade item must
    // stay unmarked.
    const bool held = run->Variable(slot, "alignment").Real() == 2 && run->Variable(slot, "type").Real() == 0;
    EXPECT_EQ(starting, held) << run->Variable(slot, "alignment").Real() << " " << run->Variable(slot, "type").Real();
    marked += starting ? 1 : 0;
  }
  // The count guards the loop, which would also pass if there were no slots to look at.
  EXPECT_EQ(marked, 1);
}

TEST_F(RunStartAndReturn, TheReturnKeepsOrResetsWhatEachWayHomeSays) {
  // The defaults describe a plain lost run by hero 0 at quest 2, so each case below names only
  // what differs from it.
  struct Case {
    const char* what;
    bool elevator = false, boss = false, challenge = false, completed = false, fleet = false;
    double quest = 2, progression = 100, stamina = 1, fade = 0;
    int32_t hero = 0;
    // expected; stamina -1: the class's base value
    double staminaAfter = -1;
    // -1 means the alarm stays off. Finishing quest 1 or 10 sets it to 30, or to 90 when a fade is
    // under way; finishing quest 11 sets nothing.
    int32_t storyAlarm = -1;
    // The story moves in two cases. Beating fleet at 20555 selects quest 10 and hero 0 but keeps
    // the progression; 30008 goes to 30009 with quest 12. Either condition of the first alone,
    // 20555 or the victory, changes nothing.
    double questAfter = 2, progressionAfter = 100;
    int32_t heroAfter = 0;
  };
  const Case kCases[] = {
      {.what = "the elevator, stamina 1", .elevator = true, .staminaAfter = 3},
      {.what = "the elevator, stamina 5", .elevator = true, .stamina = 5, .staminaAfter = 5},
      {.what = "a lost run"},
      {.what = "a lost run, the boss beaten", .boss = true},
      {.what = "a challenge run", .challenge = true, .staminaAfter = 1},
      {.what = "quest 11 finished", .completed = true, .quest = 11, .questAfter = 11},
      {.what = "quest 10 finished", .completed = true, .quest = 10, .storyAlarm = 30, .questAfter = 10},
      {.what = "quest 10 finished in a fade", .completed = true, .quest = 10, .fade = 0.5, .storyAlarm = 90,
       .questAfter = 10},
      {.what = "quest 1 finished", .completed = true, .quest = 1, .storyAlarm = 30, .questAfter = 1},
      {.what = "fleet beaten at 20555", .fleet = true, .progression = 20555, .hero = 2, .storyAlarm = 30,
       .questAfter = 10, .progressionAfter = 20555, .heroAfter = 0},
      {.what = "20555 without fleet beaten", .progression = 20555, .hero = 2, .progressionAfter = 20555,
       .heroAfter = 2},
      {.what = "fleet beaten elsewhere", .fleet = true, .progressionAfter = 100},
      {.what = "the last quest", .progression = 30008, .questAfter = 12, .progressionAfter = 30009},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The previous case ended in the town, so each one has to go back to the map room first.
    run->EnterRoom(3);
    run->SetGlobal("g_character_class", c.hero);
    run->SetGlobal("elevator_used", c.elevator ? 1 : 0);
    run->SetGlobal("boss_slain", c.boss);
    run->SetGlobal("g_challenge_mode", c.challenge);
    run->SetGlobal("quest_completed", c.completed);
    run->SetGlobal("fleet_defeated", c.fleet);
    run->SetGlobal("g_current_quest", c.quest);
    run->SetGlobal("g_quest_progression", c.progression);
    // The 9s and the true flags are marks: one that survives was not written by the return.
    run->SetGlobal("g_starting_stamina", Array({9, 9, 9, 9}));
    run->SetGlobal("g_amsidian_used", Array({true, true, true, true}));
    run->SetGlobal("g_dungeon_floor", 5);
    run->SetGlobal("g_key_count", 2);
    SetStamina(c.stamina);
    SetField(double(control->id), "fade_time", c.fade);
    // An alarm set by the previous case would otherwise still be there in one that expects none.
    control->SetAlarm(5, -1);
    Mark();
    Call("return_to_town", {});

    const int32_t hero = c.hero;
    // A switch of hero brings in the new hero's base value, so the base is looked up for the hero
    // after the return.
    const double expected = c.staminaAfter < 0 ? BaseStamina(c.heroAfter) : c.staminaAfter;
    if (c.heroAfter == c.hero) {  // (a switch of hero swaps the stamina as selecting one does)
      EXPECT_EQ(Stamina(), expected);
      // What is stored is the stamina on arrival, before any raise or reset: the elevator case
      // with 1 stores 1 although the hero then has 3. When the boss was beaten nothing is stored
      // and the 9 stays.
      EXPECT_EQ(At(Global("g_starting_stamina"), hero).Real(), c.boss ? 9 : c.stamina) << "the stamina kept";
    }
    // The flag is cleared unless the boss was beaten.
    EXPECT_EQ(At(Global("g_amsidian_used"), hero).Truth(), c.boss);
    // Only the elevator keeps the place in the dungeon, floor 5 with two keys; any other way home
    // goes back to floor 1 with none.
    EXPECT_EQ(Global("g_dungeon_floor").Real(), c.elevator ? 5 : 1);
    EXPECT_EQ(Global("g_key_count").Real(), c.elevator ? 2 : 0);
    EXPECT_EQ(Global("quest_completed").Truth(), c.elevator && c.completed);
    EXPECT_EQ(Global("fleet_defeated").Truth(), c.elevator && c.fleet);
    EXPECT_EQ(Global("g_current_quest").Real(), c.questAfter);
    EXPECT_EQ(Global("g_quest_progression").Real(), c.progressionAfter);
    EXPECT_EQ(Global("g_character_class").Real(), c.heroAfter);
    EXPECT_EQ(run->Alarm(control, 5), c.storyAlarm);
    EXPECT_EQ(Logged({"town_start", "save_game"}), (std::vector<std::string>{"town_start()", "save_game(true)"}));
    EXPECT_EQ(g_progression_saved, c.progressionAfter) << "the checkpoint holds the advanced story";
    EXPECT_TRUE(Global("returning_from_dungeon").Truth());
    // The room is only asked for during the call and changes when a frame ends, so one frame has
    // to run before it is checked.
    run->Frames(1);
    EXPECT_EQ(run->Room(), 2);
  }
}

TEST_F(RunStartAndReturn, FromTheMenuNothingIsSavedAndInTheTownNoRoomIsAskedFor) {
  // Coming from room 1 the town is still started, but there is no run to return from, so no
  // checkpoint is written and the returning flag stays false.
  run->EnterRoom(1);
  Mark();
  Call("return_to_town", {});
  EXPECT_EQ(Logged({"town_start", "save_game"}), (std::vector<std::string>{"town_start()"}));
  EXPECT_FALSE(Global("returning_from_dungeon").Truth());
  run->Frames(1);
  EXPECT_EQ(run->Room(), 2);
  // In the town: a checkpoint, and the town's own instances stay (no room change).
  const Value local = Make(14);
  Mark();
  Call("return_to_town", {});
  EXPECT_EQ(Logged({"save_game"}), (std::vector<std::string>{"save_game(true)"}));
  run->Frames(1);
  EXPECT_EQ(run->Room(), 2);
  EXPECT_TRUE(game_test::CallBuiltin("instance_exists", {local}).Truth());
}

TEST_F(RunStartAndReturn, AnUnlockedHerosTipIsShownOnceHome) {
  run->EnterRoom(3);
  run->SetGlobal("elevator_used", 0);
  // Classes 0 and 2 are unlocked, and only class 2's tip has been shown. Class 0 is still without
  // one, yet it must not start the alarm.
  run->SetGlobal("g_character_unlocked", Array({true, false, true, false}));
  run->SetGlobal("g_character_unlock_tip", Array({false, false, true, false}));
  CInstance* townController = Instance_FindById(town.Int());
  ASSERT_NE(townController, nullptr);
  Call("return_to_town", {});
  EXPECT_EQ(run->Alarm(townController, 2), -1) << "class 2's tip was shown; class 0 does not count";
  // With class 2's tip now unseen, the same return sets the town controller's alarm 2 to 30. No
  // frame runs in this test, so the alarm is read as it was set, before any countdown.
  run->SetGlobal("g_character_unlock_tip", Array({false, false, false, false}));
  Call("return_to_town", {});
  EXPECT_EQ(run->Alarm(townController, 2), 30);
}

}  // namespace
}  // namespace town_test
