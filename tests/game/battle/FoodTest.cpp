// Food in a battle: its stamina, the apron once a turn, the pan once a battle; an item taken out
// of its slot flies toward the battle.
#include "tests/game/battle/RulesFakes.h"

namespace battle_test {
namespace {

using namespace battle;

class Food : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    run->OverrideScript("ksl_Script_set_icon_shine", LoggedShine);
    run->SetGlobal("draft", false);
  }
};

TEST_F(Food, TheApronFiresOnceATurnAndThePanOnceABattle) {
  g_held = {{142, 2}, {88, 1}};
  Value equipment = game_test::CallBuiltin("array_create", {0});
  for (int32_t id : {88, 3}) game_test::CallBuiltin("array_push", {equipment, Array({id})});
  run->SetGlobal("g_inv_0eq", equipment);
  const Value pan = Make(kObjInvBtn);
  SetField(pan, "alignment", 6);
  SetField(pan, "type", 0);
  SetField(pan, "pan_heal", 0);
  const Value other = Make(kObjInvBtn);
  SetField(other, "alignment", 6);
  SetField(other, "type", 1);

  Battle("use_food", {3});
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 5);  // 3, then one per apron
  EXPECT_EQ(Shines(), (std::vector<std::vector<double>>{{1, 142, 0}, {1, 88, 0}}));
  EXPECT_EQ(Field(pan, "pan_heal").Real(), 1);
  EXPECT_EQ(run->Alarm(run->Instances(kObjInvBtn).at(0), 2), 70);  // the pan's button, made first
  EXPECT_LE(run->Alarm(run->Instances(kObjInvBtn).at(1), 2), 0);
  EXPECT_TRUE(Field(battleId, "chef_appron_triggered_this_turn").Truth());
  EXPECT_EQ(CallsOf("AI_aim").size(), 1u);

  Battle("use_food", {2});
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 7);
  EXPECT_EQ(Shines().size(), 2u);
  EXPECT_EQ(Field(pan, "pan_heal").Real(), 1);

  // A new turn: the apron again, never the pan.
  SetField(battleId, "chef_appron_triggered_this_turn", false);
  run->SetGlobal("challenge", true);
  Battle("use_food", {1});
  EXPECT_EQ(Cell("g_stat_value", kSta, kHero).Real(), 10);
  EXPECT_EQ(Field(pan, "pan_heal").Real(), 1);
  EXPECT_EQ(CallsOf("AI_aim").size(), 2u);  // not in a challenge
}

TEST_F(Food, AConsumedItemFliesFromItsSlot) {
  Value bag = game_test::CallBuiltin("array_create", {0});
  game_test::CallBuiltin("array_push", {bag, Array({9, "", 4, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})});
  game_test::CallBuiltin("array_push", {bag, Array({12, "", 7, "", 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3})});
  run->SetGlobal("g_inv_0", bag);
  Battle("item_consume", {2, 1});  // no button shows the slot
  EXPECT_TRUE(run->Instances(64).empty());

  const Value button = game_test::CallBuiltin("instance_create_depth", {100, 200, 0, kObjInvBtn});
  SetField(button, "alignment", 2);
  SetField(button, "type", 1);
  SetField(button, "dice_spawn", 2);
  Battle("item_consume", {2, 1});
  EXPECT_FALSE(Field(button, "dice_spawn").Truth());
  ASSERT_EQ(run->Instances(64).size(), 1u);
  const Value icon = game_test::CallBuiltin("instance_find", {64, 0});
  EXPECT_EQ(Field(icon, "x").Real(), 103);
  EXPECT_EQ(Field(icon, "y").Real(), 202);
  EXPECT_EQ(Field(icon, "sprite_index").Real(), 879);  // kind 1 outside slot 0
  EXPECT_EQ(Field(icon, "image_index").Real(), 7);
  EXPECT_EQ(Field(icon, "rarity").Real(), 3);
  EXPECT_EQ(Field(icon, "target_x").Real(), 305);
  EXPECT_EQ(Field(icon, "target_y").Real(), 144);
  EXPECT_EQ(Field(icon, "parent_obj").Real(), button.Real());
}

}  // namespace
}  // namespace battle_test
