// The start and the end of a turn: the draft queue that new_draft fills and the pause
// set_draft_time gives, the board clear_board leaves, and the end-of-draft grants of
// check_end_turn_effects.
#include <string>
#include <vector>

#include "tests/game/battle/TurnsSupport.h"

namespace battle_test {
namespace {

using namespace battle;
using Strings = std::vector<std::string>;

// Lays out a board by hand (status icons, item and wound buttons, dice in flight), runs one battle
// script on it and reads the result from the draft queue, the stat cells and the battle's fields.
// Reading the queue with Drain also empties it, so a following case starts without the last one's
// entries. Recorded calls are not emptied between cases.
class Turns : public TurnsRun {
 protected:
  // The x matters: passives are queued from left to right, whatever order their icons were made
  // in. The queue test makes the icon at 300 before the one at 30 and expects it second.
  Value Icon(int32_t index, int32_t side, double x) {
    const Value icon = Make(kObjStatusEffect);
    SetField(icon, "index", index);
    SetField(icon, "alignment", side);
    SetField(icon, "x", x);
    return icon;
  }
  // Stands for an item with dice still to come: how many, and the colour of each. The queue test
  // expects such a button as FX_ID and ITEM, both followed by the button's instance id.
  Value ItemButton(int32_t dice, std::initializer_list<Value> colours) {
    const Value button = Make(kObjInvBtn);
    SetField(button, "alignment", 6);
    SetField(button, "dice_spawn", dice);
    SetField(button, "dice_color", Array(colours));
    return button;
  }
  // Both times start at 5, so a time that clear_board resets to 0 can be told from one it left
  // alone.
  Value WoundButton(int32_t side, int32_t slot) {
    const Value button = Make(kObjWoundBtn);
    SetField(button, "alignment", side);
    SetField(button, "type", slot);
    SetField(button, "damage_time", 5);
    SetField(button, "buff_time", 5);
    return button;
  }
  // A granted die still in flight, marked by is_dice_VFX. Land looks for the same object number,
  // so the two must change together.
  Value Fx(int32_t player, int32_t colour, int32_t value) {
    const Value fx = Make(96);
    SetField(fx, "is_dice_VFX", true);
    SetField(fx, "player", player);
    SetField(fx, "color", colour);
    SetField(fx, "value", value);
    return fx;
  }
  // The flying dice stop counting as granted dice (destroyed, they would land as dice).
  void Land() {
    for (CInstance* fx : run->Instances(96)) SetField(run->Variable(fx, "id"), "is_dice_VFX", false);
  }
  // What each die of the nest adds to its stat, in order.
  std::vector<double> NestValues(int32_t nest, int32_t side) const { return Nest(nest, side); }
  // Counts over the whole test so far; a test that runs the script several times has to take the
  // difference, as the one for item 130 does.
  int32_t GrantsOf(int32_t item) const {
    int32_t n = 0;
    for (const auto& call : CallsOf("spawn_dice_from_item")) n += call.args.at(0).Real() == item ? 1 : 0;
    return n;
  }
};

// What new_draft queues, by scenario.
TEST_F(Turns, NewDraftQueuesTheTurnsEntriesWithEndLast) {
  const std::string id = "ID";  // an item button's id, filled in below
  // The first flag is what new_draft is called with; the time is the pause expected in
  // new_draft_time once the queue is filled.
  struct Case {
    const char* name;
    bool first;
    const char* enemy;
    bool itemDice, passives, granted;
    Strings queue;
    double time;
  };
  // In the passives case FX carries three values: true for the gem or false for a status icon, its
  // index, and its side. So "false 22 0" is the hero's icon 22 and "true 5 0" his gem 5.
  // DROP_OF_NOURISHMENT is followed by its side as well.
  const Case kCases[] = {
      {"plain turn", false, "weasel", false, false, false, {"END"}, 1},
      {"item dice", false, "weasel", true, false, false, {"FX_ID", id, "ITEM", id, "END"}, 70},
      {"passives left to right", false, "weasel", false, true, false,
       {"FX", "false", "22", "0", "STA_DRAIN", "FX", "false", "14", "1", "DROP_OF_NOURISHMENT", "1", "FX", "true", "5",
        "0", "GEM_OF_GROWTH", "END"},
       70},
      {"first draft: no drain", true, "weasel", false, true, false,
       {"FX", "false", "14", "1", "DROP_OF_NOURISHMENT", "1", "FX", "true", "5", "0", "GEM_OF_GROWTH", "END"}, 70},
      {"granted dice come one step apart", false, "necromancer", false, false, true,
       {"GRANTED_DICE", "GRANTED_DICE", "FX", "false", "27", "1", "NECROMANCER", "END"}, 1},
      {"greed: no END", false, "greed", false, false, false, {"CHARACTER_SWAP"}, 1},
      {"greed's first draft: nothing at all", true, "greed", false, false, false, {}, 70},
  };
  // The cases share one battle, so icons, buttons, flying dice and queue entries of the last case
  // are cleared first. The drain comes after the frame, to drop whatever that frame may have
  // queued too.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    game_test::CallBuiltin("instance_destroy", {kObjStatusEffect});
    game_test::CallBuiltin("instance_destroy", {kObjInvBtn});
    Land();
    run->Frames(1);
    Drain();
    g_gem = Value();
    run->SetGlobal("g_character_name", Array({"fleet", c.enemy}));
    // Lowered before each case, so that no case starts with stamina use marked by an earlier one.
    SetField(battleId, "used_sta_this_turn", Array({false, false}));
    SetCell("g_stat_value", kSta, kHero, 4);
    std::string button;
    // The id is known only once the button exists. It is written as the queue reader writes
    // numbers, whole and without decimals, so the texts can be compared.
    if (c.itemDice) button = std::to_string(int64_t(ItemButton(2, {0, 4}).Real()));
    if (c.passives) {
      Icon(14, kEnemy, 300);  // right of the drain: it comes second
      Icon(22, kHero, 30);
      Icon(21, kHero, 60);    // the enemy's stamina is 2: no reflexes
      SetCell("g_stat_value", kSta, kEnemy, 2);
      SetCell("g_stamina", kDef, kEnemy, 1);  // the enemy used stamina: its nourishment fires
      g_gem = 5;
    }
    if (c.granted) {
      Fx(kHero, 0, 3);
      Fx(kEnemy, 4, 1);
    }
    Battle("new_draft", {c.first});
    Strings expected = c.queue;
    for (std::string& v : expected) v = v == id ? button : v;
    EXPECT_EQ(Drain(), expected);
    EXPECT_EQ(DraftTime(), c.time);
    if (c.passives) {
      // The enemy's stamina went into queueing its nourishment, and its mark must be down again
      // afterwards.
      EXPECT_FALSE(battle::At(Field(battleId, "used_sta_this_turn"), kEnemy).Truth());
      EXPECT_TRUE(Field(battleId, "gem_of_growth_triggered").Truth());
      EXPECT_EQ(Cell("g_stamina", kDef, kEnemy).Real(), 0);  // read before the board was cleared
    }
  }
}

TEST_F(Turns, TheFirstDraftAsksTheItemsForTheirBattleStartDice) {
  SetCell("g_stat_value", kSta, kHero, 2);
  // Two wounds are what brings item 135 its second request; the counts below are exact, so an
  // extra request would fail too.
  run->SetGlobal("g_wounds", Array({2, 0}));
  Battle("new_draft", {true});
  EXPECT_EQ(GrantsOf(139), 1);
  EXPECT_EQ(GrantsOf(128), 1);
  EXPECT_EQ(GrantsOf(135), 2);  // at the start and again with two wounds
  const Strings kSwitches[] = {{"dodge"}, {"can"}, {"pick3"}, {"DEF_is_ATK"}, {"can_discard"}};
  for (const Strings& s : kSwitches) EXPECT_FALSE(Global(s[0].c_str()).Truth()) << s[0];
  EXPECT_TRUE(Global("greed_attack_result_first_call").Truth());
}

// The pause is 1 when a single value is left or when GRANTED_DICE is at the head, otherwise 70.
// Values are counted, not entries: DROP_OF_NOURISHMENT with its side is one entry but two values,
// hence 70. GRANTED_DICE behind END does not shorten the pause, and an empty queue gives 70.
TEST_F(Turns, TheDraftPauseIsOneStepForTheLastValueOrAGrantedDie) {
  const struct {
    std::vector<Value> queue;
    double time;
  } kCases[] = {
      {{}, 70},
      {{"END"}, 1},
      {{"GRANTED_DICE", "END"}, 1},
      {{"END", "GRANTED_DICE"}, 70},
      {{"FX", false, 22, 0, "STA_DRAIN", "END"}, 70},
      {{"DROP_OF_NOURISHMENT", 1}, 70},
  };
  for (const auto& c : kCases) {
    // The last case's values are dropped first; left in, they would change both the head and the
    // size that decide the pause.
    Drain();
    Enqueue(c.queue);
    Battle("set_draft_time", {});
    EXPECT_EQ(DraftTime(), c.time) << c.queue.size();
  }
}

TEST_F(Turns, ClearingTheBoardPutsEachNestBackToItsBaseDie) {
  // The bases differ by stat and by side, 2 to 5 for the hero and 1 to 4 for the enemy, so a nest
  // reset from the wrong cell shows up.
  for (int32_t stat = 0; stat < 4; ++stat) {
    SetCell("g_base_value", stat, kHero, 2 + stat);
    SetCell("g_base_value", stat, kEnemy, 1 + stat);
  }
  // This first call lays the base dice, so that the call under test meets a board already in use.
  Battle("clear_board", {});
  const Value dragged = Spawn({kHero, kAtk, 6});
  SetField(dragged, "dragged", true);
  const Value loose = Die(kEnemy, 2, 3);
  SetCell("g_stamina", kAcc, kHero, 2);
  SetCell("g_stat_buff", kAtk, kEnemy, 1);
  SetCell("g_stat_debuff", kSpd, kHero, 1);
  SetCell("g_stat_multiplier", kDef, kHero, 2);
  // Both pointers stand past the first slot and must return to 1.
  run->SetGlobal("g_pointer", Array({3, 2, 0, 0}));
  run->SetGlobal("dice_drafted", 4);

  Battle("clear_board", {});
  EXPECT_TRUE(Exists(dragged));
  EXPECT_FALSE(Exists(loose));
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t stat = 0; stat < 4; ++stat) {
      const double base = Cell("g_base_value", stat, side).Real();
      EXPECT_EQ(NestValues(stat, side), std::vector<double>{base}) << stat << side;  // the dragged die left its nest
      EXPECT_EQ(Cell("g_stat_value", stat, side).Real(), base);
      EXPECT_EQ(Cell("g_stamina", stat, side).Real(), 0);
      EXPECT_EQ(Cell("g_stat_buff", stat, side).Real(), 0);
      EXPECT_EQ(Cell("g_stat_debuff", stat, side).Real(), 0);
      EXPECT_EQ(Cell("g_stat_multiplier", stat, side).Real(), 1);
    }
    EXPECT_EQ(Of("g_pointer", side).Real(), 1);
  }
  EXPECT_EQ(Global("dice_drafted").Real(), 0);
  // The value that SetUp gave turn_extend_def.
  EXPECT_EQ(Field(battleId, "turn_extend").Real(), 2);

  // The partial form destroys nothing and makes no boss die, but resets the nests all the same.
  const Value kept = Die(kHero, 1, 5);
  // The same ability makes the full form add a die to each enemy nest in the boss test below. Here
  // the attack nest must hold its base die of 1 and nothing else.
  run->SetGlobal("g_enemy_ability", 4);
  Battle("clear_board", {false});
  EXPECT_TRUE(Exists(kept));
  EXPECT_EQ(NestValues(kAtk, kEnemy), std::vector<double>{1});
}

// Each clear_board takes one turn off a wound: 3 goes 2, 1, 0. When it reaches 0, the wounded
// side's button for that slot loses its damage_time and the other side's button for the same slot
// its buff_time; their remaining times stay at 5.
TEST_F(Turns, WoundsCountDownOnBothBodiesAndTheirButtonsStopShowingThem) {
  SetCell("g_body", 1, kHero, 3);
  SetCell("g_body", 4, kEnemy, 1);
  const Value heroSlot = WoundButton(kHero, 1);
  const Value enemySlot = WoundButton(kEnemy, 1);
  const Value enemyFour = WoundButton(kEnemy, 4);
  const Value heroFour = WoundButton(kHero, 4);
  Battle("clear_board", {});
  EXPECT_EQ(Cell("g_body", 4, kEnemy).Real(), 0);
  EXPECT_EQ(Field(enemyFour, "damage_time").Real(), 0);
  EXPECT_EQ(Field(heroFour, "buff_time").Real(), 0);
  EXPECT_EQ(Field(heroFour, "damage_time").Real(), 5);
  Battle("clear_board", {});
  EXPECT_EQ(Cell("g_body", 1, kHero).Real(), 1);
  EXPECT_EQ(Field(heroSlot, "damage_time").Real(), 5);  // still on the body after two turns
  Battle("clear_board", {});
  EXPECT_EQ(Cell("g_body", 1, kHero).Real(), 0);
  EXPECT_EQ(Field(heroSlot, "damage_time").Real(), 0);
  EXPECT_EQ(Field(enemySlot, "buff_time").Real(), 0);
  EXPECT_EQ(Field(enemySlot, "damage_time").Real(), 5);
}

// The blacksmith's upgrade is the hero's: the enemy's nests keep their plain base die.
TEST_F(Turns, TheBlacksmithsBonusSplitsTheHerosBaseDieOnly) {
  run->SetGlobal("weapon_hover", 77);
  // The upgrade cell takes the stat as its second index, unlike the stat cells, where the side
  // comes second.
  SetCell("g_smith_buff", 0, kAtk, 2);
  SetCell("g_base_value", kAtk, kHero, 5);
  SetCell("g_base_value", kDef, kHero, 3);
  SetCell("g_base_value", kAtk, kEnemy, 4);
  Battle("clear_board", {});
  // Base 5 with an upgrade of 2 is shown as two dice, 5 - 2 = 3 and 2, while the stat's value is 5
  // + 2 = 7.
  EXPECT_EQ(NestValues(kAtk, kHero), (std::vector<double>{3, 2}));
  EXPECT_EQ(Cell("g_stat_value", kAtk, kHero).Real(), 7);
  EXPECT_EQ(NestValues(kDef, kHero), std::vector<double>{3});  // no upgrade: one die
  EXPECT_EQ(NestValues(kAtk, kEnemy), std::vector<double>{4});
  EXPECT_EQ(Cell("g_stat_value", kAtk, kEnemy).Real(), 4);
}

TEST_F(Turns, ABossRerollsAnExtraDieInEachOfItsNests) {
  run->SetGlobal("g_enemy_ability", 4);
  run->SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  for (int32_t stat = 0; stat < 4; ++stat) SetCell("g_base_value", stat, kEnemy, 1);
  // Per stat: the roll of 100, then the die's value.
  run->Random().Irandom(90).Irandom(5).Irandom(10).Irandom(2).Irandom(50).Irandom(1).Irandom(71).Irandom(4);
  Battle("clear_board", {});
  // Eight numbers drawn, neither more nor fewer: two for each of the four stats.
  EXPECT_EQ(run->Random().Pending(), 0u);
  const double kValues[] = {5, 2, 1, 4};
  for (int32_t stat = 0; stat < 4; ++stat) {
    EXPECT_EQ(NestValues(stat, kEnemy), (std::vector<double>{1, kValues[stat]})) << stat;
    // The extra die counts towards the stat: in the first nest, base 1 and a die of 5 make 6.
    EXPECT_EQ(Cell("g_stat_value", stat, kEnemy).Real(), 1 + kValues[stat]) << stat;
  }
  EXPECT_EQ(Count(kObjDie, "boss_reroll", true), 4);
  EXPECT_EQ(NestValues(kAtk, kHero).size(), 1u);
}

// The voracity dice draw apart from the run's generator: the run's seed and its stream stay.
TEST_F(Turns, TheGreedsVoracityDiceLeaveTheRunsGeneratorAsItWas) {
  run->SetGlobal("g_character_name", Array({"fleet", "greed"}));
  run->SetGlobal("finale_progression", 3);
  game_test::CallBuiltin("random_set_seed", {1234});
  // The first number after the seed, kept as the reference. Had clear_board drawn from this
  // stream, the same call after it would give a later number.
  const double next = game_test::CallBuiltin("irandom", {1000000}).Real();
  for (int32_t turn = 0; turn < 2; ++turn) {
    game_test::CallBuiltin("random_set_seed", {1234});
    Battle("clear_board", {});
    EXPECT_EQ(game_test::CallBuiltin("random_get_seed", {}).Real(), 1234);
    EXPECT_EQ(game_test::CallBuiltin("irandom", {1000000}).Real(), next);
    size_t voracity = 0;
    // The base die is taken off each nest's count. The sizes are unsigned, so an empty nest would
    // wrap round instead of giving -1.
    for (int32_t nest = 0; nest < 4; ++nest) voracity += Nest(nest, kEnemy).size() - 1;
    EXPECT_EQ(voracity, 9u);
    EXPECT_EQ(Nest(2, kEnemy).size(), 1u);  // never in nest 2
  }
}

TEST_F(Turns, TheEndOfATurnFiresThePendingTrapAndTheSnack) {
  SetField(battleId, "trap_is_active", true);
  SetField(battleId, "trap_id", 42);
  SetField(battleId, "snack_effect_is_active", true);
  Battle("clear_board", {});
  EXPECT_EQ(Field(battleId, "trap_id").Real(), -4);
  EXPECT_FALSE(Field(battleId, "trap_is_active").Truth());
  // clear_board also sets buffs and debuffs back to 0, so these effects have to be applied after
  // that reset to be still there for the new turn.
  EXPECT_EQ(Cell("g_stat_debuff", kDef, kHero).Real(), 3);
  EXPECT_EQ(Cell("g_stat_buff", kSpd, kHero).Real(), 1);
  EXPECT_EQ(Cell("g_stat_buff", kDef, kHero).Real(), 0);
  EXPECT_FALSE(Field(battleId, "snack_effect_is_active").Truth());
  EXPECT_EQ(Field(battleId, "hud_trap_time").Real(), -1);
}

TEST_F(Turns, TheFrightShowsOneIconOverManyTurns) {
  SetField(battleId, "fright_triggered", true);
  const Value passing = Icon(20, kHero, 40);
  const Value lasting = Icon(14, kHero, 60);
  // Three turns with the fright on: an icon added every turn would make three, and one that faded
  // would make none.
  for (int32_t turn = 0; turn < 3; ++turn) Battle("clear_board", {});
  int32_t frights = 0;
  for (CInstance* icon : run->Instances(kObjStatusEffect)) {
    if (run->Variable(icon, "index").Real() != 35) continue;
    ++frights;
    EXPECT_FALSE(run->Variable(icon, "decay_time").Truth());
    EXPECT_STREQ(run->Variable(icon, "name").Text(), "T3259");
  }
  EXPECT_EQ(frights, 1);
  // The turn's end starts the fading of a passing status, while the lasting one, like the fright,
  // gets no decay time.
  EXPECT_EQ(Field(passing, "decay_time").Real(), 1);
  EXPECT_FALSE(Field(lasting, "decay_time").Truth());
}

TEST_F(Turns, EndOfTurnGrantsRunOnceATurn) {
  g_gem = 5;
  EXPECT_TRUE(Battle("check_end_turn_effects", {}).Truth());
  EXPECT_EQ(Drain(), (Strings{"FX", "true", "5", "0", "GEM_OF_GROWTH"}));
  // One step, although five values were queued, where new_draft gives 70 for a queue that starts
  // with FX.
  EXPECT_EQ(DraftTime(), 1);
  // Set to 0 so that the second call can be seen to leave the pause alone, as well as the queue
  // and the grants.
  SetField(battleId, "new_draft_time", 0);
  const size_t grants = CallsOf("spawn_dice_from_item").size();
  EXPECT_FALSE(Battle("check_end_turn_effects", {}).Truth());
  EXPECT_EQ(Drain(), Strings{});
  EXPECT_EQ(DraftTime(), 0);
  EXPECT_EQ(CallsOf("spawn_dice_from_item").size(), grants);
}

// Item 130 wants two stamina dice coming: Hamir's die counts once.
TEST_F(Turns, ItemOneThirtyCountsEachStaminaDieOnce) {
  run->SetGlobal("g_character_class", 1);
  SetCell("g_stat_value", kSta, kHero, 4);
  // With Hamir's die alone the count is one, so item 130 is not asked, and the answer is false
  // even though that die was made.
  EXPECT_FALSE(Battle("check_end_turn_effects", {}).Truth());
  EXPECT_EQ(Count(kObjDie, "color", 4), 1);  // Hamir's die
  EXPECT_EQ(GrantsOf(130), 0);

  // Each case switches on one further source of a stamina die: the gem, a die on the board, an
  // item's coming die of colour 4, or one in flight.
  const struct {
    bool gem, boardDie, itemDie, flying;
  } kCases[] = {{true, false, false, false}, {false, true, false, false}, {false, false, true, false},
                {false, false, false, true}};
  for (const auto& c : kCases) {
    game_test::CallBuiltin("instance_destroy", {kObjInvBtn});
    Land();
    run->Frames(1);
    // These three marks hold the grants to once a turn; left up, they would stop the next case
    // from granting anything.
    SetField(battleId, "end_of_turn_dice_spawn", false);
    SetField(battleId, "hamir_die_spawned", false);
    SetField(battleId, "gem_of_growth_triggered", false);
    g_gem = c.gem ? Value(5) : Value();
    if (c.boardDie) Die(kHero, 4, 2);
    if (c.itemDie) ItemButton(1, {4});
    if (c.flying) Fx(kHero, 4, 1);
    const int32_t before = GrantsOf(130);
    Battle("check_end_turn_effects", {});
    EXPECT_EQ(GrantsOf(130) - before, 1) << c.gem << c.boardDie << c.itemDie << c.flying;
    // Hamir's die and the board die go before the next case, where they would count as stamina
    // dice again.
    game_test::CallBuiltin("instance_destroy", {kObjDie});
    Drain();
  }
}

}  // namespace
}  // namespace battle_test
