// The controller's alarms: the story trigger of alarm 5 and the conversation of alarm 11, read
// from the conversations, popups and progression changes the stand-ins recorded.
#include "tests/game/controller/ControllerTestSupport.h"

// Raises the controller's alarm events directly, or lets one count down through frames, and checks
// which calls they make instead of what those calls do. A test first sets up how the scripts it
// watches are recorded; each pass then puts its inputs into globals or instance fields, calls Mark
// and runs the event. CallsOf and FirstArguments read only what was logged after that Mark, so
// passes that share one run don't see each other's calls.
void ksl_Object_obj_control_Alarm_5(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_control_Alarm_11(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_control_Alarm_6(KVObjectBase* self, KVObjectBase* other);

namespace game_test {
namespace {

using Alarms = ControllerRun;

// One row of inputs and the calls they must lead to. The two lists are compared whole, so order
// and repeats count, and an empty list means the call must not happen. Some rows differ in one
// input to isolate a condition: 30003 with the tip unseen gives dialog 46 in room 2, but a popup
// and no dialog in room 3.
struct StoryCase {
  const char* what;
  int32_t room;
  double quest;
  double heroClass;
  double questIntro;  // of quest slot 0
  bool generating;
  bool resistTipShown;
  std::vector<double> dialogs;
  std::vector<double> progressionChanges;
  size_t popups;
};

TEST_F(Alarms, TheStoryTriggerPicksTheConversationOfTheRoomChapterAndProgression) {
  const std::vector<StoryCase> cases = {
      {"progression 3", 2, 3, 0, 0, false, false, {7}, {}, 0},
      {"progression 6", 2, 6, 0, 0, false, false, {9}, {}, 0},
      {"progression 10-99", 2, 50, 0, 0, false, false, {13}, {1000}, 0},
      {"progression 1000", 2, 1000, 0, 0, false, false, {14}, {}, 0},
      {"progression 1555", 2, 1555, 0, 0, false, false, {30}, {20000}, 0},
      {"progression 20555", 2, 20555, 0, 0, false, false, {44}, {30000}, 0},
      {"progression 30003", 2, 30003, 0, 0, false, false, {46}, {}, 0},
      {"30009 outside the map", 2, 30009, 0, 0, false, false, {}, {}, 0},
      {"30009 on the map", 3, 30009, 0, 2, false, false, {59}, {}, 0},
      {"generating floor", 3, 3, 0, 0, true, false, {}, {}, 0},
      {"chapter 4 resist tip", 3, 30003, 0, 0, false, false, {}, {}, 1},
      {"chapter 4 tip seen", 3, 30003, 0, 0, false, true, {46}, {}, 0},
      {"chapter 3 shard, then the table", 3, 20555, 3, 1, false, false, {44}, {30000}, 1},
      {"chapter 3 shard, class 0 none", 3, 20555, 0, 1, false, false, {44}, {30000}, 0},
      {"chapter 2 hero 1", 3, 1000, 1, 1, false, false, {20}, {}, 0},
      {"chapter 2 hero 2", 3, 1000, 2, 1, false, false, {16}, {}, 0},
      {"chapter 2 hero 3", 3, 1000, 3, 1, false, false, {24}, {}, 0},
      {"chapter 2 class 0 skipped", 3, 1000, 0, 1, false, false, {}, {}, 0},
  };
  // The progression's changes are read from the call log; each case starts from its own value.
  run->LogInsteadOf<"change_quest_progression">();
  run->LogInsteadOf<"parce_quest_progression">();
  run->LogInsteadOf<"save_quest_progression">();
  run->LogInsteadOf<"dialog_create">();  // the conversation asked for, not its own effects
  for (const StoryCase& c : cases) {
    run->EnterRoom(c.room);
    // Set after EnterRoom, so that nothing the room's entry writes to these globals can replace
    // the row's values before the event reads them.
    run->SetGlobal("g_quest_progression", c.quest);
    run->SetGlobal("g_character_class", c.heroClass);
    run->SetGlobal("g_current_quest_slot", 0);
    ksl::Value intro = CallBuiltin("array_create", {4, 0});
    CallBuiltin("array_set", {intro, 0, c.questIntro});
    run->SetGlobal("g_quest_intro", intro);
    run->SetGlobal("g_generation_time", c.generating ? 1 : 0);
    run->SetGlobal("g_fleet_resist_tip", c.resistTipShown);
    Mark();
    Raise(ksl_Object_obj_control_Alarm_5);
    EXPECT_EQ(FirstArguments("dialog_create"), c.dialogs) << c.what;
    EXPECT_EQ(FirstArguments("change_quest_progression"), c.progressionChanges) << c.what;
    EXPECT_EQ(CallsOf("show_unlocked_popup").size(), c.popups) << c.what;
  }
}

// Only finale_progression changes between the passes: 1 asks for dialog 81, 3 for dialog 61, and 2
// must ask for none.
TEST_F(Alarms, TheStoryTriggerAgainstGreedFollowsTheFinale) {
  run->EnterRoom(4);
  run->SetGlobal("g_quest_progression", 0);
  ksl::Value names = CallBuiltin("array_create", {2, "fleet"});
  CallBuiltin("array_set", {names, 1, "greed"});
  run->SetGlobal("g_character_name", names);
  for (const auto& [finale, dialogs] : std::vector<std::pair<double, std::vector<double>>>{
           {1, {81}}, {2, {}}, {3, {61}}}) {
    run->SetGlobal("finale_progression", finale);
    Mark();
    Raise(ksl_Object_obj_control_Alarm_5);
    EXPECT_EQ(FirstArguments("dialog_create"), dialogs) << finale;
  }
}

TEST_F(Alarms, ArmedAlarmFiveRunsTheTriggerAndAlarmElevenShowsTheItemConversation) {
  run->LogInsteadOf<"award_achievement">();
  run->EnterRoom(2);
  run->SetGlobal("g_quest_progression", 6);
  Mark();
  // An alarm set to 3 fires on the third frame: two frames must pass without a conversation, and
  // the next one brings dialog 9, as in the table's row for progression 6.
  Control()->SetAlarm(5, 3);
  run->Frames(2);
  EXPECT_TRUE(CallsOf("dialog_create").empty());
  run->Frames(1);
  EXPECT_EQ(FirstArguments("dialog_create"), std::vector<double>{9});

  // Alarm 11 passes dialog_ref on as the conversation's number; of these two values only 90 also
  // brings the award.
  for (const double ref : {89.0, 90.0}) {
    Set("dialog_ref", ref);
    // Paused beforehand, so the check at the end of the pass shows that the event itself clears
    // the flag.
    run->SetGlobal("g_paused", true);
    Mark();
    Raise(ksl_Object_obj_control_Alarm_11);
    EXPECT_EQ(FirstArguments("dialog_create"), std::vector<double>{ref});
    const auto awards = CallsOf("award_achievement");
    if (ref == 90) {
      ASSERT_EQ(awards.size(), 1u);
      EXPECT_STREQ(awards[0].args[0].Text(), "SECRET");
    } else {
      EXPECT_TRUE(awards.empty());
    }
    EXPECT_FALSE(run->Global("g_paused").Truth());
  }
}

// The attack's own resolution is the battle rules' (their tests run it): here it is recorded.
RValue* RecordedAttackResolution(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // The name logged here must match the one FirstArguments looks up, which lacks the prefix used
  // to register the override. The result is handed back unwritten.
  CallLog_Record("calculate_attack_result", argc, args);
  return result;
}

TEST_F(Alarms, AlarmSixResolvesTheAttackOfTheSideThatActsLast) {
  run->OverrideScript("ksl_Script_calculate_attack_result", RecordedAttackResolution);
  run->EnterRoom(4);  // the battle room makes its battle controller
  ASSERT_EQ(run->Instances(77).size(), 1u);
  CInstance* battle = run->Instances(77).front();
  for (const auto& [fastest, side] : std::vector<std::pair<double, double>>{{1, 0}, {0, 1}}) {
    // Each pass needs this reset, because the event moves the state from 3 to 4. The expected side
    // is the one that is not fastest_player: 1 gives side 0, and 0 gives side 1.
    Set(battle, "state", 3);
    run->SetGlobal("fastest_player", fastest);
    Mark();
    Raise(ksl_Object_obj_control_Alarm_6);
    EXPECT_EQ(FirstArguments("calculate_attack_result"), std::vector<double>{side}) << fastest;
    EXPECT_EQ(run->Variable(battle, "state").Real(), 4);
  }
}

}  // namespace
}  // namespace game_test
