// The run's start and exit actions: the campaign from a chosen chapter (the tutorial fight or
// the town), the fight simulator's shards and boss floor, the elevator down, leaving, save and
// quit (which keeps only the five lasting objects), and closing a window.
#include <set>

#include "tests/game/harness/CallSequence.h"
#include "tests/game/ui/ActionTestSupport.h"

// These declare the built-in variables used below as v_room and v_alarm, for reading the current
// room and for writing an alarm slot directly.
KV_VARIABLE(room);
KV_VARIABLE(alarm);

namespace action_test {
namespace {

constexpr int32_t kObjGameover = 15;
constexpr int32_t kObjMusic = 56;
constexpr int32_t kObjGp = 89;

// The fixture adds readers for the room, global arrays and live objects. A room change asked for
// by a click takes effect on a later frame, so tests run a frame before they check Room().
class RunStartActions : public ActionRun {
 protected:
  int32_t Room() const { return ksl::BuiltInVariable(v_room).Int(); }
  double At(const char* global, int32_t i) const { return town::At(Global(global), i).Real(); }
  // Calls are read from the last Mark onward and keep their order across the names given, which
  // the attack list test needs because it mixes two scripts.
  std::vector<std::string> Logged(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }
  // The start button clicked in the title room, then one frame for the room it asked for.
  // The objects of every live instance.
  std::set<int32_t> LiveObjects() const {
    std::set<int32_t> out;
    // The index -3 is GameMaker's "all", so this counts live instances of every object. Collecting
    // them in a set folds several instances of one object into one entry.
    const int32_t n = game_test::CallBuiltin("instance_number", {-3}).Int();
    for (int32_t i = 0; i < n; ++i) {
      const Value id = game_test::CallBuiltin("instance_find", {-3, i});
      out.insert(Field(id, "object_index").Int());
    }
    return out;
  }
  void StartCampaign(int32_t chapter) {
    run->SetGlobal("g_starting_chapter", chapter);
    Mark();
    Click(Btn(157));
    // Without this frame Room() would still give the room in which the button was clicked.
    run->Frames(1);
  }
};

TEST_F(RunStartActions, ChapterZeroOpensWithTheTutorialFightAgainstTheDummy) {
  StartCampaign(0);
  EXPECT_EQ(Room(), 4);
  // Index 1 of the per-side arrays is the enemy, here and in the fight simulator tests.
  EXPECT_EQ(std::string(town::At(Global("g_character_name"), 1).Text()), "dummy");
  EXPECT_EQ(At("g_life", 1), 2);
  EXPECT_EQ(Global("g_tutorial_progression").Real(), 1);
  EXPECT_EQ(Global("g_map_tutorial").Real(), 1);
  EXPECT_EQ(Global("g_tutorial_beaten").Real(), 0);
  EXPECT_EQ(At("g_attack_unlocks", 0), 2);
  EXPECT_FALSE(Global("g_bottom_bar_visible").Truth());
  EXPECT_EQ(Sounds(), std::vector<double>{19});
}

TEST_F(RunStartActions, LaterChaptersStartInTheTownWithTheEarlierHintsSeen) {
  struct Case {
    int32_t chapter;
    double acc, lava, avenge, pink, fleet;
  };
  // The hints switch on in two groups: the first three are seen by chapter 3, the pink dice and
  // fleet hints by chapter 5. The cases share one game and run upward, so a value left by a lower
  // chapter must be raised by the next start.
  for (const Case& c : {Case{1, 0, 0, 0, 0, 0}, Case{3, 2, 1, 1, 0, 0}, Case{5, 2, 1, 1, 1, 1}}) {
    StartCampaign(c.chapter);
    EXPECT_EQ(Room(), 2) << c.chapter;
    EXPECT_EQ(Global("g_ACC_tutorial").Real(), c.acc) << c.chapter;
    EXPECT_EQ(Global("g_lava_tip").Real(), c.lava) << c.chapter;
    EXPECT_EQ(Global("g_avenge_tip").Real(), c.avenge) << c.chapter;
    EXPECT_EQ(Global("g_pink_dice_tip").Real(), c.pink) << c.chapter;
    EXPECT_EQ(Global("g_fleet_resist_tip").Real(), c.fleet) << c.chapter;
    EXPECT_EQ(Global("g_tutorial_beaten").Real(), 1) << c.chapter;
    EXPECT_EQ(Global("g_map_tutorial").Real(), 0) << c.chapter;
    EXPECT_TRUE(town::At(Global("g_ability_discovered"), 59).Truth()) << c.chapter;
    EXPECT_EQ(Global("g_tutorial_progression").Real(), 0) << c.chapter;
    // Chapter 1 takes the first branch, chapters 3 and 5 the second.
    if (c.chapter < 3) {
      EXPECT_EQ(town_test::Numbers(Global("g_character_unlocked")).at(2), 1);
      EXPECT_EQ(At("g_attack_unlocks", 3), 5);
    } else {
      EXPECT_EQ(town_test::Numbers(Global("g_character_tutorial")), (std::vector<double>{1, 1, 1, 1}));
    }
    EXPECT_TRUE(run->ScriptErrors().empty()) << c.chapter;
  }
}

TEST_F(RunStartActions, TheFightSimulatorCarriesTheChosenShardsAndGoesToTheBossFloor) {
  struct Case {
    int32_t shard;
    std::vector<double> intro;
  };
  run->EnterRoom(1);
  run->Frames(2);
  // Shards 4 and 6 come before 0 on purpose of order: the zero case then has to clear the fives
  // and items that the earlier clicks left behind.
  for (const Case& c : {Case{4, {5, 5, 0}}, Case{6, {0, 5, 5}}, Case{0, {0, 0, 0}}, Case{1, {5, 0, 0}}}) {
    run->SetGlobal("g_starting_chapter", 1);
    run->SetGlobal("g__character", 0);
    run->SetGlobal("g_enemy_type", "0");
    run->SetGlobal("g__shard", c.shard);
    Click(Btn(192));
    EXPECT_TRUE(Global("g_fight_simulator").Truth());
    EXPECT_EQ(Global("finale_progression").Real(), 3);
    const Value intro = Global("g_quest_intro");
    EXPECT_EQ((std::vector<double>{town::At(intro, 0).Real(), town::At(intro, 1).Real(), town::At(intro, 2).Real()}),
              c.intro)
        << c.shard;
    // An item is carried exactly when its quest's intro value is above 4. Shard 4 gives 5, 5, 0,
    // so nourishment and courage are 1 and ember is 0.
    EXPECT_EQ(At("drop_of_nourishment", 1), c.intro[0] > 4 ? 1 : 0) << c.shard;
    EXPECT_EQ(At("shield_of_courage", 1), c.intro[1] > 4 ? 1 : 0) << c.shard;
    EXPECT_EQ(At("ember_of_destruction", 1), c.intro[2] > 4 ? 1 : 0) << c.shard;
    EXPECT_EQ(std::string(town::At(Global("g_character_name"), 1).Text()), "weasel");
    EXPECT_EQ(Global("boss").Real(), 0);
    run->Frames(1);
    EXPECT_EQ(Room(), 4) << c.shard;
    // The click has led to the battle room, so the next case has to start from the title room
    // again.
    run->EnterRoom(1);
    run->Frames(1);
  }
  // The boss's code: its floor is the fourth.
  run->SetGlobal("g_dungeon_floor", 1);
  run->SetGlobal("g_enemy_type", "\u2462");
  Click(Btn(192));
  EXPECT_EQ(std::string(town::At(Global("g_character_name"), 1).Text()), "kohler");
  EXPECT_EQ(Global("boss").Real(), 1);
  EXPECT_EQ(Global("g_dungeon_floor").Real(), 4);
}

// A simulator button's own attack list replaces the enemy's seven slots; without one the enemy
// keeps what set_enemy_attacks loaded.
TEST_F(RunStartActions, TheFightSimulatorsAttackListFillsTheEnemysSlots) {
  // Logging both scripts in place of running them makes the slot writes visible as text, with
  // side, slot and attack number as arguments.
  run->LogInsteadOf<"scr_load_attacks_boilerplate">();
  run->LogInsteadOf<"set_attack_to_noone">();
  run->EnterRoom(1);
  run->Frames(2);
  run->SetGlobal("g_starting_chapter", 1);
  run->SetGlobal("g_enemy_type", "0");
  const std::initializer_list<const char*> names = {"scr_load_attacks_boilerplate", "set_attack_to_noone"};
  const Value plain = Btn(192), listed = Btn(192, 100, 140);
  SetField(listed, "attacks", Array({31, 32, 33}));
  // What the enemy's own attacks load comes first; the button's list is the last word.
  Mark();
  // The plain button has no attacks field, so its calls are the baseline: just what the enemy
  // loads for itself.
  Click(plain);
  const std::vector<std::string> own = Logged(names);
  ASSERT_GE(own.size(), 7u);
  Mark();
  Click(listed);
  const std::vector<std::string> calls = Logged(names);
  // The comparison below steps back seven from the end, which would leave the vector if it held
  // fewer.
  ASSERT_GE(calls.size(), 7u);
  // Three listed attacks fill slots 1 to 3 and the remaining four are emptied, 3 + 4 = 7 calls.
  // They must come last, or the enemy's own attacks would overwrite them.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 7, calls.end()),
            (std::vector<std::string>{"scr_load_attacks_boilerplate(1,1,31)", "scr_load_attacks_boilerplate(1,2,32)",
                                      "scr_load_attacks_boilerplate(1,3,33)", "set_attack_to_noone(1,4)",
                                      "set_attack_to_noone(1,5)", "set_attack_to_noone(1,6)", "set_attack_to_noone(1,7)"}));
  EXPECT_EQ(calls.size(), own.size() + 7) << "the list adds its seven slots after the enemy's own";
}

TEST_F(RunStartActions, TheElevatorRestoresItsRunOrRemapsAChallengeFloor) {
  const Value button = Btn(176);
  // The helper writes the saved elevator values and resets what a click changes, so the cases do
  // not depend on one another.
  const auto elevator = [&](bool quickSave, bool challenge, int32_t floor, int32_t zone) {
    run->SetGlobal("elevator_character", 1);
    run->SetGlobal("elevator_zone", zone);
    run->SetGlobal("elevator_quest", 7);
    run->SetGlobal("elevator_quest_slot", 2);
    run->SetGlobal("g_quick_save", quickSave);
    run->SetGlobal("g_challenge_mode", challenge);
    run->SetGlobal("g_dungeon_floor", floor);
    run->SetGlobal("g_run_time", 0);
    run->SetGlobal("in_town", true);
    run->SetGlobal("boss_slain", true);
    // An alarm at -1 is not running. Setting it before the click means that a later 1 was set by
    // that click, and a later -1 that the click left it alone.
    ksl::Member(run->Instances(kObjControl).front(), v_alarm.Id(), 3) = -1;
    Click(button);
  };
  const auto alarm3 = [&] { return run->Alarm(run->Instances(kObjControl).front(), 3); };

  elevator(true, false, 1, 3);
  EXPECT_EQ(Global("g_character_class").Real(), 1);
  EXPECT_EQ(Global("g_current_zone").Real(), 3);
  EXPECT_EQ(Global("g_current_quest").Real(), 7);
  EXPECT_EQ(Global("g_current_quest_slot").Real(), 2);
  EXPECT_FALSE(Global("boss_slain").Truth());
  EXPECT_EQ(Global("g_run_time").Real(), 1) << "a quick save goes on through the run's start";

  elevator(false, true, 1, 0);
  EXPECT_EQ(Global("g_run_time").Real(), 0);
  EXPECT_FALSE(Global("in_town").Truth());
  EXPECT_EQ(Global("g_current_zone").Real(), 1) << "a challenge run's zone 0 becomes 1";
  EXPECT_EQ(alarm3(), 1) << "the floor is made again";

  // The remap is not limited to zone 0: on the first floor of a challenge run, zone 4 becomes 2.
  elevator(false, true, 1, 4);
  EXPECT_EQ(Global("g_current_zone").Real(), 2);

  elevator(false, true, 2, 0);
  EXPECT_EQ(Global("g_current_zone").Real(), 0) << "a challenge boss floor keeps its zone";
  EXPECT_EQ(alarm3(), -1);

  // With neither a quick save nor a challenge, the stored zone 0 is kept as it is, no alarm is
  // set, and the next frame brings room 3.
  elevator(false, false, 1, 0);
  EXPECT_EQ(Global("g_current_zone").Real(), 0);
  EXPECT_EQ(alarm3(), -1);
  run->Frames(1);
  EXPECT_EQ(Room(), 3);
}

TEST_F(RunStartActions, SaveAndQuitKeepsOnlyTheFiveLastingObjectsAndGoesToTheTitle) {
  run->EnterRoom(2);
  run->Frames(2);
  InTownAfterTheTutorial();
  const Value menuObject = MenuObject();
  // A plain object and a button are added so that there are instances which have to be gone after
  // the click.
  save_test::Make(kPlainObject);
  Btn(131);
  const std::set<int32_t> before = LiveObjects();
  // The three objects must be alive beforehand; otherwise finding them afterwards would not show
  // that they were kept.
  ASSERT_TRUE(before.count(kObjMusic) && before.count(kObjControl) && before.count(kObjGp));
  run->SetGlobal("g_paused", true);
  run->SetGlobal("g_fight_simulator", true);
  Mark();
  Click(Btn(175));
  const std::set<int32_t> left = LiveObjects();
  for (int32_t object : left) {
    // The loop checks that nothing outside the five is left. It does not ask that all five exist,
    // so the lines below name those that must.
    EXPECT_TRUE(object == 76 || object == 56 || object == 89 || object == 58 || object == 71) << object;
  }
  for (int32_t kept : {kObjControl, kObjMusic, kObjGp}) EXPECT_EQ(left.count(kept), 1u) << kept;
  EXPECT_EQ(left.count(save_test::kObjSave), 1u) << "the saver that is writing survives";
  EXPECT_FALSE(Global("g_paused").Truth());
  EXPECT_FALSE(Global("g_fight_simulator").Truth());
  EXPECT_EQ(Logged({"stop_looping_sfx"}).size(), 1u);
  // The file and the room are checked only after the save has been finished, because the saver is
  // still at work when the click returns.
  FinishSaving();
  EXPECT_TRUE(SaveFileExists("0.hlm"));
  EXPECT_EQ(Room(), 1);
  (void)menuObject;
}

TEST_F(RunStartActions, LeavingTheRunEndScreenHandsTheExitToIt) {
  const Value gameover = save_test::Make(kObjGameover);
  SetField(gameover, "really_exiting", false);
  run->SetGlobal("elevator_used", true);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  const Value control(double(run->Instances(kObjControl).front()->id));
  // A cursor on button 5 makes the reset to -1 visible after the click.
  SetField(control, "gp_current_btn", 5);
  // Room 6 is the run-end screen.
  run->EnterRoom(6);
  run->Frames(1);
  // This instance is made after room 6 has been entered, and it is the one whose flag the click is
  // expected to set.
  const Value still = save_test::Make(kObjGameover);
  SetField(still, "really_exiting", false);
  Click(Btn(101));
  EXPECT_TRUE(Field(still, "really_exiting").Truth());
  EXPECT_FALSE(Global("elevator_used").Truth());
  EXPECT_EQ(Field(control, "gp_current_btn").Real(), -1);
  EXPECT_EQ(Field(control, "gp_backup_btn").Real(), -1);
}

// Step 1 follows the elevator talk heard at the talk button: closing the window moves the story
// on as that talk's end does, and does not play it again.
TEST_F(RunStartActions, ClosingAWindowAfterTheElevatorTalkMovesTheStoryOnWithoutTheTalkAgain) {
  run->SetGlobal("g_quest_progression", 1);
  // Tutorial step 4 is open when the window closes; the click is expected to end it at 0 while the
  // quest story goes from 1 to 2.
  run->SetGlobal("g_tutorial_progression", 4);
  const Value close = Btn(129);
  Mark();
  Click(close);
  EXPECT_FALSE(Exists(close));
  EXPECT_EQ(Global("g_tutorial_progression").Real(), 0);
  EXPECT_TRUE(Logged({"dialog_create"}).empty());
  EXPECT_EQ(Global("g_quest_progression").Real(), 2);

  // From story step 3, with the tutorial step already at 0, closing a window starts no
  // conversation either.
  run->SetGlobal("g_quest_progression", 3);
  Mark();
  Click(Btn(129));
  EXPECT_TRUE(Logged({"dialog_create"}).empty());
}

}  // namespace
}  // namespace action_test
