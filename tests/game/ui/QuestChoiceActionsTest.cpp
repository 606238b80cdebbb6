// The quest board's buttons: the first click plays the introduction (behind the shutters in
// chapter 2) and shows no description; a later one shows the description with the embark button,
// or the other text and none from intro value 5 on; nothing while the shutters move. Another
// hero's quest swaps the hero. Embarking with amsidian warns once.
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

// The bag holds one amsidian (the count reads the slots its buttons show).
RValue* CarriesOne(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, Value(1));
}

// The fixture replaces the three scripts a quest click can end in with log entries, so a test
// reads what was asked for from the log and no tooltip, conversation or save comes of it.
class QuestChoice : public ActionRun {
 protected:
  void SetUp() override {
    ActionRun::SetUp();
    // The base set-up can leave run null; the lines below dereference it, so the set-up has to
    // stop here.
    if (run == nullptr) return;
    run->LogInsteadOf<"show_tooltip">();
    run->LogInsteadOf<"dialog_create">();
    run->LogInsteadOf<"save_quest_progression">();
    town = town_test::MakeTown();
    // The swap test depends on this pair: one step of 0.1 down from the full time of 1 gives the
    // 0.9 it expects.
    SetField(town, "char_switch_speed", 0.1);
    SetField(town, "char_switch_time", 1);
    // Zero means the shutters stand still. With any step already taken, a click would show nothing
    // and the tests of the introduction and description would fail.
    SetField(Control(), "shutters_time", 0);
    run->SetGlobal("g_quest_intro", Array({false, false, false}));
    // The middle description carries two different colour tags, so the expected text can show that
    // both are rewritten to black while the words stay.
    run->SetGlobal("g_quest_desc", Array({"zero", "one [c_yellow]gold[c_blue] and sea", "two"}));
  }
  Value Control() const { return Value(double(run->Instances(kObjControl).front()->id)); }
  void Chapter(int32_t chapter) {
    run->SetGlobal("DIP_map_testing_enabled", true);
    run->SetGlobal("DIP_current_chapter", chapter);
  }
  // The slot goes into subimage, and the slot, not the quest number, picks the entry of
  // g_quest_intro and g_quest_desc. Tests that give the two different numbers rely on this.
  Value Quest(int32_t character, int32_t quest, int32_t slot, int32_t dialog) {
    const Value b = Btn(144);
    SetField(b, "character", character);
    SetField(b, "zone", 3);
    SetField(b, "quest", quest);
    SetField(b, "subimage", slot);
    SetField(b, "dialog", dialog);
    return b;
  }
  // The calls come back in the order they were made since the last Mark, not in the order of the
  // names listed here, so a comparison also checks what happened first.
  std::vector<std::string> Asked() const { return Logged({"show_tooltip", "dialog_create", "save_quest_progression"}); }
  Value town;
};

TEST_F(QuestChoice, TheFirstClickPlaysTheIntroductionAndTheSecondOffersTheEmbark) {
  Chapter(1);
  const Value quest = Quest(0, 1, 1, 40);
  Mark();
  Click(quest);
  // The progression is saved before the conversation opens, and 40 is the dialog field of the
  // clicked button.
  EXPECT_EQ(Asked(), (std::vector<std::string>{"save_quest_progression()", "dialog_create(40)"}));
  EXPECT_TRUE(town::At(Global("g_quest_intro"), 1).Truth());
  EXPECT_EQ(Global("quest_intro_played").Real(), 1);
  EXPECT_EQ(Global("g_current_quest").Real(), 1);
  EXPECT_EQ(Global("g_current_zone").Real(), 3);
  EXPECT_EQ(Global("g_current_quest_slot").Real(), 1);
  EXPECT_EQ(Field(Control(), "quest_inc").Real(), 1) << "the quest banner starts";
  Mark();
  Click(quest);
  // Argument 145 is the object of the embark button, the same one the embark tests click. The
  // description is entry 1, with yellow and blue both turned to black.
  const std::string described = "show_tooltip(\"one [c_black]gold[c_black] and sea\",0,145,0,0,-1,10)";
  EXPECT_EQ(Asked(), std::vector<std::string>{described});
  EXPECT_EQ(Sounds(), std::vector<double>{19});
}

TEST_F(QuestChoice, InChapterTwoTheShuttersCloseOntoTheIntroductionAndHoldTheNextClick) {
  Chapter(2);
  const Value quest = Quest(0, 2, 2, 41);
  // The shutters start at 0, so a single step of this speed leaves the 0.05 checked below.
  SetField(Control(), "shutters_speed", 0.05);
  Mark();
  Click(quest);
  EXPECT_EQ(Asked(), std::vector<std::string>{"save_quest_progression()"});
  EXPECT_EQ(Field(Control(), "shutters_dialog").Real(), 41);
  EXPECT_EQ(Field(Control(), "shutters_room").Real(), -1);
  EXPECT_EQ(Field(Control(), "shutters_inc").Real(), 1);
  EXPECT_DOUBLE_EQ(Field(Control(), "shutters_time").Real(), 0.05);
  EXPECT_EQ(Sounds(), (std::vector<double>{205, 19}));
  // While the shutters move a click still makes its quest current but shows nothing, silently.
  const Value other = Quest(0, 0, 0, 0);
  // Slot 0 counts as already introduced, so this click would show its description if the shutters
  // stood still. They are still at 0.05 from the first click, and that alone keeps it quiet.
  run->SetGlobal("g_quest_intro", Array({true, false, true}));
  Mark();
  Click(other);
  EXPECT_TRUE(Asked().empty());
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Global("g_current_quest").Real(), 0);
}

TEST_F(QuestChoice, AnIntroValueOfFiveOrMoreShowsTheOtherTextWithoutEmbark) {
  Chapter(4);
  run->SetGlobal("g_gamepad_mode_enabled", true);
  // The value -7 is a marker: gamepad mode is on, so a tooltip with a button would move the cursor
  // away from it.
  SetField(Control(), "gp_current_btn", -7);
  // The quest clicked below is number 2 in slot 0, so it reads the 5 in entry 0. Looking up by
  // quest number would find 0 and play the introduction instead.
  run->SetGlobal("g_quest_intro", Array({5, 0, 0}));
  Mark();
  Click(Quest(0, 2, 0, 0));
  // The expected words come from the same text lookup the game uses, so a change of wording does
  // not break the test. In the call below, -1 stands where the embark button's 145 would be.
  const std::string text = Call("gtxt", {7077}).Text();
  EXPECT_EQ(Asked(), std::vector<std::string>{"show_tooltip(\"" + text + "\",0,-1,0,0,-1,10)"});
  EXPECT_EQ(Field(Control(), "gp_current_btn").Real(), -7) << "no button: the cursor stays";
}

TEST_F(QuestChoice, AnotherHerosQuestSwapsTheHero) {
  Chapter(4);
  run->SetGlobal("g_character_class", 0);
  run->SetGlobal("g_quest_intro", Array({true, true, true}));
  Click(Quest(2, 1, 1, 0));
  EXPECT_EQ(Global("g_character_class").Real(), 2);
  EXPECT_DOUBLE_EQ(Field(town, "char_switch_time").Real(), 0.9);
  EXPECT_EQ(Field(town, "char_switch_inc").Real(), -1);
  // The same hero again: no swap.
  SetField(town, "char_switch_inc", 0);
  // The hero is now 2 and the button asks for 2, so char_switch_inc keeps the 0 just written; a
  // second swap would set it to -1 again.
  Click(Quest(2, 1, 1, 0));
  EXPECT_EQ(Field(town, "char_switch_inc").Real(), 0);
}

TEST_F(QuestChoice, EmbarkingWithoutAmsidianStartsTheRunOnTheFirstFloor) {
  run->LogInsteadOf<"run_start">();
  run->LogInsteadOf<"inv_count">();  // answers undefined: no amsidian carried
  // With the warning not yet given, the direct start below can only come from the empty bag.
  run->SetGlobal("amsidian_warning", false);
  Mark();
  Click(Btn(145));
  // The bag is counted before the run starts; the other order would let a carried stone through
  // without its warning.
  EXPECT_EQ(Logged({"run_start", "inv_count"}), (std::vector<std::string>{"inv_count(72)", "run_start()"}));
  EXPECT_EQ(Global("g_dungeon_floor").Real(), 1);
  EXPECT_FALSE(Global("g_quick_save").Truth());
  EXPECT_FALSE(Global("elevator_used").Truth());
}

TEST_F(QuestChoice, CarriedAmsidianIsWarnedAboutOnce) {
  run->LogInsteadOf<"run_start">();
  run->OverrideScript("ksl_Script_inv_count", CarriesOne);
  run->SetGlobal("amsidian_warning", false);
  const Value embark = Btn(145);
  // The control object must hold this button as the tooltip's own, since that is the link by which
  // the click can remove it.
  SetField(Control(), "speech_bubble_button", embark);
  Mark();
  Click(embark);
  EXPECT_FALSE(Exists(embark)) << "the tooltip's button makes way for the warning's";
  const std::string warning = Call("gtxt", {942}).Text();
  EXPECT_EQ(Asked(), std::vector<std::string>{"show_tooltip(\"" + warning + "\",0,145,0,0,-1,10)"});
  EXPECT_EQ(Sounds(), (std::vector<double>{101, 19}));
  EXPECT_TRUE(Global("amsidian_warning").Truth());
  EXPECT_TRUE(Logged({"run_start"}).empty());
  Mark();
  // The first button is gone, so a new one is clicked. The bag still answers 1, but
  // amsidian_warning is now true and the run starts.
  Click(Btn(145));
  EXPECT_EQ(Logged({"run_start"}), std::vector<std::string>{"run_start()"});
}

}  // namespace
}  // namespace action_test
