// The player's hands on the dice, through the mouse the run injects: a die hovered, picked up,
// carried over the nest rows and let go; where it lands, what it counts, and what the enemy and
// the drop targets do about it.
#include <string>

#include "tests/game/battle/DiceTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

// TrayDie uses this point both as the die's place and as its home, so a refused drop shows as a
// return to exactly these coordinates.
constexpr int32_t kTrayX = 100, kTrayY = 150;
constexpr int32_t kHeroRowX = 100, kEnemyRowX = 380, kStatValueX = 214;  // the hero's value of a stat, where its tooltip opens

// Drives the dice only through injected mouse input and whole frames, so hover, press, carry and
// drop run in the game's own steps. The tests then read the die's fields, the nest lists, the
// globals and the logged calls. The logs grow for the whole test, which is why the looped cases
// take a count before the drag and compare the difference.
class DieDrag : public DiceRun {
 protected:
  void SetUp() override {
    DiceRun::SetUp();
    if (!run) return;
    // The enemy's answer is recorded and not carried out, so the draft counts and nests below
    // change through the hero's drag alone.
    run->LogInsteadOf<"AI_pick_die">();
    run->LogInsteadOf<"sound_play">();
    // These switches and counters alter what a drop does, so each test starts with them off and
    // turns on the one it is about.
    for (const char* flag : {"draft", "pick3", "all_6", "dice_relocated"}) run->SetGlobal(flag, false);
    run->SetGlobal("enemy_dice_drafted", 0);
    run->SetGlobal("can_discard", 0);
    run->SetGlobal("total_dice_discarded", 0);
    run->SetGlobal("shield_of_courage", Array({false, false}));
    run->SetGlobal("ember_of_destruction", Array({false, false}));
    run->SetGlobal("g_battle_ui_visible", true);
    // The row geometry is read from the running game, so the drop points follow its layout and not
    // numbers copied here.
    rowStep = Global("g_die_row_ystep").Real();
    rowStart = Global("g_die_row_ystart").Real();
  }
  // A die lying in the tray.
  Value TrayDie(int32_t side, int32_t colour, int32_t value) {
    const Value die = Die(side, colour, value);
    // The nest coordinates are where a die goes back to when no nest takes it; they must match its
    // place for the die to count as lying at home.
    for (const char* f : {"x", "xnest"}) SetField(die, f, kTrayX);
    for (const char* f : {"y", "ynest"}) SetField(die, f, kTrayY);
    return die;
  }
  // The top edge of a nest's row in room coordinates.
  int32_t RowY(int32_t nest) const { return int32_t(rowStart + nest * rowStep); }
  // Hovers the die, presses on it, carries it to (x, y) and lets it go there; then waits for the
  // drop targets to go (no die is picked up while any is shown).
  void Drag(const Value& die, int32_t x, int32_t y) {
    // Four pixels in from the die's corner, so that the pointer lies on the die and not on its
    // edge. Each input gets a frame of its own, because the die must be hovered before the press
    // and held before the move.
    run->MouseMove(int32_t(F(die, "x")) + 4, int32_t(F(die, "y")) + 4);
    run->Frames(1);
    run->MousePress();
    run->Frames(1);
    run->MouseMove(x, y);
    run->Frames(1);
    run->MouseRelease();
    run->Frames(1);
    // Bounded, so that a target which never goes away makes a later check fail and does not hang
    // the test.
    for (int32_t i = 0; i < 30 && TargetCount() > 0; ++i) run->Frames(1);
  }
  // The sound numbers in the order they were asked for since the start of the test, repeats
  // included.
  std::vector<double> Sounds() const {
    std::vector<double> out;
    for (const auto& call : CallsOf("sound_play")) out.push_back(call.args.at(0).Real());
    return out;
  }
  // Drop targets are die instances with their target field set, so Dice() returns them along with
  // the real dice.
  size_t TargetCount() const {
    size_t n = 0;
    for (const Value& die : Dice()) n += Field(die, "target").Truth() ? 1 : 0;
    return n;
  }
  double rowStep = 0, rowStart = 0;
};

// The drop point is measured from the top of the DEF row, and the distance decides among the rows
// that accept the die. A colour-4 die fits both rows: 9 below the top it goes to DEF, 15 below to
// ACC. A colour-2 die at the same 9 also goes to ACC, because DEF does not take its colour. A
// refusal over a row gives a reason; a drop away from the rows gives none.
TEST_F(DieDrag, ADieLetGoOverTheRowsGoesToTheNearestNestThatTakesIt) {
  const struct {
    const char* what;
    int32_t colour, value, x, dy, nest;  // dy: below the top of row 1; nest -1: back to the tray
    double counts;
    int32_t said;  // the text the refusal says; -1 none
  } kCases[] = {
      {"onto the row under it", 1, 3, kHeroRowX, 0, kDef, 3, -1},
      {"the nearer of two rows", 4, 5, kHeroRowX, 9, kDef, 5, -1},
      {"the farther row nearer", 4, 5, kHeroRowX, 15, kAcc, 5, -1},
      {"a nearer row of the wrong colour is passed over", 2, 1, kHeroRowX, 9, kAcc, 1, -1},
      {"a 1 of the wrong colour over one row only", 0, 1, kHeroRowX, 0, -1, 0, 955},
      {"the enemy's rows refuse the hero's die", 1, 3, kEnemyRowX, 0, -1, 0, 956},
      {"onto the stat's value beside its row: that row", 1, 3, kStatValueX, -6, kDef, 3, -1},
      {"a 1 onto another stat's value", 0, 1, kStatValueX, -6, -1, 0, 955},
      {"off the rows: only put back", 1, 3, kHeroRowX, 200, -1, 0, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The checks expect exactly one entry in the nest, a stat equal to this die's count and a
    // draft number of 1, so lists, stats and counter start afresh for each case.
    NewNests();
    run->SetGlobal("dice_drafted", 0);
    run->SetGlobal("g_stat_value", Table(5, 2));
    const size_t picks = CallsOf("AI_pick_die").size();
    const Value die = TrayDie(kHero, c.colour, c.value);
    const size_t said = CallsOf("show_tooltip").size();
    Drag(die, c.x, RowY(kDef) + c.dy);
    ASSERT_TRUE(Exists(die));
    const auto tooltips = CallsOf("show_tooltip");
    ASSERT_EQ(tooltips.size(), said + (c.said < 0 ? 0 : 1)) << "a refusal says why; a die put back off the rows says nothing";
    // The expected text is fetched through the game's own gtxt by number, so the check does not
    // depend on the wording.
    if (c.said >= 0) EXPECT_EQ(tooltips.back().args.at(0), game_test::CallScript(game_test::ScriptNamed("gtxt"), {c.said}));
    EXPECT_FALSE(Field(die, "dragged").Truth());
    EXPECT_EQ(F(die, "nest"), c.nest);
    if (c.nest >= 0) {
      EXPECT_EQ(Nest(c.nest, kHero).size(), 1u);
      EXPECT_EQ(Cell("g_stat_value", c.nest, kHero).Real(), c.counts) << "the stat grows by what the die counts";
      EXPECT_EQ(Global("dice_drafted").Real(), 1);
      EXPECT_EQ(CallsOf("AI_pick_die").size(), picks + 1) << "the enemy answers a die from the tray";
      EXPECT_EQ(F(die, "draft_order"), 1);
    } else {
      EXPECT_EQ(F(die, "x"), kTrayX);
      EXPECT_EQ(F(die, "y"), kTrayY);
      EXPECT_EQ(Global("dice_drafted").Real(), 0);
      EXPECT_EQ(CallsOf("AI_pick_die").size(), picks);
    }
    // A die sent back lies where the next case puts its own, and the pointer would find two there.
    game_test::CallBuiltin("instance_destroy", {die});
  }
}

TEST_F(DieDrag, ADieLetGoOnTheNestItCameFromGoesHomeAndBackIntoItsList) {
  // Done step by step and not through Drag, because the state of the held die is checked between
  // the press and the release.
  Spawn({kHero, 1, 1, false, true});  // the DEF row's base die
  const Value die = Spawn({kHero, 1, 4, false, false, kDef});
  const double homeX = F(die, "xnest"), homeY = F(die, "ynest");
  ASSERT_EQ(Nest(kDef, kHero), (std::vector<double>{1, 4}));
  run->MouseMove(int32_t(homeX) + 4, int32_t(homeY) + 4);
  run->Frames(1);
  run->MousePress();
  run->Frames(1);
  EXPECT_TRUE(Field(die, "dragged").Truth());
  // The list has to lose the value while the die is held; otherwise the drop would enter it a
  // second time.
  for (double entry : Nest(kDef, kHero)) EXPECT_NE(entry, 4) << "a held die is out of its list";
  EXPECT_EQ(F(die, "depth"), -10000);
  EXPECT_GT(TargetCount(), 0u) << "the nests that would take it show targets";
  // The pointer is let go over the row, not over the die's old place, so the return to homeX and
  // homeY comes from the nest's rule and not from the pointer.
  run->MouseMove(kHeroRowX, RowY(kDef));
  run->Frames(1);
  EXPECT_EQ(F(die, "x"), kHeroRowX) << "the held die follows the pointer";
  run->MouseRelease();
  run->Frames(1);
  EXPECT_EQ(F(die, "x"), homeX);
  EXPECT_EQ(F(die, "y"), homeY);
  // The order counts as well: the base die's 1 stays in front and the 4 is appended after it.
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{1, 4}));
  EXPECT_TRUE(CallsOf("AI_pick_die").empty()) << "a die from a nest is no draft";
  const std::vector<double> sounds = Sounds();
  EXPECT_EQ(sounds.front(), 75) << "the hover";
  EXPECT_EQ(sounds.at(1), 72) << "the pick";
  EXPECT_EQ(sounds.back(), 73) << "the drop";
  run->Frames(8);
  EXPECT_EQ(TargetCount(), 0u) << "the drop targets fade out and go";
}

// A case holds the die either through a global or through a field of the die itself; the one not
// used is null.
TEST_F(DieDrag, ADieTakesNoPressWhileTheGameHoldsIt) {
  const struct {
    const char* what;
    const char* global;
    Value value;
    const char* field;
  } kCases[] = {
      {"paused", "g_paused", true, nullptr},
      {"relocating an enemy die", "relocate", 1, nullptr},
      {"locked", nullptr, Value(), "locked"},
      {"netted", nullptr, Value(), "fishnet"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const Value die = TrayDie(kHero, 1, 3);
    if (c.global) run->SetGlobal(c.global, c.value);
    if (c.field) SetField(die, c.field, true);
    // The whole gesture is made over a row that would accept this die, so only the hold can
    // explain why it stays in the tray.
    Drag(die, kHeroRowX, RowY(kDef));
    EXPECT_FALSE(Field(die, "active").Truth());
    EXPECT_EQ(F(die, "nest"), -1);
    EXPECT_EQ(F(die, "x"), kTrayX);
    // The global outlives the case and would block the next die too; a field goes with its die.
    if (c.global) run->SetGlobal(c.global, false);
    game_test::CallBuiltin("instance_destroy", {die});
  }
}

// Both permissions are used up by one die, from 1 to 0. Under can_discard the die leaves the game
// without entering a nest, although it is dropped on a row that fits; under can it changes sides
// and is placed like a die of the hero's.
TEST_F(DieDrag, AnEnemyDieIsDiscardedOrTakenOver) {
  run->SetGlobal("can_discard", 1);
  const Value discarded = TrayDie(kEnemy, 1, 3);
  Drag(discarded, kHeroRowX, RowY(kDef));
  EXPECT_STREQ(Field(discarded, "state").Text(), "_despawn");
  EXPECT_EQ(F(discarded, "nest"), -1);
  EXPECT_EQ(Global("can_discard").Real(), 0);
  // The removal waits for the end of the despawn animation, and 40 frames are enough for it.
  run->Frames(40);
  EXPECT_FALSE(Exists(discarded)) << "its despawn ends in its removal";

  run->SetGlobal("can", 1);
  const Value taken = TrayDie(kEnemy, 1, 3);
  Drag(taken, kHeroRowX, RowY(kDef));
  EXPECT_EQ(F(taken, "alignment"), kHero);
  EXPECT_EQ(F(taken, "nest"), kDef);
  EXPECT_EQ(Global("can").Real(), 0);
}

TEST_F(DieDrag, ThePlacementsRules) {
  // A wild die changes colour ten steps after it is placed; all-6 raises a die from the tray.
  run->Random().Irandom(3);
  // The queued 3 answers the draw for the new colour, so it has to be in place before the drop.
  // The die enters the nest while it is still wild, and next_color holds the 3 until the change.
  const Value wild = TrayDie(kHero, 5, 3);
  Drag(wild, kHeroRowX, RowY(kAtk));
  EXPECT_EQ(F(wild, "nest"), kAtk);
  EXPECT_EQ(F(wild, "next_color"), 3);
  run->Frames(12);
  EXPECT_EQ(F(wild, "color"), 3);

  run->SetGlobal("all_6", true);
  const Value raised = TrayDie(kHero, 1, 4);
  Drag(raised, kHeroRowX, RowY(kDef));
  EXPECT_STREQ(Field(raised, "state").Text(), "_degrade");
  EXPECT_EQ(F(raised, "next_value"), 5);
  // The raise is one step, 4 to 5, and the value itself changes only when the animation is
  // through.
  run->Frames(30);
  EXPECT_EQ(F(raised, "value"), 5);
  EXPECT_EQ(Nest(kDef, kHero).back(), 5) << "the nest list follows the raise";
}

TEST_F(DieDrag, TheTraysCountSetsOffTheTutorialsDialogsAndTakesThePlatformAway) {
  // With the lesson's progress only logged, the tutorial stays at step 4 for all the cases.
  run->LogInsteadOf<"tutorial_proceed">();  // what the drop asks of the lesson
  run->LogInsteadOf<"dice_platfrom_disappear">();
  run->SetGlobal("g_tutorial_progression", 4);
  const struct {
    int32_t drafted;  // before the drop
    size_t dialogs, proceeds31, platforms;
  } kCases[] = {
      {3, 0, 0, 0},
      {4, 1, 1, 0},  // the fifth die: the step's dialog, and the tutorial moves on
      {5, 0, 0, 1},  // the sixth: the tray goes, and the enemy has no die left to answer with
  };
  // The cases build on each other: the dice dropped earlier stay in the DEF nest, and only
  // dice_drafted is set anew.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.drafted);
    const size_t dialogs = CallsOf("dialog_create").size(), platforms = CallsOf("dice_platfrom_disappear").size();
    const size_t picks = CallsOf("AI_pick_die").size();
    size_t proceeds = 0;
    // Other calls of tutorial_proceed may be in the log, so only those with 31 are counted, before
    // and after the drag.
    for (const auto& call : CallsOf("tutorial_proceed")) proceeds += call.args.at(0) == Value(31) ? 1 : 0;
    run->SetGlobal("dice_drafted", c.drafted);
    Drag(TrayDie(kHero, 1, 3), kHeroRowX, RowY(kDef));
    EXPECT_EQ(Global("dice_drafted").Real(), c.drafted + 1);
    EXPECT_EQ(CallsOf("dialog_create").size() - dialogs, c.dialogs);
    if (c.dialogs) {
      EXPECT_EQ(CallsOf("dialog_create").back().args.at(0).Real(), 69);
    }
    if (c.dialogs) {
      // The lesson's line holds the battle until it is read: read, it lets the next die go.
      game_test::CallBuiltin("instance_destroy", {46});
      // A paused game takes no press, so the next case's die could not be picked up.
      run->SetGlobal("g_paused", false);
    }
    size_t after = 0;
    for (const auto& call : CallsOf("tutorial_proceed")) after += call.args.at(0) == Value(31) ? 1 : 0;
    EXPECT_EQ(after - proceeds, c.proceeds31);
    EXPECT_EQ(CallsOf("dice_platfrom_disappear").size() - platforms, c.platforms);
    // Five dice drafted still leave one for the enemy to answer with; six leave none.
    EXPECT_EQ(CallsOf("AI_pick_die").size() - picks, c.drafted + 1 < 6 ? 1u : 0u);
  }
}

TEST_F(DieDrag, ARefusedPressPlaysTheRefusalThenTheHoverSound) {
  run->SetGlobal("g_greed_trading", true);
  const Value die = TrayDie(kHero, 1, 3);
  run->MouseMove(kTrayX + 4, kTrayY + 4);
  run->Frames(1);
  run->MousePress();
  run->Frames(1);
  EXPECT_FALSE(Field(die, "dragged").Truth());
  const std::vector<double> sounds = Sounds();
  // Only the last two sounds matter: reaching the die has already played a hover sound before the
  // press.
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[sounds.size() - 2], 71);
  EXPECT_EQ(sounds.back(), 75) << "the refusal restarts the hover in the same step";
}

}  // namespace
}  // namespace battle_test
