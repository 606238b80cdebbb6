// The journal's buttons: the toggle opens the book (buttons over it, on the map the hero's slots
// lifted) and starts its close, silently when it already closes; the close button clicks the
// toggle; an entry fills the text pane (icons left out of Japanese tutorials, the journal's own
// colours for five entries) and scrolls it to the top; the text window shows the current quest.
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

constexpr int32_t kObjJournalNew = 22;
constexpr int32_t kObjJournal = 38;
constexpr int32_t kObjHearts = 83;
constexpr int32_t kObjSlider = 87;
constexpr int32_t kObjInvBtn = 90;

class JournalButtons : public ActionRun {
 protected:
  std::vector<CInstance*> Journals() const { return run->Instances(kObjJournalNew); }
  // Needs an existing journal, since front() of an empty list is undefined. Scripts know an
  // instance by its id, a plain number, hence the double.
  Value FirstJournal() const { return Value(double(Journals().front()->id)); }
  // A book as it stands open, with its own close and back buttons.
  Value OpenBook() {
    const Value book = save_test::Make(kObjJournalNew);
    // State 0 is a book standing open and state 4 one that is closing. The toggle decides by this
    // field whether to start a close.
    SetField(book, "animation_state", 0);
    // The book has to know its two buttons by these fields, because closing it destroys them.
    SetField(book, "close_btn", Btn(174, 10, 250));
    SetField(book, "back_btn", Btn(167, 60, 250));
    return book;
  }
};

// Opening moves the other button from depth -40 to 2, which in GameMaker is further back, and
// keeps the -40 in og_depth. The hero's slot goes from 30 to 34 in room 3, the map, and stays at
// 30 in room 2.
TEST_F(JournalButtons, TheToggleOpensTheBookOverTheButtonsAndOnTheMapLiftsTheHerosSlots) {
  struct Case {
    int32_t room;
    double heroSlotDepth;
  };
  for (const Case& c : {Case{2, 30}, Case{3, 34}}) {
    run->EnterRoom(c.room);
    const Value toggle = Btn(134), other = Btn(129, 150);
    SetField(other, "depth", -40);
    const Value hearts = save_test::Make(kObjHearts);
    // The hearts stand even further in front than the button, yet they must not be moved.
    SetField(hearts, "depth", -50);
    const Value heroSlot = save_test::Make(kObjInvBtn), enemySlot = save_test::Make(kObjInvBtn);
    // Both slots start at the same depth, so a difference afterwards can come from their alignment
    // alone.
    for (const Value& slot : {heroSlot, enemySlot}) SetField(slot, "depth", 30);
    SetField(heroSlot, "alignment", 0);
    SetField(enemySlot, "alignment", 1);
    Click(toggle);
    ASSERT_EQ(Journals().size(), 1u) << c.room;
    EXPECT_TRUE(Global("g_journal_active").Truth());
    EXPECT_TRUE(Global("g_paused").Truth());
    EXPECT_EQ(Field(other, "depth").Real(), 2) << c.room;
    EXPECT_EQ(Field(other, "og_depth").Real(), -40) << c.room;
    EXPECT_EQ(Field(hearts, "depth").Real(), -50) << "the hearts keep their depth";
    EXPECT_EQ(Field(heroSlot, "depth").Real(), c.heroSlotDepth) << c.room;
    EXPECT_EQ(Field(enemySlot, "depth").Real(), 30) << c.room;
    // Takes away the book this click opened. If it stayed, the toggle in the second room would
    // close it and not open a new one.
    game_test::CallBuiltin("instance_destroy", {kObjJournalNew});
    for (const Value& i : {toggle, other, hearts, heroSlot, enemySlot}) game_test::CallBuiltin("instance_destroy", {i});
  }
}

TEST_F(JournalButtons, TheToggleStartsTheCloseOnceAndAClickWhileClosingIsSilent) {
  const Value book = OpenBook();
  // Both ids are read before the click, so their buttons can be looked for after the close.
  const Value close = Field(book, "close_btn"), back = Field(book, "back_btn");
  // A timer that is not 0 shows that starting the close resets it. The 3 set further down shows
  // that a click during the close leaves it running.
  SetField(book, "animation_timer", 5);
  const Value toggle = Btn(134);
  Mark();
  Click(toggle);
  EXPECT_EQ(Field(book, "animation_state").Real(), 4);
  EXPECT_EQ(Field(book, "animation_timer").Real(), 0);
  EXPECT_FALSE(Exists(close));
  EXPECT_FALSE(Exists(back));
  EXPECT_EQ(Sounds(), (std::vector<double>{154, 19}));
  EXPECT_FALSE(Global("g_journal_active").Truth());
  EXPECT_FALSE(Global("g_paused").Truth());
  // Again while it closes: nothing but the flags, and no sound at all.
  run->SetGlobal("g_paused", true);
  SetField(book, "animation_timer", 3);
  // Without a new mark the two sounds of the first click would be counted again.
  Mark();
  Click(toggle);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Field(book, "animation_timer").Real(), 3);
  EXPECT_FALSE(Global("g_paused").Truth());
  EXPECT_EQ(Journals().size(), 1u);
}

TEST_F(JournalButtons, TheCloseButtonClicksTheToggle) {
  const Value book = OpenBook();
  // The toggle must exist, since the close button does its work by clicking it.
  Btn(134);
  const Value close = Field(book, "close_btn");
  Mark();
  Click(close);
  EXPECT_EQ(Field(book, "animation_state").Real(), 4);
  EXPECT_EQ(Sounds(), (std::vector<double>{154, 19})) << "the close sounds, the click of the destroyed button too";
  // While closing, the close button's click is silent.
  const Value again = Btn(174);
  // The first close button was destroyed with the close, so a second one stands in for a click
  // that comes while the book is in state 4.
  Mark();
  Click(again);
  EXPECT_TRUE(Sounds().empty());
}

class JournalEntries : public JournalButtons {
 protected:
  void SetUp() override {
    JournalButtons::SetUp();
    if (run == nullptr) return;
    book = OpenBook();
    // The three colours are distinct, so a test can tell which one an entry took. The shift starts
    // at 40, away from its default of 7, to show that a click puts it back.
    for (const auto& [field, value] : {std::pair<const char*, double>{"col0", 11}, {"col1", 22}, {"col2", 33},
                                       {"text_yshift", 40}, {"text_yshift_def", 7}, {"text_width", 200},
                                       {"tutorial_text_xoffset", 10}, {"text_height", 24}}) {
      SetField(book, field, value);
    }
    slider = save_test::Make(kObjSlider);
    // y1 is the top of the slider's track. It starts at 90 with a value of 0.7, so scrolling to
    // the top is a visible change.
    SetField(slider, "y1", 60);
    SetField(slider, "y", 90);
    SetField(slider, "value", 0.7);
    SetField(book, "slider", slider);
    // Thirty entries, because the tests click indices up to 28.
    const Value names = game_test::CallBuiltin("array_create", {30, "name"});
    const Value texts = game_test::CallBuiltin("array_create", {30, "short"});
    game_test::CallBuiltin("array_set", {names, 21, "Shards"});
    run->SetGlobal("g_journal_entry_name", names);
    run->SetGlobal("g_journal_entry_desc", texts);
    run->SetGlobal("g_tutorial_entry_name", Array({"Dice"}));
    run->SetGlobal("g_tutorial_entry_desc", Array({"[spr_icon_atk_sm] Attack and [spr_icon_def_sm] defend"}));
  }
  // The tutorial flag picks the pair of tables the entry reads: g_tutorial_entry_name and
  // g_tutorial_entry_desc, or the g_journal ones. The index counts within that pair.
  Value Entry(int32_t index, bool tutorial) {
    const Value b = Btn(160);
    SetField(b, "index", index);
    SetField(b, "tutorial", tutorial);
    return b;
  }
  std::string Text() const { return Field(book, "text").Text(); }
  Value book, slider;
};

// Entries 21 and 28 take col1 for the heading and col0 for the text. Entries 3 and 23 have a white
// heading and their text in col2.
TEST_F(JournalEntries, AnEntryFillsThePaneInItsColoursAndScrollsToTheTop) {
  struct Case {
    int32_t index;
    double heading, text;
  };
  for (const Case& c : {Case{21, 22, 11}, Case{28, 22, 11}, Case{3, 0xFFFFFF, 33}, Case{23, 0xFFFFFF, 33}}) {
    // The click before left the slider at 60, so it is pulled down again for each case.
    SetField(slider, "y", 90);
    const Value b = Entry(c.index, false);
    Click(b);
    EXPECT_EQ(Field(book, "text_color_heading").Real(), c.heading) << c.index;
    EXPECT_EQ(Field(book, "text_color").Real(), c.text) << c.index;
    EXPECT_EQ(Field(book, "current_index").Real(), c.index);
    EXPECT_EQ(Field(book, "current_btn").Real(), b.Real());
    EXPECT_EQ(Field(book, "text_yshift").Real(), 7);
    EXPECT_EQ(Field(slider, "y").Real(), 60) << "scrolled to the top";
    EXPECT_EQ(Field(slider, "value").Real(), 0);
    EXPECT_FALSE(Field(slider, "grabbable").Truth()) << "a short text fits its pane";
  }
  EXPECT_EQ(std::string(Field(book, "headline").Text()), "name");
  // A long text overflows: the slider can be dragged.
  std::string longText;
  for (int32_t i = 0; i < 40; ++i) longText += "a line of the journal that wraps ";
  // Forty times 33 characters make 1320, far more than a pane 24 high can show. The entry is
  // replaced before its button is clicked, as the click is what reads the text.
  game_test::CallBuiltin("array_set", {Global("g_journal_entry_desc"), 4, longText.c_str()});
  Click(Entry(4, false));
  EXPECT_TRUE(Field(slider, "grabbable").Truth());
}

// In language 1 each icon tag goes together with the blank after it, so "[spr_icon_atk_sm] Attack"
// becomes "Attack" with no gap in front. Language 0 keeps the text as it is.
TEST_F(JournalEntries, JapaneseTutorialsLeaveOutTheStatIcons) {
  for (const auto& [language, text] :
       {std::pair<int32_t, const char*>{0, "[spr_icon_atk_sm] Attack and [spr_icon_def_sm] defend"},
        {1, "Attack and defend"}}) {
    run->SetGlobal("g_language", language);
    Click(Entry(0, true));
    EXPECT_EQ(Text(), text) << language;
    EXPECT_EQ(std::string(Field(book, "headline").Text()), "Dice");
    EXPECT_EQ(Field(book, "text_color").Real(), 0xFFFFFF);
  }
}

// The cursor lands on y 60 and not on the slider's old 90, so the scroll to the top has to come
// before the cursor is placed.
TEST_F(JournalEntries, InGamepadModeTheCursorGoesToTheSlider) {
  run->SetGlobal("g_gamepad_mode_enabled", true);
  SetField(slider, "x", 300);
  Click(Entry(2, false));
  EXPECT_EQ(Field(Value(double(run->Instances(kObjControl).front()->id)), "gp_current_btn").Real(), slider.Real());
  for (const auto& [global, value] : {std::pair<const char*, double>{"gp_x", 300}, {"gp_x_real", 300},
                                      {"gp_y", 60}, {"gp_y_real", 60}}) {
    EXPECT_EQ(Global(global).Real(), value) << global;
  }
}

TEST_F(JournalButtons, TheTextWindowShowsTheCurrentQuest) {
  const Value window = save_test::Make(kObjJournal);
  run->SetGlobal("g_quest_name", Array({"First", "Second"}));
  run->SetGlobal("g_quest_desc", Array({"go", "come back"}));
  // Quests count from 0, so 1 is the second of both arrays.
  run->SetGlobal("g_current_quest", 1);
  Click(Btn(159));
  EXPECT_EQ(std::string(Field(window, "headline").Text()), "Second");
  EXPECT_EQ(std::string(Field(window, "text").Text()), "come back");
}

}  // namespace
}  // namespace action_test
