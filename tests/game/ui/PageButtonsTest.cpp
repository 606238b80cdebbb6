// The pause menu's page buttons on the real menu object: the page changes and the options'
// first page, back (refused during a page change, the close in the title rooms, the options
// written whenever an options page is left), the arrows' wraps on the menu and on the journal,
// the sound test and the tutorial skip.
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

constexpr int32_t kObjJournalNew = 22;
constexpr int32_t kObjSoundTest = 67;
constexpr int32_t kObjHearts = 83;
constexpr int32_t kObjInvBtn = 90;
constexpr int32_t kObjIngameMenu = 91;

// Opens the real pause menu and looks at the options file on disk, so the tests cover both the
// page variables and what leaving a page saves.
class PageButtons : public ActionRun {
 protected:
  // The pause menu, opened over the town at rest.
  Value OpenMenu(int32_t room = 2) {
    run->EnterRoom(room);
    // Page 203 is the main page, to which the back button returns.
    run->SetGlobal("g_menu_current", 203);
    const Value menu = save_test::Make(kObjIngameMenu);
    // A counter at its maximum means that no page change is running. Without this line the back
    // button would refuse to turn the page.
    SetField(menu, "anim_counter", Field(menu, "anim_counter_max"));
    return menu;
  }
  // Gives an empty string when there is no file, so "nothing written" can be tested with a simple
  // comparison.
  std::string OptionsFile() {
    const std::filesystem::path file = SaveFile("options.ini");
    return file.empty() ? "" : Bytes(file);
  }
  void RemoveOptionsFile() {
    const std::filesystem::path file = SaveFile("options.ini");
    if (!file.empty()) std::filesystem::remove(file);
    // Goes with removing the file: the next click is expected to write at once, without waiting
    // for an earlier save's cooldown.
    SetField(Value(double(run->Instances(kObjControl).front()->id)), "saving_cooldown", 0);
  }
};

TEST_F(PageButtons, ThePageButtonsTurnTheMenuOrAskTheMainMenu) {
  // With no menu object to turn, the click is handed on to menu_goto with the page number. Once
  // the menu is open, the same buttons set the page variables themselves and menu_goto is no
  // longer called.
  for (const auto& [type, page] : {std::pair{141, 206}, std::pair{143, 203}}) {
    Mark();
    Click(Btn(type));
    EXPECT_EQ(Logged({"menu_goto"}), std::vector<std::string>{"menu_goto(" + std::to_string(page) + ")"});
  }
  const Value menu = OpenMenu();
  for (const auto& [type, page] : {std::pair{141, 206}, std::pair{143, 203}}) {
    SetField(menu, "anim_counter", 10);
    Mark();
    Click(Btn(type));
    EXPECT_TRUE(Logged({"menu_goto"}).empty());
    EXPECT_EQ(Global("g_menu_next").Real(), page);
    // Still 203 on the second pass, because no frame runs between the clicks and the current page
    // has not changed yet.
    EXPECT_EQ(Global("g_menu_previous").Real(), 203);
    EXPECT_EQ(Field(menu, "anim_counter").Real(), Field(menu, "anim_counter_def").Real());
  }
  // Starts on the last sub-page to show that the options button always opens the first one, 211.
  SetField(menu, "submenu_index", 2);
  Click(Btn(166));
  EXPECT_EQ(Field(menu, "submenu_index").Real(), 0);
  EXPECT_EQ(Global("g_menu_next").Real(), 211);
}

TEST_F(PageButtons, BackTurnsToTheMainPageOnlyAtRestAndClosesTheMenuInTheTitleRooms) {
  Value menu = OpenMenu();
  run->SetGlobal("g_menu_current", 213);
  run->SetGlobal("g_menu_next", 213);
  // Below the maximum, so a page change is under way and the click must not start another.
  SetField(menu, "anim_counter", 3);
  Mark();
  Click(Btn(167));
  EXPECT_EQ(Sounds(), std::vector<double>{19}) << "during a page change only the click sounds";
  EXPECT_EQ(Global("g_menu_next").Real(), 213);
  SetField(menu, "anim_counter", Field(menu, "anim_counter_max"));
  Mark();
  Click(Btn(167));
  // At rest one click plays sound 19 twice, while the refused click above played it once. The
  // count therefore tells the two outcomes apart.
  EXPECT_EQ(Sounds(), (std::vector<double>{19, 19}));
  EXPECT_EQ(Global("g_menu_next").Real(), 203);
  EXPECT_EQ(Field(menu, "anim_counter").Real(), Field(menu, "anim_counter_def").Real());
  for (int32_t room : {0, 1}) {
    // The old menu has to go first, or there would be two menus after OpenMenu.
    game_test::CallBuiltin("instance_destroy", {kObjIngameMenu});
    menu = OpenMenu(room);
    Mark();
    Click(Btn(167));
    EXPECT_EQ(Logged({"pause_resume"}), std::vector<std::string>{"pause_resume()"}) << room;
  }
}

TEST_F(PageButtons, LeavingAnOptionsPageWritesTheOptionsEvenDuringAPageChange) {
  const Value menu = OpenMenu();
  RemoveOptionsFile();
  run->SetGlobal("g_menu_current", 203);
  Click(Btn(167));
  EXPECT_EQ(OptionsFile(), "") << "the main page writes nothing";
  run->SetGlobal("g_menu_current", 210);
  run->SetGlobal("g_music_volume", 0.25);
  // Again in the middle of a page change: the turn is refused, but the options are written all the
  // same, so the changed volume is not lost.
  SetField(menu, "anim_counter", 2);
  Click(Btn(167));
  // The closing quote is left out of the pattern, so the number may be written with more decimals.
  EXPECT_NE(OptionsFile().find("music_volume=\"0.25"), std::string::npos) << OptionsFile();
  EXPECT_EQ(Global("g_menu_next").Real(), 203) << "no page turned";
  // With no menu and no journal the back button only writes the options.
  game_test::CallBuiltin("instance_destroy", {kObjIngameMenu});
  RemoveOptionsFile();
  Mark();
  Click(Btn(167));
  EXPECT_NE(OptionsFile(), "");
  EXPECT_EQ(Sounds(), std::vector<double>{19});
}

TEST_F(PageButtons, TheArrowsWrapThroughTheOptionsSubPages) {
  const Value menu = OpenMenu();
  Click(Btn(166));
  // Lets the page change finish, so that the current page really is 211 before the arrows are
  // tried.
  run->Frames(20);
  ASSERT_EQ(Global("g_menu_current").Real(), 211);
  const double slide = Field(menu, "header_text_xoffset_def").Real();
  struct Case {
    int32_t type;
    double from, to, page, header;
  };
  // Sub-pages 0, 1 and 2 are pages 211, 210 and 209. Button 168 goes back and slides the header in
  // from -slide, 169 goes forward with +slide, and stepping past either end continues at the
  // other.
  for (const Case& c : {Case{168, 0, 2, 209, -slide}, Case{169, 2, 0, 211, slide}, Case{169, 0, 1, 210, slide},
                        Case{168, 1, 0, 211, -slide}}) {
    SetField(menu, "submenu_index", c.from);
    Click(Btn(c.type));
    EXPECT_EQ(Field(menu, "submenu_index").Real(), c.to) << c.type << " from " << c.from;
    EXPECT_EQ(Global("g_menu_current").Real(), c.page) << "the sub-page shows at once";
    EXPECT_EQ(Field(menu, "header_text_xoffset").Real(), c.header);
  }
}

TEST_F(PageButtons, TheArrowsTurnTheJournalsPagesAndWrapThroughTheCover) {
  struct Case {
    int32_t type;
    double from;
    bool challenge;
    double to, state;
    std::vector<double> sounds;
    bool reverse;
  };
  // State 1 with sound 16 leaves the cover, 2 with 145 turns between inner pages, and 3 with 175
  // returns to the cover. The cover is page 0, or -2 in challenge mode, and stepping back from it
  // leads to 5, the last page.
  const Case cases[] = {
      {169, 0, false, 1, 1, {16, 19}, false},    {169, 2, false, 3, 2, {145, 19}, false},
      {169, 5, false, 0, 3, {175, 19}, false},   {168, 0, false, 5, 1, {16, 19}, false},
      {168, 3, false, 2, 2, {145, 19}, true},    {168, 1, false, 0, 3, {175, 19}, false},
      {168, 0, true, -2, 3, {175, 19}, false},   {169, -2, true, 5, 1, {16, 19}, false},
  };
  const Value book = save_test::Make(kObjJournalNew);
  SetField(book, "tutorials_enabled", true);
  SetField(book, "menu_max", 5);
  for (const Case& c : cases) {
    SetField(book, "menu_min", c.challenge ? -2 : 0);
    run->SetGlobal("g_challenge_mode", c.challenge);
    SetField(book, "menu", c.from);
    SetField(book, "animation_state", 0);
    SetField(book, "animation_timer", 9);
    // Starts as the opposite of what is expected, so a click that forgot to set the direction
    // would be noticed.
    SetField(book, "reverse", !c.reverse);
    Mark();
    Click(Btn(c.type));
    EXPECT_EQ(Field(book, "menu").Real(), c.to) << c.type << " from " << c.from;
    EXPECT_EQ(Field(book, "animation_state").Real(), c.state) << c.type << " from " << c.from;
    EXPECT_EQ(Field(book, "animation_timer").Real(), 0) << c.type << " from " << c.from;
    EXPECT_EQ(Sounds(), c.sounds) << c.type << " from " << c.from;
    // The direction matters only for a turn between inner pages; opening and closing the book do
    // not promise a value.
    if (c.state == 2) {
      EXPECT_EQ(Field(book, "reverse").Truth(), c.reverse);
    }
  }
  // Back closes the book to its cover.
  SetField(book, "menu_min", 0);
  SetField(book, "menu", 3);
  Mark();
  Click(Btn(167));
  EXPECT_EQ(Field(book, "menu").Real(), 0);
  EXPECT_EQ(Field(book, "animation_state").Real(), 3);
  EXPECT_EQ(Sounds(), (std::vector<double>{175, 19}));
  // With neither the menu nor the book the arrows only click.
  game_test::CallBuiltin("instance_destroy", {book});
  // The book is gone and no menu was opened, so the arrows have nothing to turn and must still be
  // harmless to click.
  for (int32_t type : {168, 169}) {
    Mark();
    Click(Btn(type));
    EXPECT_EQ(Sounds(), std::vector<double>{19});
  }
}

TEST_F(PageButtons, TheSoundTestHidesTheMenusButtons) {
  const Value menu = OpenMenu();
  // The menu creates its buttons while frames run, and the next line needs one of them.
  run->Frames(12);
  ASSERT_FALSE(ButtonsOfType(166).empty());
  // Forced on, so that the hidden state afterwards is the work of the sound test button.
  SetField(ButtonsOfType(166).front(), "visible", true);
  Click(Btn(198));
  EXPECT_EQ(run->Instances(kObjSoundTest).size(), 1u);
  EXPECT_FALSE(Field(ButtonsOfType(166).front(), "visible").Truth());
}

TEST_F(PageButtons, TheTutorialSkipGivesTheStartingKit) {
  // Only logged, so the room stays as it is and the objects can still be examined after the click.
  run->LogInsteadOf<"tutorial_end">();  // the lesson's end leaves for the town
  const Value hearts = save_test::Make(kObjHearts, 40, 50);
  // Moved away from where it was created. The skip must bring it back to x 40, just as the slot
  // below returns from y 70 to 20.
  SetField(hearts, "x", 90);
  const Value slot = save_test::Make(kObjInvBtn, 10, 20);
  SetField(slot, "y", 70);
  // Different from the starting 10, which shows that the gold is set to that amount and not added
  // to.
  run->SetGlobal("g_gold", 99);
  run->SetGlobal("tutorial_skipped", false);
  Mark();
  Click(Btn(153));
  EXPECT_EQ(Logged({"tutorial_end"}), std::vector<std::string>{"tutorial_end()"});
  EXPECT_TRUE(Global("tutorial_skipped").Truth());
  EXPECT_EQ(Global("g_gold").Real(), 10);
  EXPECT_EQ(town::At(Global("g_attack_unlocks"), 0).Real(), 2);
  EXPECT_EQ(town::At(town::At(Global("g_stat_value"), 4), 0).Real(), 0);
  const std::vector<double> bag = Contents(2);
  // Stops the test before bag[1] is read from a shorter list.
  ASSERT_EQ(bag.size(), 2u);
  EXPECT_EQ(bag[1], 12);
  EXPECT_EQ(Field(hearts, "x").Real(), 40);
  EXPECT_EQ(Field(slot, "y").Real(), 20);
}

}  // namespace
}  // namespace action_test
