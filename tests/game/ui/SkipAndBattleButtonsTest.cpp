// The conversation skip (at most 100 lines a click, only while the box is fully open, the final
// Greed fight's cut), the credits' end, the battle's hero change, the relocation end, Greed's
// voracity once a battle, and the map's key, which is spent only on a door that opens.
#include <algorithm>

#include "tests/game/battle/WeaselFightSupport.h"
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

constexpr int32_t kObjStatusEffect = 20;
constexpr int32_t kObjDialog = 46;
constexpr int32_t kObjDoor = 55;
constexpr int32_t kObjRoom = 66;
constexpr int32_t kObjBattle = 77;
constexpr int32_t kObjMap = 78;
constexpr int32_t kObjCredits = 92;

// The fixture builds conversation boxes by hand and counts typewriter skips, so the skip button
// can be tested without playing a real conversation up to the wanted line.
class SkipAndBattleButtons : public ActionRun {
 protected:
  Value Control() const { return Value(double(run->Instances(kObjControl).front()->id)); }
  // A conversation box in the given open state whose line is a real text element.
  Value Dialogue(double time) {
    const Value d = save_test::Make(kObjDialog);
    SetField(d, "time", time);
    SetField(d, "preboss_wait", -1);
    SetField(d, "box", Call("typeset", {"a line"}));
    // On the first of 200 lines by one speaker: longer than one skip goes.
    SetField(d, "text", game_test::CallBuiltin("array_create", {200, "a line"}));
    SetField(d, "char", game_test::CallBuiltin("array_create", {201, 1}));
    SetField(d, "tiny", game_test::CallBuiltin("array_create", {201, false}));
    SetField(d, "current_text", 0);
    SetField(d, "init", true);
    // The three waits start at 30, so a skip that clears them to -1 can be told from a click that
    // leaves them alone.
    for (const char* wait : {"dialog_wait", "dialog_wait_bgm", "dialog_force_countdown"}) SetField(d, wait, 30);
    return d;
  }
  size_t Skips() const {
    size_t n = 0;
    for (size_t i = mark_; i < run->Calls().size(); ++i) {
      // The comparison adds 1 for a match and 0 otherwise. Counting starts at mark_, so a Mark is
      // needed before the click being measured.
      n += run->Calls()[i].name == "__typeset_element_typewriter_skip";
    }
    return n;
  }
};

TEST_F(SkipAndBattleButtons, SkipAdvancesAnOpenBoxAtMostAHundredLinesAndLeavesAnOpeningOne) {
  // With the skip only logged, it has no effect on the text element, and the count shows how often
  // the loop went round.
  run->LogInsteadOf<"__typeset_element_typewriter_skip">();
  const Value skip = Btn(179);
  // Nothing to skip: nothing changes but the click.
  Mark();
  Click(skip);
  EXPECT_EQ(Skips(), 0u);
  EXPECT_EQ(Sounds(), std::vector<double>{19});

  struct Case {
    double time;
    size_t skipped;
    double wait;
  };
  // Of the three cases only time 1 is open: it gets 100 skips out of 200 lines and its waits go to
  // -1. At 0.5 and 0 there is no skip and the waits stay at 30.
  for (const Case& c : {Case{1, 100, -1}, Case{0.5, 0, 30}, Case{0, 0, 30}}) {
    const Value d = Dialogue(c.time);
    SetField(Control(), "flash_time", 0.5);
    Mark();
    Click(skip);
    EXPECT_EQ(Skips(), c.skipped) << "time " << c.time << ": the box stays open, so the loop ends at its bound";
    EXPECT_EQ(Field(d, "dialog_wait").Real(), c.wait) << c.time;
    EXPECT_EQ(Field(d, "dialog_force_countdown").Real(), c.wait) << c.time;
    EXPECT_FALSE(Field(d, "skipping").Truth()) << "skipping lasts only for the click";
    EXPECT_EQ(Field(Control(), "flash_time").Real(), 0) << "a flash is cut short";
    EXPECT_TRUE(Exists(d)) << "outside the final fight a box is never destroyed";
    // The box survives the click, so it has to be removed here before the next case makes its own.
    game_test::CallBuiltin("instance_destroy", {d});
  }
}

TEST_F(SkipAndBattleButtons, SkipEndsTheCreditsAndHidesTheDefeatedFleet) {
  const Value credits = save_test::Make(kObjCredits);
  SetField(credits, "credits_are_ending", false);
  // Both ships are the same object and differ only in their fleet field, which shows that the flag
  // decides which of them is hidden.
  const Value fleetShip = save_test::Make(54), other = save_test::Make(54);
  SetField(fleetShip, "fleet", true);
  SetField(other, "fleet", false);
  run->SetGlobal("fleet_defeated", true);
  Dialogue(1);
  Click(Btn(179));
  EXPECT_TRUE(Field(credits, "credits_are_ending").Truth());
  EXPECT_FALSE(Field(fleetShip, "visible").Truth());
  EXPECT_TRUE(Field(other, "visible").Truth());
}

// The fixture enters a real battle as the weasel fight and then turns the enemy into Greed by
// name, which is what the skip's final fight branch depends on here.
class GreedFight : public SkipAndBattleButtons {
 protected:
  void SetUp() override {
    SkipAndBattleButtons::SetUp();
    if (run == nullptr) return;
    game_test::SetUpWeaselFight(*run);
    run->EnterRoom(save_test::kRoomBattle);
    run->Frames(2);
    // This stops the set-up before front() is called on an empty list, which would be undefined
    // behaviour.
    ASSERT_FALSE(run->Instances(kObjBattle).empty());
    // The name is changed after the room has been entered and has run two frames, so the battle is
    // built with the weasel fight's data and only the name differs.
    game_test::CallBuiltin("array_set", {Global("g_character_name"), 1, "greed"});
    battle = Value(double(run->Instances(kObjBattle).front()->id));
  }
  Value battle;
};

TEST_F(GreedFight, SkipJumpsTheFinaleToItsLastStageAndCutsTheOpeningWordsOnceGreedIsHurt) {
  for (int32_t stage : {1, 2}) {
    run->SetGlobal("finale_progression", stage);
    Click(Btn(179));
    EXPECT_EQ(Global("finale_progression").Real(), 3) << stage;
    EXPECT_EQ(Field(battle, "finale_state").Real(), 5) << stage;
    EXPECT_TRUE(Field(battle, "finale_draw_gem").Truth()) << stage;
    // An alarm at 1 goes off on the next step, so the last stage follows the click at once.
    EXPECT_EQ(run->Alarm(run->Instances(kObjBattle).front(), 9), 1) << stage;
  }
  // Stage 3, the enemy hurt, a box still opening: the words go with a flash and sound 144.
  game_test::CallBuiltin("array_set", {Global("g_wounds"), 1, 3});
  game_test::CallBuiltin("array_set", {Global("g_life"), 1, 5});
  const Value d = Dialogue(0.4);
  Mark();
  Click(Btn(179));
  EXPECT_FALSE(Exists(d));
  EXPECT_EQ(Sounds(), (std::vector<double>{144, 19}));
  EXPECT_GT(Field(Control(), "flash_time").Real(), 0);
  // Greed unhurt: the opening box stays.
  game_test::CallBuiltin("array_set", {Global("g_wounds"), 1, 5});
  const Value kept = Dialogue(0.4);
  Click(Btn(179));
  EXPECT_TRUE(Exists(kept));
}

TEST_F(GreedFight, VoracityIsQueuedOnceABattleAndTheRelocationEndOffersIt) {
  run->LogInsteadOf<"set_icon_shine">();
  const Value queue = Global("g_new_draft_queue");
  // The queue is emptied first, so the size of 2 checked below comes from this button alone.
  game_test::CallBuiltin("ds_queue_clear", {queue});
  SetField(battle, "greeds_greed", false);
  for (int32_t click = 0; click < 2; ++click) {
    run->SetGlobal("g_greed_voracity_pause", true);
    // The click destroys the button, so the second pass needs a new one, and the pause flag is
    // raised again for the same reason. The greeds_greed flag is not reset, and it holds the queue
    // at 2.
    const Value accept = Btn(186);
    Click(accept);
    EXPECT_FALSE(Exists(accept));
    EXPECT_FALSE(Global("g_greed_voracity_pause").Truth());
    EXPECT_TRUE(Global("g_paused").Truth());
    EXPECT_EQ(game_test::CallBuiltin("ds_queue_size", {queue}).Real(), 2) << "the second click queues nothing";
    EXPECT_TRUE(Field(battle, "greeds_greed").Truth());
  }
  // A queue gives back its entries in the order they went in, so this also checks that END follows
  // VORACITY.
  EXPECT_EQ(std::string(game_test::CallBuiltin("ds_queue_dequeue", {queue}).Text()), "VORACITY");
  EXPECT_EQ(std::string(game_test::CallBuiltin("ds_queue_dequeue", {queue}).Text()), "END");

  // Ending the relocation decays the hero's relocation effect and offers the voracity button.
  run->LogInsteadOf<"show_tooltip">();
  run->LogInsteadOf<"tooltip_clear">();
  // The two effects share index 7 and differ in alignment, 0 for the hero and 1 for the enemy.
  // Only the hero's may get a decay_time of 1.
  const Value relocation = save_test::Make(kObjStatusEffect), enemys = save_test::Make(kObjStatusEffect);
  for (const Value& e : {relocation, enemys}) {
    SetField(e, "index", 7);
    SetField(e, "decay_time", 0);
  }
  SetField(relocation, "alignment", 0);
  SetField(enemys, "alignment", 1);
  run->SetGlobal("relocate", true);
  run->SetGlobal("g_greed_voracity_pause", true);
  Mark();
  Click(Btn(140));
  EXPECT_FALSE(Global("relocate").Truth());
  EXPECT_EQ(Field(relocation, "decay_time").Real(), 1);
  EXPECT_EQ(Field(enemys, "decay_time").Real(), 0);
  const std::string offer = "show_tooltip(\"" + std::string(Call("gtxt", {7953}).Text()) + "\",0,186,0)";
  EXPECT_EQ(Logged({"show_tooltip", "tooltip_clear"}), std::vector<std::string>{offer});
  // Without the voracity pause there is nothing to offer, so the same button clears the tooltip
  // instead of showing one.
  run->SetGlobal("g_greed_voracity_pause", false);
  Mark();
  Click(Btn(140));
  EXPECT_EQ(Logged({"show_tooltip", "tooltip_clear"}), std::vector<std::string>{"tooltip_clear()"});
}

TEST_F(GreedFight, TheHeroChangeIsRefusedWhileUnavailable) {
  run->LogInsteadOf<"scr_change_character_on_battle">();
  const Value change = Btn(165);
  // These values are the sources the accepted change copies: the selected hero 2 becomes
  // prev_selected_char, and the default offset 40 becomes char_x_offset.
  SetField(battle, "current_selected_char", 2);
  SetField(battle, "char_x_offset_def", 40);
  SetField(change, "available", false);
  Mark();
  Click(change);
  // A refusal plays 71 and an accepted change 53; the click's own sound 19 follows in both cases.
  EXPECT_EQ(Sounds(), (std::vector<double>{71, 19}));
  EXPECT_TRUE(Logged({"scr_change_character_on_battle"}).empty());
  SetField(change, "available", true);
  // A hover time other than 0 is needed to see that the accepted click resets it.
  SetField(change, "mouseover_time", 9);
  Mark();
  Click(change);
  EXPECT_EQ(Sounds(), (std::vector<double>{53, 19}));
  EXPECT_EQ(Logged({"scr_change_character_on_battle"}).size(), 1u);
  EXPECT_EQ(Field(battle, "prev_selected_char").Real(), 2);
  EXPECT_EQ(Field(battle, "char_x_offset").Real(), 40);
  EXPECT_EQ(Field(change, "mouseover_time").Real(), 0);
  EXPECT_TRUE(Field(change, "clicked_once").Truth());
}

// The map's rooms and doors as fields on their objects: the hero's room at (2, 3).
class DoorKey : public SkipAndBattleButtons {
 protected:
  void SetUp() override {
    SkipAndBattleButtons::SetUp();
    if (run == nullptr) return;
    // Logging light_room in place of running it means no room really becomes lit, so a room beside
    // two opened doors is asked for twice.
    run->LogInsteadOf<"light_room">();
    map = save_test::Make(kObjMap);
    SetField(map, "near_locked_door", true);
    heroRoom = Room(2, 3, false);
    beside = Room(2, 4, true);
    far = Room(5, 5, false);
    run->SetGlobal("g_hero_x", 2);
    run->SetGlobal("g_hero_y", 3);
    run->SetGlobal("g_key_count", 2);
  }
  Value Room(double x, double y, bool lit) {
    const Value r = save_test::Make(kObjRoom);
    SetField(r, "xpos", x);
    SetField(r, "ypos", y);
    SetField(r, "lit", lit);
    return r;
  }
  // A door joins two rooms, and either one may be the hero's. It starts with lock_opening false,
  // so a true afterwards comes from the click.
  Value Door(const Value& a, const Value& b, bool locked) {
    const Value d = save_test::Make(kObjDoor);
    SetField(d, "locked", locked);
    SetField(d, "lock_opening", false);
    SetField(d, "parent_room", a);
    SetField(d, "second_parent_room", b);
    return d;
  }
  Value map, heroRoom, beside, far;
};

TEST_F(DoorKey, OneKeyOpensEveryLockedDoorOfTheHerosRoomAndLightsBothSides) {
  // The hero's room is the first parent of one door and the second parent of the other, so both
  // sides of the match are covered.
  const Value first = Door(heroRoom, beside, true), second = Door(far, heroRoom, true);
  // Each of these fails one condition: the first is locked but not in the hero's room, the second
  // is in it but not locked.
  const Value elsewhere = Door(far, beside, true), open = Door(heroRoom, far, false);
  Mark();
  Click(Btn(185));
  EXPECT_EQ(Global("g_key_count").Real(), 1);
  EXPECT_FALSE(Field(map, "near_locked_door").Truth());
  EXPECT_TRUE(Field(first, "lock_opening").Truth());
  EXPECT_TRUE(Field(second, "lock_opening").Truth());
  EXPECT_FALSE(Field(elsewhere, "lock_opening").Truth());
  EXPECT_FALSE(Field(open, "lock_opening").Truth());
  // The unlit rooms beside each opened door: the hero's and the far one, not the lit one.
  auto lit = Logged({"light_room"});
  // Both lists are sorted because the order in which rooms are lit is not part of what is checked.
  std::sort(lit.begin(), lit.end());
  const auto lighting = [](const Value& room) { return "light_room(" + std::to_string(room.Int()) + ")"; };
  // The first door lights the hero's room and skips the lit one beside it; the second lights the
  // far room and the hero's room again, which makes three calls.
  std::vector<std::string> expected{lighting(heroRoom), lighting(far), lighting(heroRoom)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lit, expected);
  // Sound 169 plays once for each door opened, although the two doors cost one key together.
  EXPECT_EQ(Sounds(), (std::vector<double>{169, 169, 19}));
}

// The key is spent on the click, even where no locked door of the hero's room takes it (the
// button is live only while one waits there).
TEST_F(DoorKey, TheKeyIsSpentOnTheClickEvenWithNoDoorToOpen) {
  Door(far, beside, true);
  Click(Btn(185));
  EXPECT_EQ(Global("g_key_count").Real(), 1);
  EXPECT_FALSE(Field(map, "near_locked_door").Truth());
  // A hero off every room spends it too.
  run->SetGlobal("g_key_count", 2);
  SetField(map, "near_locked_door", true);
  // No room lies at (9, 3), so the locked door made below belongs to a room the hero is not in,
  // and the count still drops from 2 to 1.
  run->SetGlobal("g_hero_x", 9);
  Door(heroRoom, beside, true);
  Click(Btn(185));
  EXPECT_EQ(Global("g_key_count").Real(), 1);
}

}  // namespace
}  // namespace action_test
