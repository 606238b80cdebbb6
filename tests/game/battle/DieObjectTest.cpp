// The die object: its Create, the colour change and orb chain, the voracity chain, and the
// press, hover and drop-target events.
#include <string>

#include "tests/game/battle/DiceTestSupport.h"

namespace battle_test {
namespace {

using namespace battle;

// Drives single dice through their Create, alarm and user events, then reads the outcome from
// instance variables, nest lists, stat cells and logged script calls. Die leaves a new die in the
// tray, while Spawn also puts it in a nest. Event calls a handler directly and UserEvent fires a
// numbered user event, so an alarm armed there is checked by its count instead of being waited
// for. The colour change and hover tests do step frames, because they follow alarms as they run
// down. Fakes such as g_held have to be set before the event that reads them.
class DieObject : public DiceRun {
 protected:
  // The die is passed as both self and other, and the handler runs at once whether or not its
  // alarm is set. A chain of alarms is therefore walked by calling each link by hand.
  void Event(void (*event)(KVObjectBase*, KVObjectBase*), const Value& die) { event(Self(die), Self(die)); }
  // The tooltips shown, by their text.
  std::vector<std::string> Tooltips() const {
    std::vector<std::string> out;
    for (const auto& call : CallsOf("show_tooltip")) out.push_back(call.args.at(0).Text());
    return out;
  }
  // Drop targets are dice too, so they are picked out of all dice by their flag. They keep the
  // order of Dice(), and the check that pairs targets[n] with nest n depends on it.
  std::vector<Value> Targets() const {
    std::vector<Value> out;
    for (const Value& die : Dice()) {
      if (Field(die, "target").Truth()) out.push_back(die);
    }
    return out;
  }
};

TEST_F(DieObject, CreateGivesTheDieItsDefaults) {
  const Value die = Die(kHero, 0, 1);
  EXPECT_EQ(F(die, "mouseover_max"), -1);
  // This huge value stands for a die that is not hovered. A hover or a refused press sets it to 0,
  // so the hover test can read it again to tell that nothing happened.
  EXPECT_EQ(F(die, "mouseover_time"), 10000000000.0);
  EXPECT_TRUE(Field(die, "active").Truth());  // the parent's
  EXPECT_EQ(F(die, "nest"), -1);
  EXPECT_EQ(F(die, "sprite"), -1);
  EXPECT_EQ(F(die, "max_lock_time"), 21);
  EXPECT_EQ(F(die, "max_debuff_time"), 12);
  EXPECT_EQ(F(die, "max_slade_debuff_time"), 28);
  // Derived from the frame count of the sprite, three counts to a frame and ending on the last
  // count: 10 frames would give 10 * 3 - 1 = 29.
  EXPECT_EQ(F(die, "max_thorns_time"), game_test::CallBuiltin("sprite_get_number", {213}).Real() * 3 - 1);
  EXPECT_EQ(F(die, "lock_sprite"), 861);
  EXPECT_TRUE(Field(die, "init").Truth());
}

TEST_F(DieObject, AColourChangeTakesFourThenSixStepsAndTheNestFollows) {
  Spawn({kHero, 1, 1, false, true});
  const Value die = Spawn({kHero, 0, 4, false, false, kDef});  // colour 0 in the DEF nest: counts 1
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{1, 1}));
  SetField(die, "next_color", 1);
  On(die, "die_change_color");
  // Both loops give up after 20 frames, so a change that does not come fails the count below
  // instead of hanging the run.
  int32_t first = 0, second = 0;
  while (CallsOf("vfx_create").empty() && first < 20) run->Frames(1), ++first;
  EXPECT_EQ(first, 4);
  const auto effect = CallsOf("vfx_create").back();
  EXPECT_EQ(effect.args.at(2).Real(), 253);
  while (F(die, "color") != 1 && second < 20) run->Frames(1), ++second;
  EXPECT_EQ(second, 5);  // alarm 2 (6) counts from the step alarm 1 armed it in
  EXPECT_EQ(Nest(kDef, kHero), (std::vector<double>{1, 4}));  // its own colour now: the face
  // The nest's list and the stat cell are separate records, and a colour change has to bring both
  // up to date.
  EXPECT_EQ(Cell("g_stat_value", kDef, kHero).Real(), 4);
}

TEST_F(DieObject, TheOrbsRaiseAHerosUndraftedColour4DieOnce) {
  // The faked count of item 137 is also the size of the raise: a face of 3 with 2 orbs gives the
  // next_value of 5 below.
  g_held[137] = 2;
  const Value die = Die(kHero, 4, 3);
  Event(ksl_Object_obj_die_Alarm_4, die);
  EXPECT_STREQ(Field(die, "state").Text(), "_degrade");
  EXPECT_EQ(F(die, "next_value"), 5);
  EXPECT_TRUE(Field(die, "buffed_by_orb").Truth());
  EXPECT_EQ(Shines().back(), (std::vector<double>{1, 137, 0}));
  // Puts back what the first raise changed except buffed_by_orb. The die would qualify again by
  // its colour and face, so the flag is what stops a second raise.
  SetField(die, "state", "");
  SetField(die, "next_value", -1);
  Event(ksl_Object_obj_die_Alarm_4, die);  // never twice
  EXPECT_EQ(F(die, "next_value"), -1);

  // A next of -1 means the die was left alone. The first row shows the cap: 5 with 3 orbs would be
  // 8, but the raise stops at 6. The other rows each break one condition of the rule.
  const struct {
    const char* what;
    int32_t side, colour, value;
    bool drafted;
    int32_t orbs;
    double next;
  } kCases[] = {
      {"up to 6", kHero, 4, 5, false, 3, 6},    {"a 6 stays", kHero, 4, 6, false, 3, -1},
      {"a drafted die", kHero, 4, 3, true, 3, -1}, {"an enemy die", kEnemy, 4, 3, false, 3, -1},
      {"another colour", kHero, 2, 3, false, 3, -1}, {"no orb", kHero, 4, 3, false, 0, -1},
  };
  for (const auto& c : kCases) {
    g_held[137] = c.orbs;
    // Each row needs a new die, because buffed_by_orb stays set on one that has been raised.
    const Value other = Die(c.side, c.colour, c.value);
    SetField(other, "from_draft", c.drafted);
    Event(ksl_Object_obj_die_Alarm_4, other);
    EXPECT_EQ(F(other, "next_value"), c.next) << c.what;
  }
}

TEST_F(DieObject, TheOrbRuleCountsTheOrbsTheHeroReallyCarries) {
  // The real count of item 137 (its row in the item table), through an equipped slot of the fleet.
  run->OverrideScript("ksl_Script_inv_count", nullptr);
  game_test::CallScript(Script("build_data"), {});
  game_test::CallScript(Script("inv_push"), {6, 137});
  const Value button = Make(kObjInvBtn);
  SetField(button, "alignment", 6);
  SetField(button, "type", 0);
  SetField(button, "equipable", true);
  // Asserted before the die is tried: were the orb not counted here, the rise from 2 to 3 below
  // would have nothing to rest on.
  ASSERT_EQ(game_test::CallScript(Script("inv_count"), {137}).Real(), 1);
  const Value die = Die(kHero, 4, 2);
  Event(ksl_Object_obj_die_Alarm_4, die);
  EXPECT_EQ(F(die, "next_value"), 3);
}

TEST_F(DieObject, VoracitySwallowsTheChosenDiceAndSendsTheEnemysHome) {
  // The effect is placed from the cell and not from the die: 40 + 11 = 51 across and 60 + 9 = 69
  // down.
  const Value cell = Make(kObjBattleOverlay);
  SetField(cell, "x", 40);
  SetField(cell, "y", 60);
  const Value eaten = Spawn({kHero, 0, 3});
  SetField(eaten, "voracity_cell", cell);
  SetField(eaten, "voracity_last", true);
  Event(ksl_Object_obj_die_Alarm_5, eaten);
  const auto effect = CallsOf("vfx_create").back();
  EXPECT_EQ(effect.args.at(0).Real(), 51);
  EXPECT_EQ(effect.args.at(1).Real(), 69);
  EXPECT_EQ(effect.args.at(2).Real(), 741);
  const auto icons = run->Instances(64);
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(run->Variable(icons[0], "sprite_index").Real(), 599);
  // The icon carries the id of its die, which is how it finds the die again on arrival and arms
  // alarm 6 there.
  EXPECT_EQ(run->Variable(icons[0], "voracity_target_id").Real(), eaten.Real());
  EXPECT_EQ(run->Variable(icons[0], "target_x").Real(), F(eaten, "x"));
  EXPECT_EQ(run->Alarm(icons[0], 0), 20);

  // Called by hand in place of the icon's arrival. The die is only hidden at this point; it still
  // exists until alarm 7, armed here for 30 steps, removes it.
  Event(ksl_Object_obj_die_Alarm_6, eaten);
  EXPECT_TRUE(Field(eaten, "hidden").Truth());
  EXPECT_EQ(run->Alarm(Instance(eaten), 7), 30);

  const Value home = Spawn({kEnemy, 1, 4});
  // Moved to a known place, so that start_x can be seen to take the die's present position when
  // its flight home begins.
  SetField(home, "x", 250);
  const Value base = Spawn({kEnemy, 2, 2, false, true});
  run->OverrideScript("ksl_Script_set_draft_time", Logged_set_draft_time);
  const size_t drafts = CallsOf("set_draft_time").size();
  Event(ksl_Object_obj_die_Alarm_7, eaten);
  EXPECT_FALSE(Exists(eaten));
  EXPECT_TRUE(Nest(kAtk, kHero).empty());
  EXPECT_EQ(CallsOf("set_draft_time").size(), drafts + 1);
  EXPECT_EQ(F(home, "start_x"), 250);
  EXPECT_EQ(F(home, "target_x"), F(home, "xnest"));
  // A value above 0 puts the die in flight; the die's Step then carries it from start_x to
  // target_x.
  EXPECT_EQ(F(home, "AI_anim"), 0.1);
  EXPECT_TRUE(Field(home, "from_voracity").Truth());
  EXPECT_FALSE(Field(base, "from_voracity").Truth());
}

TEST_F(DieObject, ThePressIsRefusedByTheTutorialsAndTheGreedsTrade) {
  // Each row sets one global to a step at which the press is turned down, and names the tooltip
  // that says why. The drafted count and the die's colour and face decide which refusal applies.
  const struct {
    const char* global;
    int32_t step, drafted, colour, value;
    const char* text;
  } kCases[] = {
      {"g_tutorial_progression", 5, 0, 0, 3, "T910"}, {"g_tutorial_progression", 8, 2, 2, 3, "T910"},
      {"g_tutorial_progression", 6, 0, 1, 3, "T944"}, {"g_tutorial_progression", 13, 4, 0, 1, "T950"},
      {"g_tutorial_progression", 13, 2, 1, 3, "T949"}, {"g_bait_tutorial", 1, 0, 1, 3, "T944"},
      {"g_bait_tutorial", 5, 2, 0, 3, "T910"},         {"g_greed_trading", 1, 0, 1, 3, "T963"},
  };
  for (const auto& c : kCases) {
    run->SetGlobal(c.global, c.step);
    run->SetGlobal("dice_drafted", c.drafted);
    const Value die = Die(kHero, c.colour, c.value);
    UserEvent(die, 0);
    EXPECT_EQ(Tooltips().back(), c.text) << c.global << " " << c.step;
    EXPECT_FALSE(Field(die, "dragged").Truth()) << c.global << " " << c.step;
    EXPECT_EQ(F(die, "mouseover_time"), 0) << c.global << " " << c.step;
    // The global is cleared before the next row, or its refusal would still be in force there. The
    // std::string makes this a comparison of text, not of pointers.
    run->SetGlobal(c.global, c.global == std::string("g_greed_trading") ? Value(false) : Value(0));
    game_test::CallBuiltin("instance_destroy", {die});
  }
  // What the tutorial asks for is taken.
  run->SetGlobal("g_tutorial_progression", 5);
  run->SetGlobal("dice_drafted", 0);
  // The same step and drafted count as the first row above, but with colour 1 in place of 0, so
  // the colour alone turns the refusal into a pick.
  const Value wanted = Die(kHero, 1, 3);
  UserEvent(wanted, 0);
  EXPECT_TRUE(Field(wanted, "dragged").Truth());
}

TEST_F(DieObject, APickedDieLeavesItsNestAndShowsWhereItFits) {
  Spawn({kHero, 0, 1, false, true});
  const Value die = Spawn({kHero, 0, 3});
  // Set by hand to the face of the die, so that taking the die out is seen as 3 - 3 = 0.
  SetCell("g_stat_value", kAtk, kHero, 3);
  UserEvent(die, 0);
  EXPECT_TRUE(Field(die, "dragged").Truth());
  EXPECT_EQ(Nest(kAtk, kHero), (std::vector<double>{1, -1}));  // out, and the target's entry in
  EXPECT_EQ(Cell("g_stat_value", kAtk, kHero).Real(), 0);
  // A face of 3 fits every nest: four targets, one a nest.
  auto targets = Targets();
  ASSERT_EQ(targets.size(), 4u);
  for (int32_t n = 0; n < 4; ++n) {
    EXPECT_EQ(F(targets[n], "nest"), n);
    EXPECT_EQ(F(targets[n], "alignment"), kHero);
  }
  // While a die is held or targets stand, another press does nothing.
  const Value other = Die(kHero, 1, 4);
  UserEvent(other, 0);
  EXPECT_FALSE(Field(other, "dragged").Truth());

  // A face of 1 fits only its own colour's nest.
  for (const Value& t : targets) game_test::CallBuiltin("instance_destroy", {t});
  const Value one = Die(kHero, 2, 1);
  // The first die is still dragged, so a press would be refused here as it was above. User event 2
  // lays out the targets all the same.
  UserEvent(one, 2);
  targets = Targets();
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(F(targets[0], "nest"), 2);
}

TEST_F(DieObject, ChoosingOneOfThreeHandsTheTrayDiceToTheEnemy) {
  run->OverrideScript("ksl_Script_new_draft", Logged_new_draft);
  const size_t drafts = CallsOf("new_draft").size();  // the controllers' first drafts, held
  // A wait of -3 is the state in which one of three dice is to be chosen. The choice moves it on
  // to -4 and asks for one new draft.
  SetField(battleId, "wait", -3);
  const Value nested = Spawn({kHero, 1, 2});
  const Value chosen = Die(kHero, 0, 3);
  const Value left = Die(kHero, 3, 5);
  UserEvent(chosen, 0);
  EXPECT_EQ(F(chosen, "alignment"), kHero);
  EXPECT_EQ(F(left, "alignment"), kEnemy);
  EXPECT_EQ(F(nested, "alignment"), kHero);  // a die in a nest stays the hero's
  // The targets made by this press are dice outside the hero's own choice, so they must not be
  // swept over to the enemy with the tray.
  for (const Value& t : Targets()) EXPECT_EQ(F(t, "alignment"), kHero);
  EXPECT_EQ(F(battleId, "wait"), -4);
  EXPECT_EQ(CallsOf("new_draft").size(), drafts + 1);
}

TEST_F(DieObject, AnEnemyDieIsRerolledOnceThenDiscarded) {
  run->LogInsteadOf<"award_achievement">();
  g_reroll_wound = true;
  const Value die = Die(kEnemy, 0, 2);
  UserEvent(die, 0);
  EXPECT_STREQ(Field(die, "state").Text(), "_reroll");
  EXPECT_EQ(F(die, "next_value"), 5);
  EXPECT_FALSE(Field(die, "dragged").Truth());

  // The reroll animation is not played here, so its end is written by hand: the flag is set and
  // the state emptied. With rerolled set, the same press now discards.
  SetField(die, "rerolled", true);
  SetField(die, "state", "");
  g_held[85] = 2;
  run->SetGlobal("can_discard", 1);
  run->SetGlobal("total_dice_discarded", 4);
  run->SetGlobal("g_paused", true);
  SetCell("g_stat_value", kSta, kHero, 1);
  // Both sides start with a stun pending, so the checks below can tell that the discard uses up
  // the hero's entry and leaves the enemy's.
  SetField(battleId, "stun_spawn", Array({true, true}));
  run->OverrideScript("ksl_Script_dice_vfx_create", Logged_dice_vfx_create);
  UserEvent(die, 0);
  EXPECT_TRUE(Field(die, "dragged").Truth());
  EXPECT_EQ(Global("can_discard").Real(), 0);
  EXPECT_EQ(Global("total_dice_discarded").Real(), 5);
  EXPECT_STREQ(CallsOf("award_achievement").back().args.at(0).Text(), "DISCARD");
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 3);
  EXPECT_EQ(CallsOf("spawn_dice_from_item").back().args.at(0).Real(), 138);
  EXPECT_EQ(QueueSize(), 1);
  EXPECT_STREQ(game_test::CallBuiltin("ds_queue_head", {Global("g_new_draft_queue")}).Text(), "STUN");
  EXPECT_EQ(F(battleId, "new_draft_time"), 70);
  // The stun on the hero shows once, with the discarded die's colour; the enemy's stays pending.
  ASSERT_EQ(CallsOf("dice_vfx_create").size(), 1u);
  EXPECT_EQ(CallsOf("dice_vfx_create")[0].args.at(0).Real(), kHero);
  EXPECT_EQ(CallsOf("dice_vfx_create")[0].args.at(1).Real(), 0);
  EXPECT_FALSE(battle::At(Field(battleId, "stun_spawn"), kHero).Truth());
  EXPECT_TRUE(battle::At(Field(battleId, "stun_spawn"), kEnemy).Truth());
  // A discarded die is dragged like a picked one, but no nest is offered to it.
  EXPECT_TRUE(Targets().empty());
}

TEST_F(DieObject, NoHoverWhileAColourChangeIsPending) {
  const Value die = Die(kHero, 0, 3);
  SetField(die, "x", 400);  // away from the pointer, whose own hover would mark it hovered
  On(die, "die_change_color");
  UserEvent(die, 1);
  EXPECT_EQ(F(die, "mouseover_time"), 10000000000.0);
  // The colour is supplied while alarm 1 is still counting. Once that alarm has run out the hover
  // is taken again, although the colour itself changes some steps later, as the colour test shows.
  SetField(die, "next_color", 2);
  while (run->Alarm(Instance(die), 1) > 0) run->Frames(1);
  UserEvent(die, 1);
  EXPECT_EQ(F(die, "mouseover_time"), 0);
}

}  // namespace
}  // namespace battle_test
