// The roll of a draft: the bag and its six draws, the forced colours, the tray, the tutorials'
// scripted dice, the smoke gem's icon, the digger's lock and the platform's shadow.
#include <functional>
#include <string>

#include "tests/game/battle/DiceTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

// Each test queues the generator's answers, runs the game's roll_dice script with the battle as
// self, and reads the outcome from the dice instances themselves. The fakes' answers (g_gem,
// g_lock_colour) and globals such as g_current_quest and challenge choose the rule under test, so
// they have to be set before the roll.
class DiceRoll : public DiceRun {
 protected:
  // Rolls with the bag draws and the six faces scripted; answers the dice, left to right.
  std::vector<Value> Roll(std::initializer_list<int32_t> draws, std::initializer_list<int32_t> faces = {1, 2, 3, 4, 5, 6}) {
    // The queue is read in order, so the draws go in before the faces: roll_dice picks the colours
    // of a whole draft first and rolls the faces afterwards.
    for (int32_t k : draws) run->Random().Irandom(k);
    for (int32_t v : faces) run->Random().Irandom(v);
    game_test::CallScript(Script("roll_dice"), {}, battleSelf);
    // A leftover answer means that the script asked the generator less often than expected; it
    // would also slip into the next roll.
    EXPECT_EQ(run->Random().Pending(), 0u);
    // Dice() lists all living dice, so those of an earlier roll are in the answer too unless the
    // test destroys them first.
    return Dice();
  }
  std::vector<double> Colours(const std::vector<Value>& dice) const {
    std::vector<double> out;
    for (const Value& die : dice) out.push_back(F(die, "color"));
    return out;
  }
};

// A draw is an index into what is left of the bag, and the drafted colours are then laid out in
// ascending order. The base bag is 0 0 1 1 1 3 3 3 3 2 2 2 4 4: indices 13 to 8 take 4 4 2 2 2 3,
// which lie as 2 2 2 3 4 4, while index 0 six times takes 0 0 1 1 1 3, since a drawn entry leaves
// the bag.
TEST_F(DiceRoll, TheBagTheDrawsAndTheForcedFirstColour) {
  const struct {
    const char* what;
    std::function<void(game_test::GameRun&, const Value& battle)> setup;
    std::initializer_list<int32_t> draws;
    std::vector<double> colours;
  } kCases[] = {
      // 2 x 0, 3 x 1, 4 x 3, 3 x 2, 2 x 4: the last six entries of fourteen.
      {"base", [](game_test::GameRun&, const Value&) {}, {13, 12, 11, 10, 9, 8}, {2, 2, 2, 3, 4, 4}},
      {"base, first entries", [](game_test::GameRun&, const Value&) {}, {0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 1, 3}},
      {"both techniques used: one colour-1 die",
       [](game_test::GameRun&, const Value& battle) { SetField(battle, "tech_used", Array({true, true})); }, {0, 0, 0, 0, 0, 0},
       {0, 0, 1, 3, 3, 3}},
      {"pink enemy and challenge mode: four colour-5 dice",
       [](game_test::GameRun& run, const Value&) {
         // Four entries of colour 5 follow the base fourteen, so indices 17 to 14 take them and 13
         // and 12 take the two 4s.
         run.SetGlobal("g_enemy_ability", 3);
         run.SetGlobal("g_challenge_mode", true);
       },
       {17, 16, 15, 14, 13, 12}, {4, 4, 5, 5, 5, 5}},
      {"a challenge in quest 1: no colour 4", [](game_test::GameRun& run, const Value&) { run.SetGlobal("challenge", true); },
       {11, 10, 9, 8, 7, 6}, {2, 2, 2, 3, 3, 3}},
      {"quest 6 before the pink tip: a colour-5 die", [](game_test::GameRun& run, const Value&) { run.SetGlobal("g_current_quest", 6); },
       {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 3, 5}},
      {"tutorial step 11: a colour-4 die, from a bag without", [](game_test::GameRun& run, const Value&) {
         // The draws alone give 2 2 2 3 3 3; one 2 gives way to the forced 4 before the dice are
         // ordered, which leaves 2 2 3 3 3 4.
         run.SetGlobal("g_tutorial_progression", 11);
       },
       {11, 10, 9, 8, 7, 6}, {2, 2, 3, 3, 3, 4}},
  };
  for (const auto& c : kCases) {
    // The dice of the previous case would otherwise be counted among the six expected below.
    for (const Value& die : Dice()) game_test::CallBuiltin("instance_destroy", {die});
    c.setup(*run, battleId);
    const auto dice = Roll(c.draws);
    ASSERT_EQ(dice.size(), 6u) << c.what;
    EXPECT_EQ(Colours(dice), c.colours) << c.what;
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(F(dice[i], "x"), 198 + 17 * i) << c.what;
      EXPECT_EQ(F(dice[i], "y"), 106) << c.what;
      // The faces follow the dice as they lie, not the order in which their colours were drawn.
      EXPECT_EQ(F(dice[i], "value"), i + 1) << c.what;
      EXPECT_EQ(F(dice[i], "spawn_delay"), 2 * i) << c.what;
      EXPECT_EQ(F(dice[i], "nest"), -1) << c.what;
      EXPECT_TRUE(Field(dice[i], "from_draft").Truth()) << c.what;
      EXPECT_STREQ(Field(dice[i], "state").Text(), "_spawn") << c.what;
    }
    // The cases share one running game; a rule left on would change the next case's bag.
    SetField(battleId, "tech_used", Array({false, false}));
    for (const char* flag : {"challenge", "g_challenge_mode"}) run->SetGlobal(flag, false);
    run->SetGlobal("g_enemy_ability", 0);
    run->SetGlobal("g_current_quest", 1);
    run->SetGlobal("g_tutorial_progression", 0);
  }
}

TEST_F(DiceRoll, TheSmokeGemSendsItsIconFromEveryColour4DieOutsideAChallenge) {
  g_gem = 7;
  Roll({13, 12, 11, 10, 9, 8});  // two colour-4 dice, at 266 and 283
  const auto icons = run->Instances(64);
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(run->Variable(icons[0], "x").Real(), 266);
  EXPECT_EQ(run->Variable(icons[1], "x").Real(), 283);
  for (CInstance* icon : icons) {
    EXPECT_EQ(run->Variable(icon, "sprite_index").Real(), 50);
    EXPECT_EQ(run->Variable(icon, "spd").Real(), 0.025);
    EXPECT_EQ(run->Variable(icon, "target_x").Real(), 120);
    EXPECT_EQ(run->Variable(icon, "target_y").Real(), 242);
  }
  // In quest 1 a challenge leaves no colour 4 in the bag, and the count below would then hold
  // whatever the gem did.
  run->SetGlobal("g_current_quest", 2);
  run->SetGlobal("challenge", true);
  Roll({13, 12, 11, 10, 9, 8});
  // The two icons are those of the first roll, still there; the second roll added none.
  EXPECT_EQ(run->Instances(64).size(), 2u);
}

TEST_F(DiceRoll, TheTutorialsScriptTheirDice) {
  const struct {
    const char* global;
    int32_t step;
    std::vector<double> colours, values;
  } kCases[] = {
      {"g_tutorial_progression", 2, {2, 2, 2, 3, 0, 0}, {1, 1, 1, 1, 6, 2}},
      {"g_tutorial_progression", 13, {0, 1, 1, 0, 2, 0}, {5, 1, 4, 1, 1, 2}},
      // Only dice 1 and 3: the others keep what was rolled (first entries, faces 1 to 6).
      {"g_tutorial_progression", 14, {0, 3, 1, 2, 1, 3}, {1, 3, 3, 6, 5, 6}},
      {"g_bait_tutorial", 4, {0, 0, 1, 1, 1, 1}, {3, 3, 6, 6, 5, 5}},
  };
  for (const auto& c : kCases) {
    for (const Value& die : Dice()) game_test::CallBuiltin("instance_destroy", {die});
    run->SetGlobal(c.global, c.step);
    // The generator is still asked for a full draft and six faces, and the tutorial's dice are
    // written over the result. At step 14 the roll gives colours 0 0 1 1 1 3 and values 1 to 6;
    // index 1 becomes colour 3 value 3, and index 3 becomes colour 2 value 6.
    const auto dice = Roll({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Colours(dice), c.colours) << c.global << " " << c.step;
    std::vector<double> values;
    for (const Value& die : dice) values.push_back(F(die, "value"));
    EXPECT_EQ(values, c.values) << c.global << " " << c.step;
    // The cases use two different globals, so one left set would still be on while the other is
    // tested.
    run->SetGlobal(c.global, 0);
  }
}

TEST_F(DiceRoll, TheDiggerLocksTheFirstHighestDieOfItsColour) {
  run->SetGlobal("g_enemy_ability", 9);
  g_lock_colour = 1;
  // The first draft holds no colour 1 and is drawn again.
  const auto dice = Roll({13, 12, 11, 10, 9, 8, 0, 0, 0, 0, 0, 0}, {6, 2, 4, 5, 3, 6});
  // Twelve draws were queued against six faces: a rejected draft costs only its draws, and faces
  // are rolled once, for the draft that is kept.
  ASSERT_EQ(Colours(dice), (std::vector<double>{0, 0, 1, 1, 1, 3}));
  // The colour-1 dice are at index 2, 3 and 4 with faces 4, 5 and 3, so index 3 is locked. The 6s
  // at both ends are of other colours and do not count.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Field(dice[i], "locked").Truth(), i == 3) << i;
  EXPECT_EQ(F(dice[3], "lock_time"), 1);
  EXPECT_EQ(Shines().back(), (std::vector<double>{0, 25, 1}));

  // A colour that the bag never holds: after fifty drafts the last die takes it, and is locked.
  for (const Value& die : Dice()) game_test::CallBuiltin("instance_destroy", {die});
  g_lock_colour = 5;
  const size_t asked = CallsOf("get_digger_lock_color").size();
  // No answers are queued, because the outcome does not depend on them: no entry of this bag is a
  // 5.
  game_test::CallScript(Script("roll_dice"), {}, battleSelf);
  // The log still holds the calls of the first half, hence the difference.
  EXPECT_EQ(CallsOf("get_digger_lock_color").size() - asked, 50u + 6u);
  const auto forced = Dice();
  ASSERT_EQ(forced.size(), 6u);
  EXPECT_EQ(F(forced[5], "color"), 5);
  EXPECT_TRUE(Field(forced[5], "locked").Truth());
  for (int32_t i = 0; i < 5; ++i) EXPECT_NE(F(forced[i], "color"), 5);
}

TEST_F(DiceRoll, ThePlatformShadowComesInUnlessAChallengeHasRerollsLeft) {
  SetField(control, "shadow_state", 2);
  SetField(control, "shadow_time", 9);
  run->SetGlobal("g_current_quest", 2);
  run->SetGlobal("challenge", true);
  run->SetGlobal("challenge_rerolls", 2);
  // With challenge_rerolls at 2 the roll leaves the shadow state alone; at 3 the next roll sets
  // state 1 and starts the time from 0.
  Roll({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(F(control, "shadow_state"), 2);
  run->SetGlobal("challenge_rerolls", 3);
  Roll({0, 0, 0, 0, 0, 0});
  EXPECT_EQ(F(control, "shadow_state"), 1);
  EXPECT_EQ(F(control, "shadow_speed"), 2);
  EXPECT_EQ(F(control, "shadow_time"), 0);
  game_test::CallScript(Script("dice_platfrom_disappear"), {});
  // Only the outcome of the second call is checked: from time 10 it leaves state 2, speed 3 and
  // time 15.
  SetField(control, "shadow_time", 10);
  game_test::CallScript(Script("dice_platfrom_disappear"), {});
  EXPECT_EQ(F(control, "shadow_state"), 2);
  EXPECT_EQ(F(control, "shadow_speed"), 3);
  EXPECT_EQ(F(control, "shadow_time"), 15);
}

}  // namespace
}  // namespace battle_test
