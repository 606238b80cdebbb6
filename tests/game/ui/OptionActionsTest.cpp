// The option buttons and the debug start selector step through their values, wrapping only
// when the new value reaches the limit; the difficulty recomputes the hero (and the smith's
// stock) outside the title room; the switches of pause, statistics and gamepad mode, and the
// in-game menu's page turn.
#include "tests/game/harness/CallSequence.h"
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

constexpr int32_t kObjIngameMenu = 91;

// Adds two helpers to the action fixture: one reads back the scripts a click has called, the other
// names the control object that holds the gamepad cursor.
class OptionActions : public ActionRun {
 protected:
  // Returns the named calls since the last Mark(), in order and written out with their arguments,
  // such as "set_char_stats()". Call Mark() right before the click, or calls from the setup are
  // counted too.
  std::vector<std::string> Logged(std::initializer_list<const char*> names) const {
    return game_test::CallSequence(*run, mark_, names);
  }
  // Takes the first control instance without a check, so the room must already have one.
  Value ControlId() const { return Value(double(run->Instances(kObjControl).front()->id)); }
};

TEST_F(OptionActions, EachSettingStepsOnAndWrapsOnlyWhenItReachesItsLimit) {
  struct Case {
    int32_t type;
    const char* global;
    double from, to;
  };
  // Window scale shows the rule best: 3 steps to 4, which is the limit, and wraps to 1, but 5
  // steps to 6 and stays there. The limit is compared for equality, so a value already past it
  // keeps growing. The other settings wrap to 0.
  const Case cases[] = {
      {113, "g_window_scale", 3, 1}, {113, "g_window_scale", 1, 2}, {113, "g_window_scale", 5, 6},
      {170, "g_color_scheme", 4, 0}, {170, "g_color_scheme", 2, 3}, {156, "g_difficulty", 2, 0},
      {156, "g_difficulty", 0, 1},   {182, "g_starting_chapter", 6, 0}, {182, "g_starting_chapter", 1, 2},
      {193, "g__shard", 6, 0},       {193, "g__shard", 3, 4},
  };
  // Room 1 is the title room, where the difficulty button changes its setting without recomputing
  // a hero.
  run->EnterRoom(1);
  run->Frames(1);
  for (const Case& c : cases) {
    const Value b = Btn(c.type);
    // Raised beforehand so that a false value afterwards can only come from the click; clearing
    // init is how a button asks for its caption to be written again.
    SetField(b, "init", true);
    run->SetGlobal(c.global, c.from);
    Click(b);
    EXPECT_EQ(Global(c.global).Real(), c.to) << c.type << " from " << c.from;
    EXPECT_FALSE(Field(b, "init").Truth()) << c.type << ": the caption is written again";
  }
}

// The chapter re-derives the character first, then the enemy from the new character's list.
TEST_F(OptionActions, ANewChapterDerivesTheCharacterThenTheEnemy) {
  run->SetGlobal("g_starting_chapter", 1);
  run->SetGlobal("g__character", 2);  // past chapter 3's first entry: stays, chapter 2 has three
  run->SetGlobal("g__enemy", 0);
  // The buttons exist before the chapter is clicked, so that a click on one can reset the captions
  // of the others.
  const Value character = Btn(190), enemy = Btn(191), shard = Btn(193);
  SetField(shard, "init", true);
  Click(Btn(182));
  EXPECT_EQ(Global("g_starting_chapter").Real(), 2);
  const Value heroes = town::At(Global("g_characters_per_chapter"), 2);
  EXPECT_EQ(Global("g_character_class").Real(), town::At(heroes, 2).Real());
  // The enemy table is indexed by chapter and then by the character's class, not by the position
  // in the chapter's list. The class therefore has to be derived before the enemy can be looked
  // up.
  const Value enemies = town::At(town::At(Global("g_enemies_per_chapter"), 2), Global("g_character_class").Int());
  EXPECT_EQ(std::string(Global("g_enemy_type").Text()), town::At(enemies, 0).Text());

  // The next character wraps within the chapter's list and re-derives the enemy.
  Click(character);
  // Index 2 steps to 3, which equals the chapter's number of characters, and so wraps to 0.
  EXPECT_EQ(Global("g__character").Real(), 0);
  EXPECT_EQ(Global("g_character_class").Real(), town::At(heroes, 0).Real());
  // Looked up afresh, because the class has changed and the enemies of the previous character no
  // longer apply.
  const Value enemies0 = town::At(town::At(Global("g_enemies_per_chapter"), 2), Global("g_character_class").Int());
  EXPECT_EQ(std::string(Global("g_enemy_type").Text()), town::At(enemies0, 0).Text());

  // The next enemy only refreshes the shard's caption.
  Click(enemy);
  EXPECT_EQ(Global("g__enemy").Real(), 1);
  EXPECT_EQ(std::string(Global("g_enemy_type").Text()), town::At(enemies0, 1).Text());
  EXPECT_FALSE(Field(shard, "init").Truth());
}

TEST_F(OptionActions, TheDifficultyRecomputesTheHeroAndTheSmithsStockOutsideTheTitle) {
  // These three scripts are only logged and do not run, so the test needs no complete hero, smith
  // or enemy.
  run->LogInsteadOf<"set_char_stats">();
  run->LogInsteadOf<"blacksmith_init">();
  run->LogInsteadOf<"set_enemy_stats">();
  run->EnterRoom(2);
  run->Frames(2);
  // With town window 4 the stock is rebuilt after the hero's stats; with window 0 only the stats
  // are. The lists are compared whole, so the order counts, and a call to set_enemy_stats would
  // fail either case.
  for (const auto& [window, calls] : {std::pair{0, std::vector<std::string>{"set_char_stats()"}},
                                      std::pair{4, std::vector<std::string>{"set_char_stats()", "blacksmith_init()"}}}) {
    run->SetGlobal("g_town_window", window);
    // Put back to 1 for each window, so that the click goes from 1 to 2 both times and does not
    // wrap.
    run->SetGlobal("g_difficulty", 1);
    Mark();
    Click(Btn(156));
    EXPECT_EQ(Global("g_difficulty").Real(), 2);
    EXPECT_EQ(Logged({"set_char_stats", "blacksmith_init", "set_enemy_stats"}), calls) << "window " << window;
  }
}

TEST_F(OptionActions, TheDifficultyInTheTitleRoomChangesOnlyTheSetting) {
  run->LogInsteadOf<"set_char_stats">();
  run->LogInsteadOf<"blacksmith_init">();
  run->EnterRoom(1);
  run->Frames(1);
  // The same window that makes the smith restock in room 2. Leaving it set shows that the title
  // room alone suppresses both calls.
  run->SetGlobal("g_town_window", 4);
  run->SetGlobal("g_difficulty", 1);
  Mark();
  Click(Btn(156));
  EXPECT_EQ(Global("g_difficulty").Real(), 2);
  EXPECT_TRUE(Logged({"set_char_stats", "blacksmith_init"}).empty());
}

// Two clicks on one button, so the switch is seen going on and off again rather than just being
// set.
TEST_F(OptionActions, ThePauseAndStatisticsSwitchesFlipAndRewriteTheirCaption) {
  for (const auto& [type, global] : {std::pair{119, "g_pause_setting"}, std::pair{118, "g_show_stat_info"}}) {
    run->SetGlobal(global, false);
    const Value b = Btn(type);
    SetField(b, "init", true);
    Click(b);
    EXPECT_TRUE(Global(global).Truth()) << type;
    EXPECT_FALSE(Field(b, "init").Truth()) << type;
    Click(b);
    EXPECT_FALSE(Global(global).Truth()) << type;
  }
}

TEST_F(OptionActions, TheGamepadSwitchPutsTheCursorOnItselfOnlyWhenTurnedOn) {
  const Value pad(double(run->Instances(89).front()->id));
  // The flag, the cursor and the mode all start from known values that differ from what switching
  // on must leave behind.
  SetField(pad, "gp_mode_toggled", false);
  SetField(ControlId(), "gp_current_btn", -1);
  run->SetGlobal("g_gamepad_mode_enabled", false);
  const Value b = Btn(199);
  Mark();
  Click(b);
  EXPECT_TRUE(Global("g_gamepad_mode_enabled").Truth());
  EXPECT_EQ(Field(ControlId(), "gp_current_btn"), b);
  EXPECT_TRUE(Field(pad, "gp_mode_toggled").Truth());
  EXPECT_EQ(Logged({"change_gamepad_mode"}).size(), 1u);

  // Reset between the clicks, or the value left by switching on would hide whether switching off
  // touches it.
  SetField(pad, "gp_mode_toggled", false);
  // A marker value: switching off must leave the cursor where it is, so 3 has to survive the
  // click.
  SetField(ControlId(), "gp_current_btn", 3);
  Mark();
  Click(b);
  EXPECT_FALSE(Global("g_gamepad_mode_enabled").Truth());
  EXPECT_EQ(Field(ControlId(), "gp_current_btn").Real(), 3);
  EXPECT_FALSE(Field(pad, "gp_mode_toggled").Truth());
  EXPECT_EQ(Logged({"change_gamepad_mode"}).size(), 1u) << "called either way";
  EXPECT_FALSE(Field(b, "init").Truth());
}

TEST_F(OptionActions, ThePageTurnNeedsTheInGameMenuAndResumeResumes) {
  run->SetGlobal("g_menu_current", 201);
  // -1 stands for no page requested, which makes an unwanted page turn visible.
  run->SetGlobal("g_menu_next", -1);
  Click(Btn(107));
  EXPECT_EQ(Global("g_menu_next").Real(), -1) << "no in-game menu, no turn";
  EXPECT_EQ(Global("g_menu_current").Real(), 201);

  const Value menu = save_test::Make(kObjIngameMenu);
  run->SetGlobal("g_menu_current", 201);  // the menu opens on a page of its own; the turn is from 201
  // The two counters get different values, so the 12 expected below shows that the click restarted
  // the animation from its default.
  SetField(menu, "anim_counter_def", 12);
  SetField(menu, "anim_counter", 0);
  Click(Btn(107));
  // The click only records the request: 213 goes to the next page and the page being left, 201, to
  // the previous one.
  EXPECT_EQ(Global("g_menu_next").Real(), 213);
  EXPECT_EQ(Global("g_menu_previous").Real(), 201);
  EXPECT_EQ(Field(menu, "anim_counter").Real(), 12) << "the page turns when its animation ends";

  Mark();
  Click(Btn(106));
  EXPECT_EQ(Logged({"pause_resume"}).size(), 1u);
}

TEST_F(OptionActions, TheJournalsMenuButtonOpensTheInGameMenuOnItsFirstPage) {
  // Makes sure that the single menu found after the click was created by the click.
  ASSERT_TRUE(run->Instances(kObjIngameMenu).empty());
  run->SetGlobal("g_menu_previous", -1);
  Click(Btn(104));
  // Must stop the test on failure, since front() is called on this list further down.
  ASSERT_EQ(run->Instances(kObjIngameMenu).size(), 1u);
  EXPECT_EQ(Global("g_menu_previous").Real(), 201);
  const Value menu(double(run->Instances(kObjIngameMenu).front()->id));
  EXPECT_EQ(Field(menu, "submenu_index").Real(), 0);
}

}  // namespace
}  // namespace action_test
