// The nest lists and the dice scripts that keep them: contributions, gap closing, the fit test,
// the counts, the row places, the spawn of a die and its animations.
#include <string>

#include "tests/game/battle/DiceTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

using DiceNests = DiceRun;

// die_add appends one entry to the nest's list and adds the same number to the stat. With a base
// die of 2, a fitting face of 4 makes the list {2, 4} and the stat 4, as the base counts nothing.
// A colour 2 die with face 5 in ATK adds just 1.
TEST_F(DiceNests, EachDieAddsItsContributionAndTheBaseDieNone) {
  const struct {
    const char* what;
    int32_t side, colour, value, nest;
    // The number expected behind the base die's 2. -1 marks a die without a face, which takes a
    // place in the list but leaves the stat alone.
    double entry;
    const char* state = "";
    const char* global = nullptr;
    Value globalValue = Value();
    // -1 stands for no gem and is turned into an empty Value below.
    int32_t gem = -1;
  } kCases[] = {
      {"a colour that does not fit counts 1", kHero, 2, 5, kAtk, 1},
      {"a face of 1 that does not fit counts 0", kHero, 0, 1, kSpd, 0},
      {"its own colour counts the face", kHero, 0, 4, kAtk, 4},
      {"colour 4 fits every nest", kHero, 4, 5, kAcc, 5},
      {"colour 5 fits every nest", kEnemy, 5, 3, kDef, 3},
      {"an animating die counts 0", kHero, 0, 4, kAtk, 0, "_spawn"},
      {"a faceless die behind the base die", kHero, 0, 0, kAtk, -1},
      {"all yellow", kHero, 1, 6, kSpd, 6, "", "all_yellow", true},
      {"the thorn gem for the hero's colour 2", kHero, 2, 5, kAtk, 5, "", nullptr, Value(), 4},
      {"not for the enemy's", kEnemy, 2, 5, kAtk, 1, "", nullptr, Value(), 4},
      {"not in a challenge", kHero, 2, 5, kAtk, 1, "", "challenge", true, 4},
      {"Slade's colour 1 counts 1", kHero, 1, 5, kDef, 1, "", "g_character_class", 2},
  };
  for (const auto& c : kCases) {
    // Empty lists put the base die at place 0 and the tested die at place 1 in every case.
    NewNests();
    SetCell("g_stat_value", c.nest, c.side, 0);
    Spawn({c.side, c.nest, 2, false, true, c.nest});  // the anchored base die
    if (c.global != nullptr) run->SetGlobal(c.global, c.globalValue);
    g_gem = c.gem >= 0 ? Value(c.gem) : Value();
    EXPECT_EQ(Cell("g_stat_value", c.nest, c.side).Real(), 0) << c.what;
    const Value die = Die(c.side, c.colour, c.value);
    // Must be set before die_add, which reads it: in "_spawn" the same fitting 4 counts 0.
    SetField(die, "state", c.state);
    On(die, "die_add", {c.nest, c.value, c.side});
    EXPECT_EQ(Nest(c.nest, c.side), (std::vector<double>{2, c.entry})) << c.what;
    EXPECT_EQ(Cell("g_stat_value", c.nest, c.side).Real(), c.entry == -1 ? 0 : c.entry) << c.what;
    EXPECT_EQ(F(die, "x"), F(die, "xnest")) << c.what;
    EXPECT_EQ(F(die, "ind"), 1) << c.what;
    EXPECT_EQ(run->Alarm(Instance(die), 4), 1) << c.what;
    const bool slade = c.global != nullptr && std::string(c.global) == "g_character_class";
    EXPECT_EQ(F(die, "slade_debuff_time"), slade ? 1 : 0) << c.what;
    // The panel lights for any die with a face, even one that adds 0 to the stat, such as the
    // unfitting 1.
    EXPECT_EQ(ControlCell("die_picked_time", c.nest, c.side).Real(), c.value != 0 ? 1 : 0) << c.what;
    // The globals and the lit panels outlive a case, so both are put back for the next one.
    if (c.global != nullptr) run->SetGlobal(c.global, std::string(c.global) == "g_character_class" ? Value(0) : Value(false));
    SetField(control, "die_picked_time", Table(4, 2));
  }
}

// The hero's row grows to the left and the enemy's to the right, 17 apart: 162, 145 against 318,
// 335. Three dice of 3, 5 and 2 make 10 without the base die's 1. Deleting the 3 leaves 7 and
// moves the others one place up.
TEST_F(DiceNests, DeletingADieClosesTheGapAndOnlyLowersTheStat) {
  for (int32_t side : {kHero, kEnemy}) {
    Spawn({side, kAtk, 1, false, true});
    const Value first = Spawn({side, kAtk, 3});
    const Value second = Spawn({side, kAtk, 5});
    const Value third = Spawn({side, kAtk, 2});
    const double dir = side == kHero ? -1 : 1;
    const double x1 = F(first, "x");
    EXPECT_EQ(x1, side == kHero ? 162 : 318);
    EXPECT_EQ(F(second, "x"), x1 + dir * 17);
    EXPECT_EQ(Cell("g_stat_value", kAtk, side).Real(), 10);
    On(first, "die_delete");
    EXPECT_EQ(Nest(kAtk, side), (std::vector<double>{1, 5, 2}));
    EXPECT_EQ(Cell("g_stat_value", kAtk, side).Real(), 7);
    EXPECT_EQ(F(second, "ind"), 1);
    EXPECT_EQ(F(second, "x"), x1);
    EXPECT_EQ(F(third, "ind"), 2);
    EXPECT_EQ(F(third, "xnest"), x1 + dir * 17);
    // A deletion sets the panel's time to 8, where adding a die sets it to 1.
    EXPECT_EQ(ControlCell("die_picked_time", kAtk, side).Real(), 8);
    // Without the stat and without moving: the places change, the dice stay where they stand.
    On(second, "die_delete", {false, false});
    EXPECT_EQ(Nest(kAtk, side), (std::vector<double>{1, 2}));
    // The stat no longer matches the list, whose only counting die is the 2: the first false kept
    // the 5 from being taken off.
    EXPECT_EQ(Cell("g_stat_value", kAtk, side).Real(), 7);
    EXPECT_EQ(F(third, "ind"), 1);
    EXPECT_EQ(F(third, "xnest"), x1);
    EXPECT_EQ(F(third, "x"), x1 + dir * 17);
  }
  // A -1 entry leaves the stat as it is.
  const Value faceless = Spawn({kHero, kDef, 0});
  SetCell("g_stat_value", kDef, kHero, 4);
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{0}));  // (a lone first die counts as base)
  const Value behind = Spawn({kHero, kDef, 0});
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{0, -1}));
  On(behind, "die_delete");
  // Subtracting the -1 like a normal entry would have raised the stat to 5.
  EXPECT_EQ(Cell("g_stat_value", kDef, kHero).Real(), 4);
  EXPECT_TRUE(Exists(faceless));
}

TEST_F(DiceNests, TheFitTestTheUpdateAndTheCount) {
  const Value die = Die(kHero, 1, 3);
  for (int32_t n = 0; n < 4; ++n) {
    // The call without arguments tests the die's own nest, so the nest has to be set first.
    SetField(die, "nest", n);
    EXPECT_TRUE(On(die, "die_in_nest").Truth()) << n;               // a face above 1 fits anywhere
    EXPECT_EQ(On(die, "die_in_nest", {n, false}).Truth(), n == 1) << n;  // strict: the colour decides
  }
  SetField(die, "next_color", 2);  // a pending colour decides in its place
  EXPECT_TRUE(On(die, "die_in_nest", {2, false}).Truth());
  EXPECT_FALSE(On(die, "die_in_nest", {1, false}).Truth());
  // In this lesson the loose test follows the colour too, so the face of 3 no longer opens nest 0.
  run->SetGlobal("g_bait_tutorial", 1);  // the lesson on colours
  EXPECT_FALSE(On(die, "die_in_nest", {0}).Truth());
  run->SetGlobal("g_bait_tutorial", 0);
  SetField(die, "next_color", -1);

  // die_update: a new face of a die in nest 1 changes the stat by the difference.
  const Value placed = Spawn({kHero, 1, 2});
  Spawn({kHero, 1, 4});
  SetCell("g_stat_value", kDef, kHero, 4);
  // The place comes from the arguments and not from the die called on: placed is at 0, yet entry 1
  // goes from 4 to 6. The stat moves by that difference, 4 + 2 = 6.
  On(placed, "die_update", {kDef, 1, 6, kHero});
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{2, 6}));
  EXPECT_EQ(Cell("g_stat_value", kDef, kHero).Real(), 6);
  On(placed, "die_update", {-1, 1, 3, kHero});  // no nest: nothing
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{2, 6}));
  EXPECT_EQ(run->DebugMessages().back(), "p--0");

  Spawn({kEnemy, 0, 3, false, true});
  Spawn({kEnemy, 0, 3});
  // The enemy's first die was spawned as a base die and is left out. The hero's three are the
  // loose die and the two in nest 1, none of them spawned as base.
  EXPECT_EQ(game_test::CallScript(Script("dice_count"), {kEnemy}).Real(), 1);
  EXPECT_EQ(game_test::CallScript(Script("dice_count"), {kHero}).Real(), 3);
}

// Place 0 stands 26 away from place 1, and later places follow at steps of 17. The enemy's places
// run the other way.
TEST_F(DiceNests, RowPlacesSpawnsAndAnimations) {
  const struct {
    int32_t side, ind;
    double x;
  } kPlaces[] = {{kHero, 0, 188}, {kHero, 1, 162}, {kHero, 2, 145}, {kEnemy, 0, 292}, {kEnemy, 1, 318}, {kEnemy, 2, 335}};
  for (const auto& p : kPlaces) {
    EXPECT_EQ(game_test::CallScript(Script("die_get_x"), {p.side, p.ind}).Real(), p.x) << p.side << " " << p.ind;
  }
  // Three arguments and colour 4: nest 0, no animation.
  const Value yellow = Spawn({kHero, 4, 5});
  EXPECT_EQ(F(yellow, "nest"), 0);
  EXPECT_STREQ(Field(yellow, "state").Text(), "");
  EXPECT_EQ(F(yellow, "x"), 188);
  EXPECT_EQ(F(yellow, "y"), Global("g_die_row_ystart").Real());
  EXPECT_EQ(Nest(kAtk, kHero), (std::vector<double>{5}));
  // Not added: a place, no entry.
  const Value placed = Spawn({kEnemy, 2, 3, true, false, 2, false});
  EXPECT_EQ(F(placed, "nest"), 2);
  EXPECT_TRUE(Nest(kAcc, kEnemy).empty());
  EXPECT_STREQ(Field(placed, "state").Text(), "_spawn");

  const double frames =
      game_test::CallBuiltin("sprite_get_number", {game_test::CallBuiltin("asset_get_index", {"spr_die_spawn"})}).Real();
  // Stops here when the sprite has no images, as the reversed animation would otherwise be
  // expected to start at frame -1.
  ASSERT_GT(frames, 0);
  const struct {
    const char* name;
    int32_t value;
    const char* state;
    const char* sprite;
    // The spawn holds each image for two counts, so 10 images would run from 0 to 20, or in
    // reverse from 19 down to 0. A maxFrame of -1 is not checked, while a next of -1 means that no
    // new face is pending.
    double frame, maxFrame, reverse, next;
  } kAnimations[] = {
      {"_spawn", 3, "_spawn", "spr_die_spawn", 0, frames * 2, 1, -1},
      {"_spawn_reverse", 3, "_spawn", "spr_die_spawn", frames * 2 - 1, 0, -1, -1},
      {"_reroll", 2, "_reroll", "spr_die_reroll", 0, -1, 1, 5},
      {"_reroll_no_update", 2, "_reroll_no_update", "spr_die_reroll", 0, -1, 1, 2},
      {"_degrade", 1, "_degrade", "spr_die_degrade", 0, -1, 1, 0},
      {"_despawn", 4, "_despawn", "spr_die_despawn", 0, -1, 1, -1},
  };
  for (const auto& a : kAnimations) {
    // Set before the animation starts, because the pending face is worked out from it: a reroll
    // turns 2 into 5, the variant without an update keeps 2, and a degrade lowers 1 to 0.
    SetField(placed, "value", a.value);
    On(placed, "die_anim", {a.name});
    EXPECT_STREQ(Field(placed, "state").Text(), a.state) << a.name;
    EXPECT_EQ(F(placed, "sprite"), game_test::CallBuiltin("asset_get_index", {a.sprite}).Real()) << a.name;
    EXPECT_EQ(F(placed, "frame"), a.frame) << a.name;
    if (a.maxFrame >= 0) {
      EXPECT_EQ(F(placed, "max_frame"), a.maxFrame) << a.name;
    }
    EXPECT_EQ(F(placed, "reverse"), a.reverse) << a.name;
    EXPECT_EQ(F(placed, "anim_speed"), 2) << a.name;
    EXPECT_EQ(F(placed, "next_value"), a.next) << a.name;
  }
  SetField(placed, "state", "");
  // The despawn ran last and left its own sprite in the field. With the state cleared,
  // get_die_sprite answers with the degrade sprite instead.
  EXPECT_EQ(On(placed, "get_die_sprite").Real(), game_test::CallBuiltin("asset_get_index", {"spr_die_degrade"}).Real());
}

}  // namespace
}  // namespace battle_test
