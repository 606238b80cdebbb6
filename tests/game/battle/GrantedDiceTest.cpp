// Dice that items and Hamir grant, the die's nest place, and the scripts at the edges of a
// battle: the end of a battle, the wound query, the discard prompt, the won battle.
#include "tests/game/battle/RulesFakes.h"

namespace battle_test {
namespace {

using namespace battle;

class GrantedDice : public RulesRun {
 protected:
  // An equipped slot button of the fleet (container 6) showing slot `slot`.
  Value SlotButton(int32_t container, int32_t slot, bool equipable = true) {
    const Value button = Make(kObjInvBtn);
    SetField(button, "alignment", container);
    SetField(button, "type", slot);
    SetField(button, "equipable", equipable);
    return button;
  }
  // The fleet's equipment holds these item ids in slots 0, 1 ...
  void Equip(std::initializer_list<int32_t> ids) {
    Value entries = game_test::CallBuiltin("array_create", {0});
    for (int32_t id : ids) game_test::CallBuiltin("array_push", {entries, Array({id})});
    run->SetGlobal("g_inv_0eq", entries);
  }
};

TEST_F(GrantedDice, AnItemStoresItsPairsOnItsFirstEquippedButton) {
  Equip({139, 128, 139});
  const Value unequipped = SlotButton(6, 0, false);
  const Value first = SlotButton(6, 0);
  const Value second = SlotButton(6, 2);
  // Two equipped buttons hold the item: the first one visited gets the grant, the other none.
  const Value granted = Battle("spawn_dice_from_item", {139, 0, 2, 2, 2});
  const Value got = granted.Real() == first.Real() ? first : second;
  const Value other = granted.Real() == first.Real() ? second : first;
  EXPECT_TRUE(granted.Real() == first.Real() || granted.Real() == second.Real());
  EXPECT_EQ(Field(got, "dice_spawn").Real(), 2);
  EXPECT_EQ(battle::At(Field(got, "dice_color"), 0).Real(), 0);
  EXPECT_EQ(battle::At(Field(got, "dice_color"), 1).Real(), 2);
  EXPECT_EQ(battle::At(Field(got, "dice_value"), 1).Real(), 2);
  EXPECT_FALSE(Field(other, "dice_spawn").Truth());  // the slot button's own default
  EXPECT_FALSE(Field(unequipped, "dice_spawn").Truth());
  // An even count ignores the last value.
  EXPECT_EQ(Battle("spawn_dice_from_item", {139, 4, 1, 3}).Real(), granted.Real());
  EXPECT_EQ(Field(got, "dice_spawn").Real(), 1);
  EXPECT_EQ(Battle("spawn_dice_from_item", {77, 0, 1}).Real(), -1);  // not equipped
}

TEST_F(GrantedDice, TheHatAndTheMaskGrantOnceATurnEvenWhenTheFirstFoundNothing) {
  Equip({128});
  const Value hat = SlotButton(6, 0);
  EXPECT_TRUE(Battle("spawn_dice_from_item", {128, 4}).Real() == hat.Real());
  EXPECT_EQ(Field(hat, "dice_spawn").Real(), 0);  // (4) alone is no pair
  EXPECT_TRUE(Field(battleId, "wizard_hat_triggered").Truth());
  EXPECT_EQ(Battle("spawn_dice_from_item", {128, 4, 2}).Real(), -1);
  EXPECT_EQ(Battle("spawn_dice_from_item", {135, 2, 4, 4, 1}).Real(), -1);  // no mask worn
  EXPECT_TRUE(Field(battleId, "cursed_mask_triggered").Truth());
  Equip({135});
  EXPECT_EQ(Battle("spawn_dice_from_item", {135, 2, 4, 4, 1}).Real(), -1);

  // No grants in a challenge, and the flags stay as they are.
  SetField(battleId, "wizard_hat_triggered", false);
  run->SetGlobal("challenge", true);
  EXPECT_EQ(Battle("spawn_dice_from_item", {128, 4, 2}).Real(), -1);
  EXPECT_FALSE(Field(battleId, "wizard_hat_triggered").Truth());
}

TEST_F(GrantedDice, HamirGetsHalfHisStaminaOnceATurnAndTwiceWithHisAttackSixteensWound) {
  run->OverrideScript("ksl_Script_set_icon_shine", LoggedShine);
  run->OverrideScript("ksl_Script_die_spawn", Logged_die_spawn);
  run->SetGlobal("g_character_class", 1);
  const struct {
    int32_t stamina;
    bool wound;
    double made, value;
  } kCases[] = {{1, false, 0, 0}, {13, false, 1, 6}, {7, true, 2, 3}};
  run->SetGlobal("g_wound_id", Table(2, 4, -1));
  for (const auto& c : kCases) {
    SetField(battleId, "hamir_die_spawned", false);
    SetCell("g_stat_value", kSta, kHero, c.stamina);
    // Attack 16 on the hero's slot 0, and its wound on the enemy.
    SetCell("g_wound_id", kHero, 0, c.wound ? 16 : -1);
    SetCell("g_body", 0, kEnemy, c.wound ? 2 : 0);
    const Value button = Make(kObjWoundBtn);
    SetField(button, "alignment", kHero);
    SetField(button, "type", 0);
    const size_t spawned = CallsOf("die_spawn").size();
    EXPECT_EQ(Battle("spawn_hamir_die", {}).Real(), c.made) << c.stamina;
    const auto calls = CallsOf("die_spawn");
    ASSERT_EQ(calls.size() - spawned, size_t(c.made)) << c.stamina;
    if (c.made > 0) {
      EXPECT_EQ(calls.back().args.at(1).Real(), kSta);
      EXPECT_EQ(calls.back().args.at(2).Real(), c.value);
      EXPECT_TRUE(Field(battleId, "hamir_die_spawned").Truth());
      EXPECT_EQ(Shines().back(), (std::vector<double>{0, 29, 0}));
      EXPECT_EQ(Battle("spawn_hamir_die", {}).Real(), 0);  // once a turn
    }
    game_test::CallBuiltin("instance_destroy", {button});
  }
  run->SetGlobal("g_character_class", 0);
  SetField(battleId, "hamir_die_spawned", false);
  EXPECT_EQ(Battle("spawn_hamir_die", {}).Real(), 0);
}

TEST_F(GrantedDice, ADieTakesTheNextPlaceOfItsNest) {
  run->SetGlobal("g_die_row_ystart", 40);
  run->SetGlobal("g_die_row_ystep", 25);
  EXPECT_EQ(Battle("die_get_y", {0}).Real(), 40);
  EXPECT_EQ(Battle("die_get_y", {2}).Real(), 90);
  const Value list = game_test::CallBuiltin("ds_list_create", {});
  game_test::CallBuiltin("ds_list_add", {list, 1});
  run->SetGlobal("g_stat", Table(4, 2));
  SetCell("g_stat", kAcc, kEnemy, list);
  const Value die = Make(kObjDie);
  game_test::CallScript(Script("die_init"), {kAcc, kEnemy},
                        reinterpret_cast<KVObjectBase*>(run->Instances(kObjDie).back()));
  EXPECT_EQ(Field(die, "nest").Real(), kAcc);
  EXPECT_EQ(Field(die, "ind").Real(), 1);
  EXPECT_EQ(Field(die, "alignment").Real(), kEnemy);
  EXPECT_EQ(Field(die, "ynest").Real(), 90);
  EXPECT_EQ(Field(die, "xnest").Real(), 318);  // the enemy's second place
  game_test::CallBuiltin("ds_list_destroy", {list});
}

TEST_F(GrantedDice, TheEdgesOfABattle) {
  // The wound query answers through the first button of the side showing the attack.
  run->SetGlobal("g_wound_id", Table(2, 4, -1));
  SetCell("g_wound_id", kEnemy, 1, 9);
  SetCell("g_wound_id", kEnemy, 2, 9);
  SetCell("g_body", 1, kHero, 3);
  SetCell("g_body", 2, kHero, 5);
  for (int32_t slot : {1, 2}) {
    const Value button = Make(kObjWoundBtn);
    SetField(button, "alignment", kEnemy);
    SetField(button, "type", slot);
  }
  // Two buttons show attack 9: the first one visited answers with its slot's wound.
  const double wound = Battle("has_wound", {kEnemy, 9}).Real();
  EXPECT_TRUE(wound == 3 || wound == 5) << wound;
  EXPECT_FALSE(Battle("has_wound", {kHero, 9}).Truth());
  EXPECT_TRUE(Battle("has_wound", {kEnemy, 4}).IsUndefined());
  EXPECT_FALSE(Battle("enemy_dead", {}).Truth());  // in the battle room itself

  // The discard prompt holds the turn.
  Battle("discard_die", {});
  EXPECT_EQ(Field(battleId, "wait").Real(), -2);
  EXPECT_TRUE(Global("can_discard").Truth());
  EXPECT_STREQ(CallsOf("show_tooltip").back().args.at(0).Text(), "T923");

  // Leaving the battle clears the board and rests the battle controller, not the game
  // controller; the return to town leaves through it.
  SetField(battleId, "state", 2);
  SetField(control, "state", 5);
  SetField(control, "wait", 6);
  run->SetGlobal("g_paused", true);
  run->OverrideScript("ksl_Script_clear_board", Logged_clear_board);
  const size_t cleared = CallsOf("clear_board").size();
  Battle("return_to_town", {});
  EXPECT_EQ(CallsOf("clear_board").size() - cleared, 1u);
  EXPECT_EQ(Field(battleId, "state").Real(), 0);
  EXPECT_EQ(Field(battleId, "wait").Real(), 0);
  EXPECT_EQ(Field(control, "state").Real(), 5);
  EXPECT_EQ(Field(control, "wait").Real(), 6);
  EXPECT_FALSE(Global("g_paused").Truth());
}

}  // namespace
}  // namespace battle_test
