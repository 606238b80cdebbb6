// Damage and healing: the rules that turn a requested amount into the amount taken, the dry run,
// the passives that answer a hit, the deaths a hit leads to, and healing.
#include "tests/game/battle/RulesFakes.h"

namespace battle_test {
namespace {

using namespace battle;

// The tests steer the rules through g_gem, g_one_hit_ability and g_held, then read the result from
// the globals, the controller's fields and the call log.
class Damage : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    // The base set-up can leave run empty, and the overrides below would then go through a null
    // pointer.
    if (!run) return;
    run->OverrideScript("ksl_Script_set_icon_shine", LoggedShine);
    run->OverrideScript("ksl_Script_spawn_dice_from_item", LoggedGrant);
    run->LogInsteadOf<"AI_die">();  // the defeat's own tests run it
  }
  // Alarms are read from the instance itself. This needs a live battle controller, so it cannot be
  // used after the move to the map room.
  CInstance* BattleInstance() const { return run->Instances(kObjBattle).at(0); }
  Value State(int32_t side) const { return battle::At(Field(battleId, "current_state"), side); }
};

// The rules run in order, each on the result of the one before. Gem 0 doubles first. Ability 2
// then sets the amount to 1 if nothing was received yet and to 0 otherwise, so even a requested 0
// becomes 1. Item 92 caps the hero in a like way but leaves 0 at 0. Item 99 cancels a hit that
// would bring the third wound: 1 + 2 = 3 is cancelled, 0 + 2 = 2 passes.
TEST_F(Damage, TheRulesTurnTheRequestedAmountIntoTheAmountTaken) {
  const struct {
    const char* what;
    int32_t side, amount;
    bool gem0, ability, oneHitItem, feather;
    // received is put in for both sides before the hit, wounds for the hero alone.
    int32_t received, wounds;
    double taken;
    std::vector<double> shine;  // empty: none
    // Whether the gem loses durability. When ability 2 overrides the doubling, the gem neither
    // shines nor wears: 1 is doubled to 2, which the ability cuts back to 1 and shines for.
    bool gemWears;
  } kCases[] = {
      {"gem 0 doubles", kEnemy, 1, true, false, false, false, 0, 0, 2, {1, 0, 0}, true},
      {"gem 0 doubles the hero's too", kHero, 1, true, false, false, false, 0, 0, 2, {1, 0, 0}, true},
      {"ability 2, first hit", kEnemy, 3, false, true, false, false, 0, 0, 1, {0, 18, 1}, false},
      {"ability 2, later hit", kEnemy, 1, false, true, false, false, 1, 0, 0, {0, 18, 1}, false},
      {"ability 2 caps a requested 0 to 1", kEnemy, 0, false, true, false, false, 0, 0, 1, {0, 18, 1}, false},
      {"ability 2, exactly 1: dark", kEnemy, 1, false, true, false, false, 0, 0, 1, {}, false},
      {"ability 2 after gem 0: no gem", kEnemy, 1, true, true, false, false, 0, 0, 1, {0, 18, 1}, false},
      {"item 92 caps the hero", kHero, 2, false, false, true, false, 0, 0, 1, {1, 92, 0}, false},
      {"item 92 leaves 0 at 0", kHero, 0, false, false, true, false, 0, 0, 0, {}, false},
      {"item 92, later hit", kHero, 2, false, false, true, false, 1, 0, 0, {1, 92, 0}, false},
      {"item 99 cancels the third wound", kHero, 2, false, false, false, true, 0, 1, 0, {1, 99, 0}, false},
      {"item 99 lets a lighter hit by", kHero, 2, false, false, false, true, 0, 0, 2, {}, false},
  };
  for (const auto& c : kCases) {
    // An empty Value means that no gem is worn; 0 is a real gem number.
    g_gem = c.gem0 ? Value(0) : Value();
    g_one_hit_ability = c.ability;
    g_held = {{92, c.oneHitItem ? 1 : 0}, {99, c.feather ? 1 : 0}};
    run->SetGlobal("g_wounds", Array({c.wounds, 0}));
    run->SetGlobal("dmg_received", Array({c.received, c.received}));
    // Without this reset the case after the cancelled wound would still find the feather marked as
    // used.
    run->SetGlobal("feather_used", false);
    const size_t shines = CallsOf("set_icon_shine").size();
    const size_t wears = CallsOf("decrease_gem_dur").size();
    const Value taken = Battle("deal_damage", {c.side, c.amount});
    EXPECT_EQ(taken.Real(), c.taken) << c.what;
    EXPECT_EQ(Of("g_wounds", c.side).Real(), (c.side == kHero ? c.wounds : 0) + c.taken) << c.what;
    EXPECT_EQ(Of("dmg_received", c.side).Real(), c.received + c.taken) << c.what;
    const auto all = Shines();
    // Skips the shines of earlier cases, so the comparison covers this hit alone and catches an
    // extra shine as well as a missing one.
    const std::vector<std::vector<double>> asked(all.begin() + shines, all.end());
    EXPECT_EQ(asked, c.shine.empty() ? std::vector<std::vector<double>>{} : std::vector<std::vector<double>>{c.shine})
        << c.what;
    EXPECT_EQ(CallsOf("decrease_gem_dur").size() - wears, c.gemWears ? 1u : 0u) << c.what;
    EXPECT_EQ(Global("feather_used").Truth(), c.feather && c.taken == 0) << c.what;
    // Even a hit reduced to 0 shakes its side and shows the hurt state.
    EXPECT_EQ(battle::At(Field(battleId, "shake_time"), c.side).Real(), 12) << c.what;
    EXPECT_STREQ(State(c.side).Text(), "_hurt") << c.what;
  }
  // Every hurt of the hero in the battle asks for item 126's dice.
  for (const auto& call : CallsOf("spawn_dice_from_item")) {
    EXPECT_EQ(call.args.at(0).Real(), 126);
    EXPECT_EQ(call.args.at(2).Real(), 6);
  }
  // The table has six rows for the hero. Three of them end with 0 taken and still ask for the
  // dice.
  EXPECT_EQ(CallsOf("spawn_dice_from_item").size(), 6u);
}

// The passive needs class 3 and enough stamina, here 5. The first hit queues it, starts
// new_draft_time and marks it as triggered; the second hit then relies on that to spare the hero.
TEST_F(Damage, AHitOfTheArtemisClassWithStaminaToSpareQueuesItsPassive) {
  run->SetGlobal("g_character_class", 3);
  SetCell("g_stat_value", kSta, kHero, 5);
  EXPECT_EQ(Battle("deal_damage", {kHero, 1}).Real(), 1);
  EXPECT_EQ(QueueSize(), 1);
  EXPECT_STREQ(game_test::CallBuiltin("ds_queue_head", {Global("g_new_draft_queue")}).Text(), "ARTEMIS2");
  EXPECT_EQ(Field(battleId, "new_draft_time").Real(), 70);
  EXPECT_EQ(Field(battleId, "artemis_passive_triggered").Real(), 1);
  EXPECT_EQ(Shines(), (std::vector<std::vector<double>>{{0, 31, 0}}));

  // With it the hero survives the hit that reaches its lives.
  EXPECT_EQ(Battle("deal_damage", {kHero, 5}).Real(), 5);
  // The answer above is the full 5, though only two more wounds fit: 1 + 5 is held at 3.
  EXPECT_EQ(Of("g_wounds", kHero).Real(), 3);  // never past the lives
  EXPECT_FALSE(Global("g_total_deaths").Truth());
  EXPECT_STREQ(State(kHero).Text(), "_hurt");
}

TEST_F(Damage, TheMirrorThrowsTheHurtBackOnceABattleAndCancelsTheSecondAttackWhenThatKills) {
  g_held = {{90, 2}};
  run->SetGlobal("g_wounds", Array({0, 1}));
  EXPECT_EQ(Battle("deal_damage", {kHero, 1}).Real(), 1);
  const Value queue = Global("g_new_draft_queue");
  std::vector<std::string> entries;
  // Emptying the queue shows its whole order and also lets the size check after the second hit
  // count new entries only.
  while (game_test::CallBuiltin("ds_queue_size", {queue}).Real() > 0) {
    const Value v = game_test::CallBuiltin("ds_queue_dequeue", {queue});
    // The queue mixes texts and numbers. Going through int makes 90 read as "90" and not
    // "90.000000".
    entries.push_back(v.Kind() == KIND_STRING ? v.Text() : std::to_string(int(v.Real())));
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"FX", "1", "90", "0", "MAGIC MIRROR"}));
  EXPECT_TRUE(Field(battleId, "magic_mirror_triggered").Truth());
  EXPECT_EQ(Field(battleId, "new_draft_time").Real(), 70);
  // The second attack is cancelled as soon as the mirror is queued, before its damage lands: the
  // enemy still has its one wound below.
  EXPECT_EQ(run->Alarm(run->Instances(kObjControl).at(0), 6), -10);
  EXPECT_EQ(Of("g_wounds", kEnemy).Real(), 1);  // the mirror's own damage comes from the queue

  Battle("deal_damage", {kHero, 1});
  EXPECT_EQ(QueueSize(), 0);  // once a battle
}

// The fourth argument makes a run dry, given as false or as 0; left out, as in the other tests,
// the hit is real. The class, the stamina and all three items are set so that a real hit would
// have something to trigger.
TEST_F(Damage, ADryRunOnlyComputes) {
  run->SetGlobal("g_character_class", 3);
  SetCell("g_stat_value", kSta, kHero, 6);
  g_gem = 0;
  g_held = {{90, 1}, {92, 1}, {99, 1}};
  run->SetGlobal("g_wounds", Array({1, 1}));
  run->SetGlobal("dmg_received", Array({0, 0}));
  // Gathers the state a real hit changes as text, so that arrays compare by content. The number of
  // logged calls covers the logged effects, such as shines and gem wear.
  const auto snapshot = [&] {
    std::vector<std::string> s;
    for (const char* g : {"g_wounds", "dmg_received", "feather_used", "g_total_deaths"}) {
      s.push_back(game_test::CallBuiltin("json_stringify", {Global(g)}).Text());
    }
    for (const char* f : {"shake_time", "magic_mirror_triggered", "artemis_passive_triggered", "new_draft_time",
                          "current_state"}) {
      s.push_back(game_test::CallBuiltin("json_stringify", {Field(battleId, f)}).Text());
    }
    s.push_back(std::to_string(QueueSize()));
    s.push_back(std::to_string(run->Alarm(run->Instances(kObjControl).at(0), 6)));
    s.push_back(std::to_string(run->Calls().size()));
    return s;
  };
  const auto before = snapshot();
  // 3 is doubled to 6 and cut to 1 by item 92. Item 99 then sees 1 + 1 = 2 wounds, short of the
  // third, and lets it pass.
  EXPECT_EQ(Battle("deal_damage", {kHero, 3, true, false}).Real(), 1);  // doubled, then capped by 92
  // The hero's items do not guard the enemy. The answer is not cut to the lives left either: 4 is
  // returned though the enemy has 1 wound of 3.
  EXPECT_EQ(Battle("deal_damage", {kEnemy, 2, false, 0}).Real(), 4);    // doubled
  EXPECT_EQ(snapshot(), before);
}

// The steps share one battle and run in this order on purpose. Each puts one side a single wound
// short of its 3 lives, and g_total_deaths has to stay false until the last step sets it.
TEST_F(Damage, DeathPaths) {
  // An ordinary enemy hands over to the enemy AI.
  run->SetGlobal("g_wounds", Array({0, 2}));
  Battle("deal_damage", {kEnemy, 1});
  EXPECT_EQ(CallsOf("AI_die").size(), 1u);
  EXPECT_STREQ(State(kEnemy).Text(), "_death");

  // The necromancer rises again outside the challenge.
  run->SetGlobal("g_character_name", Array({"fleet", "necromancer"}));
  run->SetGlobal("g_wounds", Array({0, 2}));
  Battle("deal_damage", {kEnemy, 1});
  // Still the one call from the slime's step before: the necromancer's fall does not reach AI_die.
  EXPECT_EQ(CallsOf("AI_die").size(), 1u);
  EXPECT_EQ(run->Alarm(BattleInstance(), 8), 50);
  EXPECT_STREQ(State(kEnemy).Text(), "_hurt");
  EXPECT_EQ(battle::At(Field(battleId, "current_frame"), kEnemy).Real(), 4);
  EXPECT_EQ(battle::At(Field(battleId, "current_frame_length"), kEnemy, 4).Real(), 6);

  // In quest 1 the hero cannot die.
  run->SetGlobal("g_current_quest", 1);
  run->SetGlobal("g_wounds", Array({2, 0}));
  Battle("deal_damage", {kHero, 1});
  EXPECT_FALSE(Global("g_total_deaths").Truth());
  EXPECT_STREQ(State(kHero).Text(), "_hurt");

  // A first defeat by kohler only arms the conversation.
  run->SetGlobal("g_current_quest", 2);
  run->SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  run->SetGlobal("g_kohler_tip", false);
  // 7 is a marker. This path must leave wait alone, while the ordinary defeat below sets it to -1.
  SetField(battleId, "wait", 7);
  run->SetGlobal("g_wounds", Array({2, 0}));
  Battle("deal_damage", {kHero, 1});
  EXPECT_EQ(run->Alarm(BattleInstance(), 3), 150);
  // Alarm 2 is the one the ordinary defeat arms, so here it must not carry that value.
  EXPECT_NE(run->Alarm(BattleInstance(), 2), 150);
  EXPECT_FALSE(Global("g_total_deaths").Truth());
  EXPECT_EQ(Field(battleId, "wait").Real(), 7);
  EXPECT_STREQ(State(kHero).Text(), "_death_cart");

  // Any other death of the hero arms the defeat.
  run->SetGlobal("g_character_name", Array({"fleet", "slime"}));
  game_test::CallBuiltin("variable_instance_set", {control, "state", 0});
  run->SetGlobal("g_wounds", Array({2, 0}));
  Battle("deal_damage", {kHero, 1});
  EXPECT_TRUE(Global("g_total_deaths").Truth());
  EXPECT_EQ(run->Alarm(BattleInstance(), 2), 150);
  // An alarm at -1 is stopped, so the defeat leaves neither this one nor the controller's alarm 6
  // to fire.
  EXPECT_EQ(run->Alarm(BattleInstance(), 0), -1);
  EXPECT_EQ(Field(battleId, "wait").Real(), -1);
  EXPECT_EQ(run->Alarm(run->Instances(kObjControl).at(0), 6), -1);
  EXPECT_STREQ(State(kHero).Text(), "_death");
  // The data has no death cry for the hero: nothing is played with a missing sound.
  for (const auto& call : CallsOf("sound_play")) EXPECT_NE(call.args.at(0).Real(), -1);
  EXPECT_FALSE(CallsOf("bgm_stop").empty());
}

TEST_F(Damage, OnTheMapAHitShowsTheMapsPictureAndADeathIsNotTheBattles) {
  run->EnterRoom(kMapRoom);  // the battle controller is gone: the scripts run on the global struct
  // Calls the script without the battle controller as its instance, since that instance no longer
  // exists in this room.
  const auto call = [&](const char* script, std::initializer_list<Value> arguments) {
    return game_test::CallScript(Script(script), arguments);
  };
  const Value map = Make(kObjMap);
  const Value hearts = Make(kObjHearts);
  SetField(hearts, "in_battle", false);
  g_gem = 0;  // doubles only in a battle
  EXPECT_EQ(call("deal_damage", {kHero, 1}).Real(), 1);
  EXPECT_TRUE(Field(map, "chibi_hurt").Truth());
  EXPECT_EQ(Field(hearts, "damage_time").Real(), 1);
  EXPECT_TRUE(Global("g_paused").Truth());
  EXPECT_TRUE(CallsOf("spawn_dice_from_item").empty());  // item 126 answers hurts in a battle only

  // 1 + 2 reaches the 3 lives, so this hit is the deadly one.
  call("deal_damage", {kHero, 2});
  EXPECT_TRUE(Field(map, "chibi_death").Truth());
  EXPECT_EQ(run->Alarm(run->Instances(kObjMap).at(0), 3), 150);
  EXPECT_TRUE(Global("g_total_deaths").Truth());
  EXPECT_TRUE(CallsOf("bgm_stop").empty());  // not the battle's death

  call("heal", {kHero, 1});
  EXPECT_TRUE(Field(map, "chibi_heal").Truth());
  // The wounds stood at 3 after the deadly hit, and healing 1 leaves 2.
  EXPECT_EQ(Of("g_wounds", kHero).Real(), 2);
  EXPECT_TRUE(CallsOf("vfx_create").empty());
}

// Healing lowers the wounds but not below 0, and a negative amount raises them but not above the
// lives: 2 + 5 = 7 is held at 3.
TEST_F(Damage, HealingKeepsTheWoundsWithinNoneAndTheLives) {
  const Value hearts = Make(kObjHearts);
  SetField(hearts, "alignment", kHero);
  // Starts at 0 so that the 1 below can only come from this heal.
  SetField(hearts, "heal_time", 0);
  run->SetGlobal("g_wounds", Array({1, 2}));
  Battle("heal", {kHero});
  EXPECT_EQ(Of("g_wounds", kHero).Real(), 0);
  EXPECT_EQ(Field(hearts, "heal_time").Real(), 1);
  EXPECT_EQ(CallsOf("sound_play").back().args.at(0).Real(), 155);
  EXPECT_EQ(CallsOf("vfx_create").back().args.at(2).Real(), 639);
  const size_t sounds = CallsOf("sound_play").size();
  Battle("heal", {kEnemy, -5});
  EXPECT_EQ(Of("g_wounds", kEnemy).Real(), 3);
  EXPECT_EQ(CallsOf("sound_play").size(), sounds);  // only the hero's heal sounds
}

}  // namespace
}  // namespace battle_test
