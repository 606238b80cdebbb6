// What each conversation leads to once its box has closed after the last line, as the calls it
// makes (the neighbours it asks are logged instead of run) and whether the box goes; then the
// scenes that run on over many steps.
#include <cmath>

#include "tests/game/dialogue/DialogueTestSupport.h"

void ksl_Object_obj_dialog_Alarm_3(KVObjectBase* self, KVObjectBase* other);

namespace {

using namespace dialogue_test;

class EndActions : public DialogueRun {
 protected:
  // Call this before opening a box. The scripts named here are recorded with their arguments but
  // do not run, so a fade, a new floor or a battle cannot disturb the next case. The music, sound
  // and dialog_create calls that Ends also reads are not replaced here: they run and are logged.
  void LogNeighbours() {
    run->LogInsteadOf<"screen_fade">();
    run->LogInsteadOf<"change_quest_progression">();
    run->LogInsteadOf<"save_quest_progression">();
    run->LogInsteadOf<"generate_floor">();
    run->LogInsteadOf<"new_draft">();
    run->LogInsteadOf<"heal">();
    run->LogInsteadOf<"set_anim_state">();
    run->LogInsteadOf<"start_boss_battle">();
    run->LogInsteadOf<"AI_use_stamina">();
    run->LogInsteadOf<"set_enemy_stats">();
    run->LogInsteadOf<"set_enemy_attacks">();
    run->LogInsteadOf<"inv_init">();
    run->LogInsteadOf<"inv_push">();
    run->LogInsteadOf<"show_tooltip">();
    run->LogInsteadOf<"show_unlocked_popup">();
    run->LogInsteadOf<"show_gem_equip_tip">();
    run->LogInsteadOf<"advance_finale_progression">();
  }
  // Opens the conversation and closes its box after the last line, one step before it is shut.
  Value OpenAndClose(int32_t conversation) {
    const Value box = Open(conversation);
    SetField(box, "init", true);
    SetField(box, "dialog_wait", -1);
    // Lines count from 0, so an index equal to length is already past the last one.
    SetField(box, "current_text", Field(box, "length"));
    SetField(box, "inc", -1);
    // With inc at -1, one more step of anim_speed brings time down to 0, which is where the ending
    // is acted on.
    SetField(box, "time", Field(box, "anim_speed"));
    return box;
  }
  // Returns the matching calls since the last Mark in the order they were made, so comparing the
  // whole list checks order as well as content. A call to a script not named here goes unnoticed;
  // a new kind of ending needs its script added.
  std::vector<std::string> Ends() const {
    return Logged({"screen_fade", "change_quest_progression", "save_quest_progression", "generate_floor", "new_draft",
                   "heal", "set_anim_state", "start_boss_battle", "AI_use_stamina", "set_enemy_stats",
                   "set_enemy_attacks", "inv_init", "inv_push", "show_tooltip", "show_unlocked_popup",
                   "show_gem_equip_tip", "advance_finale_progression", "award_achievement", "bgm_stop",
                   "bgm_set_fade", "sound_play", "dialog_create"});
  }
  // The log writes string arguments in quotes, so the expected text is fetched by its number and
  // quoted the same way.
  static std::string Quoted(int32_t text) { return "\"" + std::string(Call("gtxt", {text}).Text()) + "\""; }
};

TEST_F(EndActions, EachConversationLeadsToItsActionOnce) {
  LogNeighbours();
  // Three quest slots, all at 0, with slot 0 current. The rows share these globals and they are
  // not reset between conversations.
  run->SetGlobal("g_quest_intro", game_test::CallBuiltin("array_create", {3, 0}));
  run->SetGlobal("g_current_quest_slot", 0);
  run->SetGlobal("finale_progression", 0);
  run->SetGlobal("g_new_draft_queue", game_test::CallBuiltin("ds_queue_create", {}));
  const std::vector<std::string> none;
  const std::vector<std::string> change{"change_quest_progression()"};
  const std::vector<std::string> saved{"save_quest_progression()"};
  const struct {
    std::vector<int32_t> conversations;
    std::vector<std::string> calls;
    // Whether the box is gone after the single frame that is run. A box that stays may still have
    // a wait or a fade to run.
    bool destroyed;
  } kCases[] = {
      {{0}, {"screen_fade()"}, true},
      {{2, 30}, {"screen_fade()"}, false},
      {{71}, {"AI_use_stamina(true)"}, false},
      {{76}, {"show_gem_equip_tip()"}, true},
      {{3}, {"show_tooltip(" + Quoted(926) + ",false)"}, false},
      {{46, 47, 5, 9, 44, 59}, change, true},
      {{7}, change, false},
      {{6}, {"heal(0)", "set_anim_state(0,\"idle_1\")"}, true},
      {{10}, {"bgm_stop()", "bgm_set_fade(0)", "sound_play(54)"}, true},  // the stop fades out
      {{11, 4, 19, 23, 66, 77, 83, 89, 90, 94, 61, 81, 82, 63, 64, 65}, none, true},
      {{12, 13, 31, 32, 33, 34, 55, 88}, none, false},
      {{14}, {"screen_fade()", "bgm_set_fade(0,0.005)"}, false},
      {{15}, {"show_unlocked_popup(" + Quoted(5122) + "," + Quoted(951) + ",false,false,-1,3)"}, true},
      {{18, 22, 26, 36, 37, 39, 40, 42, 43, 16, 17, 20, 21, 24, 25, 27, 28, 29}, saved, false},
      {{35, 38, 41}, {"save_quest_progression()", "bgm_set_fade(0,0.01)", "sound_play(144)"}, false},
      {{67}, {"heal(0)", "sound_play(82)"}, true},
      {{58}, {"change_quest_progression()", "screen_fade()"}, false},
      {{48, 49, 50}, {"generate_floor()", "change_quest_progression()"}, false},
      {{51}, {"generate_floor()"}, false},
      {{45}, {"bgm_set_fade(0,0.01)"}, false},
      {{60}, {"bgm_stop()", "bgm_set_fade(0)"}, false},
      {{62}, {"bgm_set_fade(0,0.00555556)"}, false},
  };
  int32_t numbers = 0;
  for (const auto& c : kCases) {
    for (int32_t n : c.conversations) {
      ++numbers;
      const Value box = OpenAndClose(n);
      // Marked after the opening, so the box's own dialog_create is not counted as part of its
      // ending.
      Mark();
      run->Frames(1);
      std::vector<std::string> calls = Ends();
      // A row's own music at its start is not the end's.
      EXPECT_EQ(calls, c.calls) << n;
      EXPECT_EQ(Exists(box), !c.destroyed) << n;
      if (n == 71) { EXPECT_EQ(run->Alarm(static_cast<CInstance*>(AsObject(box)), 2), 60); }
      if (n == 46) { EXPECT_EQ(Global("g_current_quest").Real(), 11); }
      // Given an object rather than an instance, this removes every box still standing, so one
      // kept by its ending cannot act during the next conversation.
      game_test::CallBuiltin("instance_destroy", {kObjDialog});
    }
  }
  // Guards the table itself: a conversation dropped from a row by mistake would otherwise go
  // untested in silence.
  EXPECT_EQ(numbers, 71);

  // A conversation without one stays closed and idle.
  const Value idle = OpenAndClose(78);
  Mark();
  run->Frames(5);
  EXPECT_TRUE(Ends().empty());
  EXPECT_TRUE(Exists(idle));
  EXPECT_LE(Field(idle, "time").Real(), 0);
}

TEST_F(EndActions, TheThirdQuestOfAChapterDoneAwardsTheChapter) {
  run->LogInsteadOf<"save_quest_progression">();
  const struct {
    double progression;
    double slotValue;
    const char* award;
  } kCases[] = {{500, 4, "award_achievement(\"CHAPTER_2\")"}, {5000, 5, "award_achievement(\"CHAPTER_3\")"}};
  for (const auto& c : kCases) {
    run->SetGlobal("g_quest_progression", c.progression);
    // The slots become 4, 4, 0 with the third one current, so this ending completes the set. In
    // the second case the third slot ends at 5 beside two 4s, and the chapter is still awarded.
    Value intro = game_test::CallBuiltin("array_create", {3, 4});
    game_test::CallBuiltin("array_set", {intro, 2, 0});
    run->SetGlobal("g_quest_intro", intro);
    run->SetGlobal("g_current_quest_slot", 2);
    OpenAndClose(18);
    Mark();
    run->Frames(1);
    EXPECT_EQ(At(Global("g_quest_intro"), 2).Real(), c.slotValue);
    EXPECT_EQ(Logged({"award_achievement"}), std::vector<std::string>{c.award});
  }
}

TEST_F(EndActions, TheFleetSailsInOnTheSeventiethCallAndFightsOnTheNinetyFirst) {
  LogNeighbours();
  run->SetGlobal("g_quest_intro", game_test::CallBuiltin("array_create", {3, 0}));
  run->SetGlobal("g_current_quest_slot", 1);
  const Value box = OpenAndClose(35);
  Mark();
  int32_t soundAt = -1, battleAt = -1;
  for (int32_t call = 1; call <= 95; ++call) {
    // Noting the log's size before each frame ties every new call to the frame that made it. A
    // later repeat would overwrite soundAt or battleAt, so the exact numbers below also rule out a
    // second one within the 95 frames.
    const size_t before = run->Calls().size();
    run->Frames(1);
    for (size_t i = before; i < run->Calls().size(); ++i) {
      const auto& logged = run->Calls()[i];
      if (logged.name == "sound_play" && logged.args.at(0).Real() == 3) soundAt = call;
      if (logged.name == "start_boss_battle") battleAt = call;
    }
  }
  EXPECT_EQ(soundAt, 70);
  EXPECT_EQ(battleAt, 91);
  EXPECT_EQ(At(Global("g_quest_intro"), 1).Real(), 3);
  EXPECT_STREQ(At(Global("g_character_name"), 1).Text(), "fleet");
  // The counter rests at -2 once the battle has started, so the scene does not start over.
  EXPECT_EQ(Field(box, "preboss_wait").Real(), -2);
}

TEST_F(EndActions, GreedBeforeTheFinaleFightsWithTheNecromancersNumbers) {
  LogNeighbours();
  for (double finale : {0.0, 2.0}) {
    run->SetGlobal("finale_progression", finale);
    OpenAndClose(60);
    Mark();
    // One frame past the 91st, on which the fleet's battle starts in the test above.
    run->Frames(92);
    const std::vector<std::string> stats = Logged({"set_enemy_stats"});
    ASSERT_EQ(stats.size(), 1u) << finale;
    // The name stays "greed" in both runs; what changes is whose stats are loaded: the
    // necromancer's at progression 0, greed's own at 2.
    EXPECT_EQ(stats[0], finale < 2 ? "set_enemy_stats(\"necromancer\",undefined,undefined,undefined)"
                                   : "set_enemy_stats(\"greed\",undefined,undefined,undefined)");
    EXPECT_STREQ(At(Global("g_character_name"), 1).Text(), "greed");
    EXPECT_FALSE(Global("g_greed_trading").Truth());
  }
}

TEST_F(EndActions, TheFinalesEndWaitsTenBillionStepsAsASixtyFourBitCount) {
  LogNeighbours();
  run->SetGlobal("finale_progression", 2);
  const Value box = OpenAndClose(88);
  // Starts from the resting value, so the frame below both sets the wait and takes the first step
  // off it, leaving 9999999999.
  SetField(box, "preboss_wait", -2);
  run->Frames(1);
  const Value wait = Field(box, "preboss_wait");
  // The count is beyond a 32-bit integer's 2147483647. A double would hold the same number, so the
  // kind is checked apart from the value.
  EXPECT_EQ(wait.Kind(), uint32_t(KIND_INT64));
  EXPECT_EQ(RValue_ToInt64(wait.Raw()), 10000000000LL - 1);
  EXPECT_TRUE(Global("g_paused").Truth());
  SetField(box, "preboss_wait", 0);  // the battle's drawing ends it
  Mark();
  run->Frames(1);
  EXPECT_EQ(Logged({"advance_finale_progression"}), std::vector<std::string>{"advance_finale_progression()"});
  EXPECT_FALSE(Exists(box));
}

TEST_F(EndActions, TheGameEndFadesOutOverThreeSecondsAndKeepsTheBox) {
  LogNeighbours();
  run->LogInsteadOf<"trace">();
  const Value box = OpenAndClose(62);
  Mark();
  run->Frames(1);
  const std::vector<std::string> traced = Logged({"trace"});
  ASSERT_FALSE(traced.empty());
  EXPECT_EQ(traced.front(), "trace(\"game end (final boss defeated)\")");
  // One step of 1/180: at 60 steps a second the fade takes 180 steps, or three seconds. Only the
  // first is run here.
  EXPECT_NEAR(Field(box, "finale_fadeout").Real(), 1.0 / 180, 1e-12);
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_TRUE(Exists(box));
}

}  // namespace

namespace {

using namespace dialogue_test;

class BoxAlarms : public DialogueRun {};

TEST_F(BoxAlarms, TheTutorialsAlarmsStartTheirConversations) {
  run->LogInsteadOf<"AI_use_stamina">();
  // 71 closing sets alarm 2: 60 steps later conversation 72 replaces the box.
  const Value box = Open(71);
  // The same state that OpenAndClose sets up, written out because that helper belongs to the other
  // fixture.
  SetField(box, "init", true);
  SetField(box, "dialog_wait", -1);
  SetField(box, "current_text", Field(box, "length"));
  SetField(box, "inc", -1);
  SetField(box, "time", Field(box, "anim_speed"));
  Mark();
  // The first frame shuts the box and sets the alarm to 60, and the next 59 leave it at 1, so
  // conversation 72 opens on frame 61.
  run->Frames(60);
  EXPECT_TRUE(Logged({"dialog_create"}).empty());
  run->Frames(1);
  EXPECT_EQ(Logged({"dialog_create"}), std::vector<std::string>{"dialog_create(72)"});
  EXPECT_EQ(Field(game_test::CallBuiltin("instance_find", {kObjDialog, 0}), "type").Real(), 72);

  // Alarm 3 with no hint box: no advance, conversation 91 and one more bait lesson.
  const Value bait = Global("g_bait_tutorial");
  // This is conversation 72's box, as the one opened above has been replaced.
  const Value current = game_test::CallBuiltin("instance_find", {kObjDialog, 0});
  Mark();
  ksl_Object_obj_dialog_Alarm_3(AsObject(current), AsObject(current));
  // Asking for dialog_proceed as well is what proves there was no advance: it would show up in the
  // list beside the new conversation.
  EXPECT_EQ(Logged({"dialog_create", "dialog_proceed"}), std::vector<std::string>{"dialog_create(91)"});
  EXPECT_EQ(Global("g_bait_tutorial").Real(), bait.Real() + 1);
}

}  // namespace
