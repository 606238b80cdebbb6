// The title menu's click actions: the save-slot page lists the slots found in the save folder
// (stray files passed over), a slot loads or leads to the new-game page, a slot is deleted
// after its confirmation, the leaderboard and back, and the challenge run's start and question.
#include "tests/game/harness/CallSequence.h"
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

// Builds title menu buttons by type number, clicks them and checks what the click leaves behind:
// globals, fields of the menu object, files in the save folder, sounds and logged calls. The menu
// object's fadeout_dest carries most outcomes: -1 means no fade was started, -2 loads a save, -3
// starts a challenge run and -4 quits. Buttons, files and the menu object have to exist before the
// click that reads them. Mark() goes right before a click so that sounds and calls from the
// preparation are not counted.
constexpr int32_t kPageNewGame = 208;

class TitleMenuActions : public ActionRun {
 protected:
  // The base set-up can end without a run or with a fatal failure, and the globals can't be set
  // then.
  void SetUp() override {
    ActionRun::SetUp();
    if (!run || HasFatalFailure()) return;
    run->SetGlobal("g_menu_current", 202);
    run->SetGlobal("g_menu_previous", 201);
  }
  // The slot page's buttons as the page lays them out: a caption above, the three slots, back.
  void SlotPage() {
    // The heights matter to the lifting checks: 40 for the caption, 80, 110 and 140 for the slots,
    // and 200 for back, which lies below them all.
    above = Btn(131, 100, 40);
    for (int32_t i = 0; i < 3; ++i) {
      slots[i] = Btn(108, 100, 80 + 30 * i);
      SetField(slots[i], "pos", i);
      SetField(slots[i], "menu", 202);
    }
    back = Btn(109, 100, 200);
  }
  std::string Caption(const Value& b) const { return Field(b, "text").Text(); }
  std::string Text(int32_t id) const { return Call("gtxt", {id}).Text(); }
  // Players see slots counted from 1 while pos counts from 0, so callers pass pos + 1.
  std::string SlotPrefix(int32_t n) const { return Text(5514) + " " + std::to_string(n) + ": "; }
  // Call SlotPage first when its buttons are to be relabelled or moved, since the click works on
  // the buttons that exist at that moment.
  void OpenSlotPage() {
    const Value opener = Btn(102, 300, 300);
    Mark();
    Click(opener);
  }
  std::vector<std::string> Logged(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }

  Value above, back, slots[3];
};

TEST_F(TitleMenuActions, WithNoSavesEverySlotGetsItsNumberAndNoDeleteButton) {
  SlotPage();
  // Read before the click, because the click puts the slot's prefix in front of the caption
  // already there.
  const std::string captions[3] = {Caption(slots[0]), Caption(slots[1]), Caption(slots[2])};
  OpenSlotPage();
  EXPECT_EQ(Logged({"menu_goto"}), std::vector<std::string>{"menu_goto(202)"});
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Caption(slots[i]), SlotPrefix(i + 1) + captions[i]) << i;
  EXPECT_TRUE(ButtonsOfType(115).empty());
  EXPECT_EQ(Field(above, "y").Real(), 40) << "nothing listed, nothing moves";
  EXPECT_FALSE(Global("g_challenge_mode").Truth());
  // Each list has one entry per slot even when nothing is saved, so it can be indexed by pos.
  for (const char* list : {"g_save_names", "g_save_bm_names", "g_save_previews"}) {
    EXPECT_EQ(town_test::Length(Global(list)), 3) << list;
  }
}

TEST_F(TitleMenuActions, ACheckpointOnlySlotIsListedWithItsCopyAndADeleteButtonForTheCopy) {
  SaveSlot(0, true);
  // Makes sure that only the checkpoint file is there; with a plain save beside it, the slot would
  // not be checkpoint-only.
  ASSERT_TRUE(SaveFileExists("0.checkpoint.hlm"));
  ASSERT_FALSE(SaveFileExists("0.hlm"));
  SlotPage();
  OpenSlotPage();
  EXPECT_TRUE(Field(slots[0], "bm").Truth());
  EXPECT_EQ(std::string(town::At(Global("g_save_names"), 0).Text()), "");
  const std::string name = town::At(Global("g_save_bm_names"), 0).Text();
  EXPECT_NE(name, "0.checkpoint.hlm") << "the file name gives way to the slot's display name";
  EXPECT_EQ(Caption(slots[0]), SlotPrefix(1) + name);
  const std::vector<Value> deletes = ButtonsOfType(115);
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(Field(deletes[0], "pos").Real(), 0);
  EXPECT_TRUE(Field(deletes[0], "bm").Truth());
  EXPECT_EQ(Field(deletes[0], "menu").Real(), 202);
  EXPECT_EQ(Field(deletes[0], "base_depth").Real(), -10);
  // Compared with the slot's height after the click, so the delete button has to stand beside the
  // slot where it ends up, not where it was laid out.
  EXPECT_EQ(Field(deletes[0], "y").Real(), Field(slots[0], "y").Real());
}

// The game's own files, names beginning with 3 or more and files a player dropped in the folder
// are passed over: none raises an error, none is listed.
TEST_F(TitleMenuActions, StrayFilesAndSlotsFromThreeOnArePassedOver) {
  // The names try different ways to miss: no number at all, a number outside 0 to 2, a minus sign,
  // nothing before the extension, and a valid digit that doesn't come first, as in x2.hlm.
  for (const char* name : {"notes.hlm", "3.hlm", "7.checkpoint.hlm", "-1.hlm", ".hlm", "challenge.hlm",
                           "challengerun.hlm", "map.hlm", "bank.hlm", "x2.hlm"}) {
    WriteSaveFile(name, "stray");
  }
  SlotPage();
  OpenSlotPage();
  EXPECT_TRUE(run->ScriptErrors().empty());
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::string(town::At(Global("g_save_names"), i).Text()), "") << i;
    EXPECT_EQ(std::string(town::At(Global("g_save_bm_names"), i).Text()), "") << i;
  }
  EXPECT_TRUE(ButtonsOfType(115).empty());
}

// The lifts add up from below. Slot 2 raises everything from 140 upwards, slot 1 everything from
// 110 and slot 0 everything from 80, so the caption and slot 0 move three times (54), slot 1 twice
// (36) and slot 2 once (18).
TEST_F(TitleMenuActions, EachListedSlotLiftsTheButtonsAboveItAndItselfBy18) {
  SaveSlot(0, false);
  SaveSlot(1, false);
  SaveSlot(2, false);
  SlotPage();
  OpenSlotPage();
  EXPECT_EQ(Field(above, "y").Real(), 40 - 54) << "above all three slots";
  EXPECT_EQ(Field(slots[0], "y").Real(), 80 - 54);
  EXPECT_EQ(Field(slots[1], "y").Real(), 110 - 36);
  EXPECT_EQ(Field(slots[2], "y").Real(), 140 - 18);
  EXPECT_EQ(Field(back, "y").Real(), 200) << "below every slot";
  EXPECT_EQ(ButtonsOfType(115).size(), 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(Field(slots[i], "bm").Truth()) << i;
}

TEST_F(TitleMenuActions, ASavedSlotLoadsAsAPreviewAndTheMenuFadesIntoTheGame) {
  run->SetGlobal("g_gold", 321);
  SaveSlot(2, false);
  // Gold is cleared after saving, so 321 can only come back from the file.
  run->SetGlobal("g_gold", 0);
  const Value menu = MenuObject();
  const Value slot = Btn(108);
  SetField(slot, "pos", 2);
  // A value other than 0, so that the reset by the click shows.
  run->SetGlobal("g_tutorial_progression", 3);
  Mark();
  Click(slot);
  EXPECT_EQ(std::string(Global("g_current_save").Text()), "2.hlm");
  EXPECT_EQ(Global("g_current_slot").Real(), 2);
  EXPECT_EQ(Global("g_gold").Real(), 321) << "the preview restores the saved progress";
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -2);
  EXPECT_EQ(Global("g_tutorial_progression").Real(), 0);
  EXPECT_EQ(Sounds(), std::vector<double>{19});
}

// The file taken changes with the button's bm field, but the current slot is still the plain
// number 2.
TEST_F(TitleMenuActions, SlotTwosCheckpointButtonLoadsItsCheckpointFile) {
  SaveSlot(2, true);
  const Value menu = MenuObject();
  const Value slot = Btn(108);
  SetField(slot, "pos", 2);
  SetField(slot, "bm", true);
  Click(slot);
  EXPECT_EQ(std::string(Global("g_current_save").Text()), "2.checkpoint.hlm");
  EXPECT_EQ(Global("g_current_slot").Real(), 2);
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -2);
}

TEST_F(TitleMenuActions, AnEmptySlotLeadsToTheNewGamePage) {
  const Value menu = MenuObject();
  const Value slot = Btn(108);
  SetField(slot, "pos", 1);
  Mark();
  Click(slot);
  EXPECT_EQ(Logged({"menu_goto"}), std::vector<std::string>{"menu_goto(208)"});
  // The save's name is chosen already here, although no such file exists yet.
  EXPECT_EQ(std::string(Global("g_current_save").Text()), "1.hlm");
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -1);
  EXPECT_EQ(Sounds(), std::vector<double>{19});
}

// A file the reader rejects: the refusal sound instead of the click, and the menu stays.
TEST_F(TitleMenuActions, ARejectedSaveGivesTheRefusalSoundAndLeavesTheMenu) {
  const Value menu = MenuObject();
  // The second text has a zero byte inside, so its length is given; without it the string would
  // end after 1.09. The 14 counts 4 characters, the zero byte, 8 more characters and the literal's
  // own terminator.
  for (const std::string& bytes : {std::string("not a save at all"), std::string("1.09\0{ broken", 14)}) {
    WriteSaveFile("0.hlm", bytes);
    const Value slot = Btn(108);
    SetField(slot, "pos", 0);
    // Starts above 0 so that the reset by the refused click can be seen.
    SetField(slot, "mouseover_time", 5);
    Mark();
    Click(slot);
    EXPECT_EQ(Sounds(), std::vector<double>{71});
    EXPECT_FALSE(Field(slot, "sfx").Truth());
    EXPECT_EQ(Field(slot, "mouseover_time").Real(), 0);
    EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -1);
    EXPECT_TRUE(Logged({"menu_goto"}).empty());
  }
}

TEST_F(TitleMenuActions, DeletingASlotAsksFirstThenRemovesItsFileAndItsCheckpointCopy) {
  SaveSlot(1, false);
  SaveSlot(1, true);
  SaveSlot(2, true);
  ASSERT_TRUE(SaveFileExists("1.hlm") && SaveFileExists("1.checkpoint.hlm") && SaveFileExists("2.checkpoint.hlm"));
  run->SetGlobal("g_gamepad_mode_enabled", true);
  // Two load buttons with different pos values: the delete button has to find the one that shares
  // its own pos, here 1, and leave slot 2 alone.
  const Value slot1 = Btn(108), slot2 = Btn(108, 100, 130);
  SetField(slot1, "pos", 1);
  SetField(slot2, "pos", 2);
  SetField(slot2, "bm", true);
  const Value del = Btn(115);
  SetField(del, "pos", 1);
  const Value backBtn = Btn(109);
  Mark();
  Click(del);
  EXPECT_EQ(Sounds(), (std::vector<double>{177, 19}));
  EXPECT_EQ(Logged({"menu_goto"}), std::vector<std::string>{"menu_goto(212)"});
  EXPECT_EQ(std::string(Global("save_to_delete").Text()), "1.hlm");
  EXPECT_EQ(Global("save_to_delete_pos").Real(), 1);
  // With a gamepad the focus lands on back, so pressing on without looking does not delete the
  // save.
  EXPECT_EQ(Field(Value(double(run->Instances(kObjControl).front()->id)), "gp_current_btn"), backBtn);

  const Value confirm = Btn(172);
  Mark();
  Click(confirm);
  EXPECT_EQ(Sounds(), (std::vector<double>{195, 19}));
  EXPECT_FALSE(SaveFileExists("1.hlm"));
  EXPECT_FALSE(SaveFileExists("1.checkpoint.hlm")) << "the copy goes with its slot";
  EXPECT_TRUE(SaveFileExists("2.checkpoint.hlm"));
  EXPECT_TRUE(ButtonsOfType(108).empty());
  EXPECT_FALSE(Exists(confirm));
  EXPECT_EQ(std::string(Global("save_to_delete").Text()), "");
  // Both globals are reset, so no slot stays marked for deletion after the answer.
  EXPECT_EQ(Global("save_to_delete_pos").Real(), -1);

  // Slot 2's load button is its checkpoint copy: that file goes, and no further copy is found.
  SaveSlot(2, false);
  // A new load button is needed, as the confirmation removed the earlier ones. The delete button
  // gets only a pos; the checkpoint name comes from the bm field of this load button.
  const Value again = Btn(108);
  SetField(again, "pos", 2);
  SetField(again, "bm", true);
  const Value del2 = Btn(115);
  SetField(del2, "pos", 2);
  Click(del2);
  EXPECT_EQ(std::string(Global("save_to_delete").Text()), "2.checkpoint.hlm");
  Click(Btn(172));
  EXPECT_FALSE(SaveFileExists("2.checkpoint.hlm"));
  EXPECT_TRUE(SaveFileExists("2.hlm"));
}

TEST_F(TitleMenuActions, LeaderboardBackAndQuit) {
  const Value menu = MenuObject();
  // Any value but 0 would do; it shows that opening the leaderboard restarts its animation state.
  SetField(menu, "lb_anim_state", 9);
  Mark();
  Click(Btn(103));
  EXPECT_EQ(Field(menu, "lb_anim_state").Real(), 0);
  EXPECT_EQ(Logged({"menu_goto"}), std::vector<std::string>{"menu_goto(207)"});

  struct Case {
    int32_t page;
    double animState;  // -1: the leaderboard is left alone
    std::vector<std::string> turns;
  };
  // Pages 207 and 205 only start a leaderboard animation, with its timer back at 0, and turn no
  // page at once. The others go straight to the button's menu_back page and leave the timer at 7.
  const Case cases[] = {{207, 1, {}}, {205, 3, {}}, {212, -1, {"menu_goto(201)"}},
                        {203, -1, {"menu_goto(201)"}}, {204, -1, {"menu_goto(201)"}}};
  for (const Case& c : cases) {
    // Set again for each page, so that a state left by the case before can't pass for this one's
    // result.
    SetField(menu, "lb_anim_state", -1);
    SetField(menu, "lb_anim_timer", 7);
    run->SetGlobal("g_menu_current", c.page);
    const Value b = Btn(109);
    SetField(b, "menu_back", 201);
    const Value preview = save_test::Make(kObjDie), plain = save_test::Make(kObjDie);
    SetField(preview, "colorblind", true);
    SetField(plain, "colorblind", false);
    Mark();
    Click(b);
    EXPECT_EQ(Field(menu, "lb_anim_state").Real(), c.animState) << c.page;
    EXPECT_EQ(Field(menu, "lb_anim_timer").Real(), c.animState < 0 ? 7 : 0) << c.page;
    EXPECT_EQ(Logged({"menu_goto"}), c.turns) << c.page;
    EXPECT_EQ(Exists(preview), c.page != 204) << "the colour preview dice go with page 204";
    EXPECT_TRUE(Exists(plain)) << c.page;
  }

  Click(Btn(105));
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -4);
}

TEST_F(TitleMenuActions, AChallengeRunStartsAtOnceOrAsksWhenOneIsSaved) {
  const Value menu = MenuObject();
  const Value portrait = Btn(154);
  SetField(portrait, "pos", 2);
  Click(portrait);
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -3);
  EXPECT_EQ(Field(menu, "fadeout_pos").Real(), 2);

  // Clears the result of the first click, which would otherwise look like a start without an
  // answer.
  SetField(menu, "fadeout_dest", -1);
  SetField(menu, "fadeout_pos", -1);
  // The content is plain text, so it is the file's presence that brings up the question.
  WriteSaveFile("challengerun.hlm", "saved run");
  run->SetGlobal("g_gamepad_mode_enabled", true);
  Click(portrait);
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -1) << "nothing starts before the answer";
  EXPECT_EQ(Field(menu, "fadeout_pos").Real(), 2);
  EXPECT_TRUE(Global("g_delete_save_promt").Truth());
  const std::vector<Value> cancel = ButtonsOfType(2013), confirm = ButtonsOfType(2012);
  ASSERT_EQ(cancel.size(), 1u);
  ASSERT_EQ(confirm.size(), 1u);
  // As with deleting, the gamepad's focus starts on the answer that changes nothing.
  EXPECT_EQ(Field(Value(double(run->Instances(kObjControl).front()->id)), "gp_current_btn"), cancel[0]);

  Click(cancel[0]);
  EXPECT_FALSE(Global("g_delete_save_promt").Truth());
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -1);

  Click(portrait);
  // Looked up again after the second question instead of reusing the button found for the first.
  Click(ButtonsOfType(2012).at(0));
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -3);
  EXPECT_EQ(Field(menu, "fadeout_pos").Real(), 2);
  EXPECT_FALSE(Global("g_delete_save_promt").Truth());

  SetField(menu, "fadeout_dest", -1);
  // Continuing the saved run fades with -2, like loading a slot; the two challenge flags tell them
  // apart.
  Click(Btn(2009));
  EXPECT_EQ(Field(menu, "fadeout_dest").Real(), -2);
  EXPECT_TRUE(Global("g_challenge_mode").Truth());
  EXPECT_TRUE(Global("loading_challenge").Truth());
  EXPECT_FALSE(Global("challenge_mode_victory").Truth());
}

TEST_F(TitleMenuActions, InTownThePortraitChoosesTheHeroOnce) {
  // The same portrait button acts differently in town, so the room is entered and stepped until
  // the town object exists.
  run->EnterRoom(2);
  run->Frames(2);
  ASSERT_FALSE(run->Instances(town::kObjTown).empty());
  const Value townObject(double(run->Instances(town::kObjTown).front()->id));
  // Two distinct marks: 5 stays if the click changes nothing, and 77 shows that choosing another
  // hero set the offset to its default.
  SetField(townObject, "shopkeep_x_offset_def", 77);
  SetField(townObject, "char_x_offset", 5);
  run->SetGlobal("g_character_class", 0);
  const Value portrait = Btn(154);
  SetField(portrait, "pos", 0);
  Mark();
  Click(portrait);
  EXPECT_EQ(Field(townObject, "char_x_offset").Real(), 5) << "the current hero again";
  EXPECT_EQ(ButtonsOfType(145).size(), 1u) << "the tooltip brings the embark button";
  SetField(portrait, "pos", 1);
  Click(portrait);
  EXPECT_EQ(Global("g_character_class").Real(), 1);
  EXPECT_EQ(Field(townObject, "char_x_offset").Real(), 77);
}

}  // namespace
}  // namespace action_test
