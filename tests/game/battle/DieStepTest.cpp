// The die's Step on the running battle: the end actions of its animations, the drop target's
// pulse, the counters of its effects, and the flight of an enemy die with its landing rules.
#include <string>

#include "tests/game/battle/DiceTestSupport.h"
#include "tests/game/harness/BattleInterface.h"

namespace battle_test {
namespace {

using namespace battle;

// Sets a die's fields by hand and then runs real frames, so that the Step itself moves the
// animation, counters or flight. EndingIn places an animation one frame short of its end, which
// makes a single frame enough to run the end action. SetUp replaces the sound, buff and effect
// scripts with logging, so their calls are recorded without being carried out, and puts the
// globals around a draft in a quiet state. The last test drops an enemy die into fresh nests once
// for each landing rule.
class DieStep : public DiceRun {
 protected:
  void SetUp() override {
    DiceRun::SetUp();
    // The parent's SetUp can return without a run, and a return there does not end this function,
    // so it has to be checked again before run is used.
    if (!run) return;
    run->LogInsteadOf<"sound_play">();
    run->LogInsteadOf<"toggle_gem_of_wind">();
    run->LogInsteadOf<"buff_stamina">();
    run->LogInsteadOf<"attack_vfx_create">();
    run->SetGlobal("shield_of_courage", Array({false, false}));
    run->SetGlobal("ember_of_destruction", Array({false, false}));
    run->SetGlobal("draft", false);
    run->SetGlobal("can_discard", 0);
    game_test::HideTheBattleInterface(*run);  // the Draw would choose the body sprite anew
  }
  // The die's animation `state` one step before its end.
  void EndingIn(const Value& die, const char* state, int32_t direction = 1) {
    SetField(die, "state", state);
    SetField(die, "reverse", direction);
    SetField(die, "max_frame", direction > 0 ? 12 : 0);
    SetField(die, "frame", direction > 0 ? 11 : 1);
    SetField(die, "sprite", 1111);
  }
};

TEST_F(DieStep, AnAnimationsEndTakesTheFaceAndRunsItsAction) {
  Spawn({kHero, 1, 1, false, true});
  const Value die = Spawn({kHero, 1, 2, false, false, kDef});
  ASSERT_EQ(Nest(kDef, kHero), (std::vector<double>{1, 2}));

  EndingIn(die, "_reroll");
  SetField(die, "next_value", 5);
  run->Frames(1);
  EXPECT_EQ(F(die, "value"), 5);
  EXPECT_EQ(F(die, "frame"), -1);
  EXPECT_EQ(F(die, "sprite"), -1);
  EXPECT_STREQ(Field(die, "state").Text(), "");
  EXPECT_TRUE(Field(die, "rerolled").Truth());
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{1, 5})) << "the nest records the new face";

  // Cleared first, as the reroll before left it true and the check that a boss's reroll does not
  // set it would fail.
  SetField(die, "rerolled", false);
  SetField(die, "boss_reroll", true);
  EndingIn(die, "_reroll");
  run->Frames(1);
  EXPECT_FALSE(Field(die, "boss_reroll").Truth()) << "a boss's reroll clears its flag instead";
  EXPECT_FALSE(Field(die, "rerolled").Truth());

  // Made with Die and so in no nest, which is the one difference from the reroll that did set the
  // flag.
  const Value tray = Die(kHero, 1, 3);
  EndingIn(tray, "_reroll");
  run->Frames(1);
  EXPECT_FALSE(Field(tray, "rerolled").Truth()) << "a reroll in the tray is no reroll of a nest";

  SetField(die, "next_value", 0);
  SetField(die, "ind", 1);
  EndingIn(die, "_degrade");
  run->Frames(1);
  EXPECT_EQ(F(die, "value"), 0);
  // One end action starts the next animation here: a face of 0 is not removed at once but goes on
  // to _despawn.
  EXPECT_STREQ(Field(die, "state").Text(), "_despawn") << "a die degraded to nothing goes";
  EXPECT_NE(run->ConsoleText().find("degrading"), std::string::npos);

  EndingIn(die, "_despawn");
  // A speed other than 1 makes the factor visible in the alarm below: 10 frames at speed 2 would
  // give 10 * 2 + 1 = 21, so the hidden die outlasts its effect.
  SetField(die, "anim_speed", 2);
  run->Frames(1);
  EXPECT_FALSE(Field(die, "visible").Truth());
  EXPECT_EQ(CallsOf("vfx_create").back().args.at(2).Real(), 78);
  EXPECT_EQ(run->Alarm(Instance(die), 0), game_test::CallBuiltin("sprite_get_number", {78}).Real() * 2 + 1);

  const Value frozen = Die(kHero, 0, 2);
  EndingIn(frozen, "_frozen");
  run->Frames(1);
  EXPECT_STREQ(Field(frozen, "state").Text(), "_frozen") << "a frozen die stays frozen";
  EXPECT_EQ(F(frozen, "frame"), 11);

  const Value unspawned = Die(kHero, 0, 2);
  EndingIn(unspawned, "_spawn", -1);
  run->Frames(1);
  EXPECT_FALSE(Exists(unspawned)) << "a spawn played backwards removes the die";
}

TEST_F(DieStep, ABackwardsAnimationKeepsTakingItsFaceUntilTheNextOne) {
  const Value die = Die(kHero, 0, 2);
  EndingIn(die, "_wobble", -1);  // a name without an end action
  SetField(die, "next_value", 4);
  run->Frames(1);
  EXPECT_EQ(F(die, "value"), 4);
  // The animation is over, but reverse and max_frame are still as they were, so the end runs again
  // and next_value overwrites this 6. A face written after a backwards animation does not last
  // until those fields change.
  SetField(die, "value", 6);
  SetField(die, "sprite", 1111);
  run->Frames(1);
  EXPECT_EQ(F(die, "value"), 4) << "frame -1 still passes max_frame 0 backwards";
  EXPECT_EQ(F(die, "sprite"), -1);
}

TEST_F(DieStep, ADropTargetPulsesThenFadesOut) {
  const Value target = Spawn({kHero, 0, 0, false, false, kAtk});
  SetField(target, "target", true);
  std::vector<double> frames;
  for (int32_t i = 0; i < 14; ++i) {
    run->Frames(1);
    frames.push_back(F(target, "target_frame"));
  }
  EXPECT_EQ(frames.at(11), 12);
  // The count is 12 after twelve steps and falls to 6 on the thirteenth. With three counts to a
  // drawn frame, 6 / 3 is frame 2.
  EXPECT_EQ(frames.at(12), 6) << "back to frame 2";
  EXPECT_EQ(F(target, "target_idle_delay"), 59) << "and a rest";
  SetField(target, "target_despawn", 6);
  // A target_despawn of 6 lasts six full steps; the target is removed on the seventh.
  run->Frames(6);
  EXPECT_TRUE(Exists(target));
  run->Frames(1);
  EXPECT_FALSE(Exists(target));
}

TEST_F(DieStep, TheEffectCountersRunToTheirEnds) {
  const Value die = Die(kHero, 0, 2);
  SetField(die, "stamina_time", 3);
  SetField(die, "debuff_time", 10);
  SetField(die, "buff_time", 1);
  // Starts one below the hold at 12, which four steps are more than enough to reach. The reverse
  // flag then releases it: 12 + 16 = 28, the max_slade_debuff_time from Create, where it clears to
  // 0.
  SetField(die, "slade_debuff_time", 11);
  run->Frames(4);
  EXPECT_EQ(F(die, "stamina_time"), 0);
  EXPECT_EQ(F(die, "debuff_time"), 12) << "held at max_debuff_time";
  EXPECT_EQ(F(die, "buff_time"), 5);
  EXPECT_EQ(F(die, "slade_debuff_time"), 12) << "the slade overlay holds too";
  SetField(die, "slade_debuff_reverse", true);
  run->Frames(16);
  EXPECT_EQ(F(die, "slade_debuff_time"), 0) << "reversed, it runs on to its end and clears";
  // The delay covers all three frames run next, so the unchanged stamina_time shows that the Step
  // stops before its counters.
  SetField(die, "spawn_delay", 3);
  SetField(die, "stamina_time", 5);
  run->Frames(3);
  EXPECT_EQ(F(die, "stamina_time"), 5) << "a delayed die does nothing";
}

TEST_F(DieStep, AnEnemyDieFliesTwentyStepsAndLandsByTheRules) {
  // The target height decides whether the die lands in its row: 37 for colour 1 and 14 for colour
  // 4 do, 150 does not. Joining the nest and going away are separate outcomes, as the stamina
  // eater's die does both.
  const struct {
    const char* what;
    int32_t colour, value, gem, ability, targetY;
    bool joins;
    const char* state;
    const char* call;
  } kCases[] = {
      {"into its row", 1, 3, 0, 0, 37, true, "", nullptr},
      {"out of the rows", 1, 3, 0, 0, 150, false, "_despawn", nullptr},
      {"the yellow-eating gem", 4, 3, 7, 0, 14, true, "", nullptr},
      {"the wind gem blows a 1 back", 1, 1, 3, 0, 37, true, "", "toggle_gem_of_wind"},
      {"the stamina eater", 4, 3, 0, 3, 14, true, "_despawn", "buff_stamina"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Fresh nests for each row, since the size check allows no die left from an earlier landing.
    NewNests();
    g_gem = c.gem;
    run->SetGlobal("g_enemy_ability", c.ability);
    const Value die = Die(kEnemy, c.colour, c.value);
    SetField(die, "nest", kDef);
    SetField(die, "start_x", 100);
    SetField(die, "start_y", 150);
    SetField(die, "target_x", 320);
    SetField(die, "target_y", c.targetY);
    SetField(die, "AI_anim", Field(die, "AI_anim_speed"));
    // If the speed is 0.1, AI_anim stands at 0.1 + 17 * 0.05 = 0.95 after these frames, and the
    // next one brings it to 1 and lands the die.
    run->Frames(17);  // from AI_anim_speed up by half of it a step
    EXPECT_GT(F(die, "AI_anim"), 0) << "still flying";
    EXPECT_TRUE(Nest(kDef, kEnemy).empty());
    run->Frames(1);
    EXPECT_EQ(F(die, "AI_anim"), 0);
    EXPECT_NE(F(die, "x"), 100) << "it flew";
    EXPECT_EQ(Nest(kDef, kEnemy).size(), c.joins ? 1u : 0u);
    EXPECT_STREQ(Field(die, "state").Text(), c.state);
    // The log keeps the calls of earlier rows, so each script is named in just one row.
    if (c.call) {
      EXPECT_FALSE(CallsOf(c.call).empty());
    }
    if (c.gem == 7) {
      EXPECT_EQ(run->Alarm(Instance(die), 0), 17) << "the gem destroys it";
      EXPECT_EQ(CallsOf("vfx_create").back().args.at(2).Real(), 556);
    }
    game_test::CallBuiltin("instance_destroy", {die});
  }
}

}  // namespace
}  // namespace battle_test
