// The tutorial stage's scripts on the default data: the waiting line moves on only at its own line
// of a lesson, the item rules of the lessons and their refusal text, and the end of the battle
// lesson.
#include "tests/game/dialogue/DialogueTestSupport.h"

namespace {

using namespace dialogue_test;

// Calls the tutorial's scripts directly and reads what they leave in globals, in the conversation
// and in the call log. Progression covers moving a line on and the end of the lesson;
// TutorialItems builds an inventory slot and asks whether the present lesson forbids its item.
// Scripts that would show text or leave the room are replaced by log entries, so Mark has to come
// before the call whose entries are then read with Logged.
constexpr int32_t kObjInvBtn = 90;

class Progression : public DialogueRun {};

TEST_F(Progression, TheWaitingLineMovesOnOnlyAtItsOwnLineOfALesson) {
  run->SetGlobal("g_tutorial_progression", 0);
  Call("tutorial_proceed", {8});  // no lesson, no conversation: nothing
  const Value box = Open(1);
  run->Frames(1);
  AdvanceTo(box, 8);
  struct Case {
    double stage;
    int32_t line;
    int32_t after;
  };
  for (const Case& c : {Case{0, 8, 8}, Case{2, 7, 8}, Case{2, 8, 9}}) {
    // Put back for each case, since a case that moves on leaves 9 behind.
    SetField(box, "current_text", 8);
    run->SetGlobal("g_tutorial_progression", c.stage);
    Call("tutorial_proceed", {c.line});
    EXPECT_EQ(Field(box, "current_text").Real(), c.after) << "stage " << c.stage << ", line " << c.line;
  }
}

class TutorialItems : public DialogueRun {
 protected:
  // `run` may still be null after the base set-up. The tooltip is logged and not shown, which is
  // how the tests below tell a spoken refusal from a silent one.
  void SetUp() override {
    DialogueRun::SetUp();
    if (run) run->LogInsteadOf<"show_tooltip">();
  }
  // A bag slot of the hero holding the item, or a slot of another container.
  Value Slot(int32_t item, bool bag, int32_t container = 0) {
    const Value slot = Make(kObjInvBtn);
    SetField(slot, "player", bag);
    SetField(slot, "type", 0);
    SetField(slot, "alignment", container);
    Value inventory = run->Global("g_inv_0");
    // Nothing is stored back into the global: the item is written through the row that ArrayAt
    // hands out.
    game_test::CallBuiltin("array_set", {game_test::ArrayAt(inventory, 0), 0, item});
    return slot;
  }
  // The slot is the object the script runs on, not an argument. True means the item is forbidden.
  bool Check(const Value& slot, bool silent) {
    return Call("check_tutorial_items", {silent}, AsObject(slot)).Truth();
  }
};

TEST_F(TutorialItems, EachLessonsRuleForbidsItsItemsAndTheRefusalIsShownOnlyWhereItShould) {
  struct Case {
    const char* what;
    int32_t room, quest, progression, stage, item, container;
    bool bag, dialog, forbidden;
  };
  constexpr int32_t kMap = 3, kBattle = 4;
  const Case cases[] = {
      {"the map scroll off the battle room in the first quest", kMap, 1, 3, 0, 12, 0, true, false, true},
      {"the map scroll in the battle room", kBattle, 1, 0, 0, 12, 0, true, false, false},
      {"the tip before the fifth step of the quest", kMap, 2, 4, 0, 83, 0, true, false, true},
      {"anything of the spoils while a tip is held at the fifth step", kMap, 2, 5, 0, 7, 1, false, false, true},
      {"anything at stage 4", kBattle, 2, 9, 4, 7, 0, true, false, true},
      {"the bag at stage 8", kBattle, 2, 9, 8, 7, 0, true, false, true},
      {"the spoils at stage 8", kBattle, 2, 9, 8, 7, 1, false, false, false},
      {"stage 5 before its conversation reaches line 7", kBattle, 2, 9, 5, 7, 0, true, true, true},
      {"stage 5 without a conversation", kBattle, 2, 9, 5, 7, 0, true, false, true},
      {"no lesson", kBattle, 2, 9, 0, 7, 0, true, false, false},
  };
  for (const Case& c : cases) {
    run->EnterRoom(c.room);
    run->SetGlobal("g_current_quest", c.quest);
    run->SetGlobal("g_quest_progression", c.progression);
    run->SetGlobal("g_tutorial_progression", c.stage);
    // A conversation left from the case before would spoil the cases that need none, such as stage
    // 5 without one.
    game_test::CallBuiltin("instance_destroy", {kObjDialog});
    if (c.dialog) {
      const Value box = Open(70);
      // One line short of 7, the line the case names.
      SetField(box, "current_text", 6);
    }
    const Value slot = Slot(c.item, c.bag, c.container);
    if (c.container == 1) Call("inv_push", {2, 83});  // a tip in the bag while the spoils are looked at
    // Marked after the slot, the conversation and the tip are made, so only what the check itself
    // logs is counted.
    Mark();
    EXPECT_EQ(Check(slot, false), c.forbidden) << c.what;
    const bool shown = !Logged({"show_tooltip"}).empty();
    EXPECT_EQ(shown, c.forbidden) << c.what;
    game_test::CallBuiltin("instance_destroy", {slot});
  }
}

// The refusal stands in all six pairs of room and `silent`; only its text depends on them. One
// pair speaks: the battle room with `silent` false.
TEST_F(TutorialItems, InTheTownAndTheSpoilsRoomOrSilentlyARefusalSaysNothing) {
  run->SetGlobal("g_tutorial_progression", 4);
  for (const int32_t room : {kRoomTown, kRoomSpoils, kRoomBattle}) {
    run->EnterRoom(room);
    for (const bool silent : {false, true}) {
      const Value slot = Slot(7, true);
      Mark();
      EXPECT_TRUE(Check(slot, silent));
      EXPECT_EQ(!Logged({"show_tooltip"}).empty(), room == kRoomBattle && !silent) << room << " " << silent;
      game_test::CallBuiltin("instance_destroy", {slot});
    }
  }
}

TEST_F(Progression, TheLessonsEndPutsTheHudBackAndGoesToTheTownLeavingTheStage) {
  // With both scripts only logged, the run stays where it is and the globals can be read as
  // `tutorial_end` left them. The log also fixes their order: stats first, then the town.
  run->LogInsteadOf<"return_to_town">();
  run->LogInsteadOf<"set_char_stats">();
  run->SetGlobal("g_tutorial_progression", 3);
  // Starting values far from the expected ones, so that 2, 14 and 466 prove the script wrote them:
  // -200 becomes 2, and the two -300 become 14 and 466.
  run->SetGlobal("g_stats_section_y", -200);
  run->SetGlobal("g_wounds_section_x", game_test::CallBuiltin("array_create", {2, -300}));
  run->SetGlobal("returning_from_dungeon", true);
  Mark();
  Call("tutorial_end", {});
  EXPECT_EQ(Logged({"set_char_stats", "return_to_town"}),
            (std::vector<std::string>{"set_char_stats()", "return_to_town()"}));
  EXPECT_EQ(Global("g_stats_section_y").Real(), 2);
  EXPECT_EQ(game_test::ArrayAt(Global("g_wounds_section_x"), 0).Real(), 14);
  EXPECT_EQ(game_test::ArrayAt(Global("g_wounds_section_x"), 1).Real(), 466);
  EXPECT_TRUE(Global("boss_slain").Truth());
  EXPECT_FALSE(Global("returning_from_dungeon").Truth());
  EXPECT_EQ(Global("g_tutorial_progression").Real(), 3);
}

}  // namespace
