// Status icons: their rows, their shine, and the banners of the passives showcase.
#include "tests/game/battle/RulesFakes.h"

namespace battle_test {
namespace {

using namespace battle;

// set_icon_shine is not faked here, so the tests see its real effect on the icons, the slots and
// the banners.
class StatusEffects : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    if (!run) return;
    // The row's height follows the side's number of attacks at 17 each: 2 for the hero gives 216 -
    // 34, 3 for the enemy 216 - 51.
    run->SetGlobal("g_attack_number", Array({2, 3}));
    run->SetGlobal("DIP_show_triggered_passive_names", true);
  }
  Value Icon(int32_t index, int32_t side) {
    return Battle("create_status_effect", {index, "name", "desc", side});
  }
  size_t ShineSounds() const {
    size_t n = 0;
    for (const auto& call : CallsOf("sound_play")) n += call.args.at(0).Real() == 101 ? 1 : 0;
    return n;
  }
  // Serves for the lists of instance ids and the lists of 0/1 flags alike, so that a whole list
  // can be compared at once.
  std::vector<double> Ids(const char* field) const {
    std::vector<double> out;
    const Value array = Field(battleId, field);
    const int32_t n = int32_t(game_test::CallBuiltin("array_length", {array}).Real());
    for (int32_t i = 0; i < n; ++i) out.push_back(battle::At(array, i).Real());
    return out;
  }
};

TEST_F(StatusEffects, RowsGrowFromEachSideAboveTheAttackSlots) {
  std::vector<Value> hero;
  for (int32_t i = 0; i < 3; ++i) hero.push_back(Icon(10 + i, kHero));
  EXPECT_EQ(Field(hero[2], "x").Real(), 44);
  EXPECT_EQ(Field(hero[2], "y").Real(), 216 - 34);
  EXPECT_EQ(Field(hero[1], "index").Real(), 11);
  EXPECT_FALSE(Field(hero[1], "is_shard").Truth());
  EXPECT_EQ(Field(hero[0], "alignment").Real(), kHero);

  // Two icons remain after the removal, at 16 and 30, so the next would stand at 44. The hero's
  // shield_of_courage entry moves it one step of 14 further, to 58.
  run->SetGlobal("shield_of_courage", Array({true, false}));
  game_test::CallBuiltin("instance_destroy", {hero[2]});
  run->Frames(1);
  EXPECT_EQ(Field(Icon(27, kHero), "x").Real(), 58);

  run->SetGlobal("g_character_name", Array({"fleet", "necromancer"}));
  std::vector<Value> enemy;
  // The enemy's row runs leftwards from 450 in uneven steps: the first two cover 43, the third 30.
  // Icon 15, the third one, is a shard; its neighbour 16 is not.
  for (int32_t i = 0; i < 4; ++i) enemy.push_back(Icon(13 + i, kEnemy));
  EXPECT_EQ(Field(enemy[0], "x").Real(), 450);
  EXPECT_EQ(Field(enemy[2], "x").Real(), 407);
  EXPECT_EQ(Field(enemy[3], "x").Real(), 377);
  EXPECT_EQ(Field(enemy[3], "y").Real(), 216 - 51);
  EXPECT_TRUE(Field(enemy[2], "is_shard").Truth());
  EXPECT_FALSE(Field(enemy[3], "is_shard").Truth());
}

TEST_F(StatusEffects, TheShowcasePresentsTheEnemysIconsLeftToRight) {
  // With no enemy icon there is nothing to present: the display stays off, yet both lists exist
  // and are empty.
  Battle("begin_passives_showcase", {});
  EXPECT_FALSE(Field(battleId, "hud_passives_display").Truth());
  EXPECT_TRUE(Ids("hud_enemy_passives").empty());
  EXPECT_TRUE(Ids("hud_triggered").empty());

  // The icon created first stands furthest right, so the expected list is the reverse of the order
  // of creation. The hero's icon is left out of it.
  const Value right = Icon(5, kEnemy);
  const Value left = Icon(6, kEnemy);
  Icon(7, kHero);
  Battle("begin_passives_showcase", {});
  EXPECT_TRUE(Field(battleId, "hud_passives_display").Truth());
  EXPECT_EQ(Ids("hud_enemy_passives"), (std::vector<double>{left.Real(), right.Real()}));
  EXPECT_EQ(Ids("hud_show_description"), (std::vector<double>{1, 1}));
  EXPECT_EQ(Field(battleId, "hud_passives_countdown").Real(), 90);
  EXPECT_EQ(Field(battleId, "hud_passives_timer").Real(), 240);
  EXPECT_EQ(Field(battleId, "hud_passives_x_offset").Real(), 100);
  EXPECT_EQ(Field(battleId, "hud_passives_y_offset").Real(), -1);

  // A passive that triggers during the countdown goes first, and the banner starts at once.
  SetField(battleId, "passives_triggered_descriptions", false);
  // These two fields shape what the trigger does: with the first false the new front entry gets
  // description flag 0, with the second true the countdown drops from 90 to 0. The passive also
  // keeps its old place, so its icon is listed twice.
  SetField(battleId, "enemy_passive_interrupts_showcase", true);
  Battle("set_icon_shine", {false, 5, 1});
  EXPECT_EQ(Ids("hud_enemy_passives"), (std::vector<double>{right.Real(), left.Real(), right.Real()}));
  EXPECT_EQ(Ids("hud_triggered"), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(Ids("hud_show_description"), (std::vector<double>{0, 1, 1}));
  EXPECT_EQ(Field(battleId, "hud_passives_countdown").Real(), 0);
  EXPECT_EQ(Field(right, "shine_remaining").Real(), 2);
  EXPECT_EQ(Field(right, "shine_timer").Real(), 0);

  // Later it restarts the banner on the passive alone.
  SetField(battleId, "hud_passives_index", 1);
  // The countdown is already 0 and the banner stands on its second entry with 12 left, so index 0
  // and timer 240 afterwards can come only from a restart.
  SetField(battleId, "hud_passives_timer", 12);
  Battle("set_icon_shine", {false, 6, 1});
  EXPECT_EQ(Ids("hud_enemy_passives"), (std::vector<double>{left.Real()}));
  EXPECT_EQ(Field(battleId, "hud_passives_index").Real(), 0);
  EXPECT_EQ(Field(battleId, "hud_passives_timer").Real(), 240);
}

TEST_F(StatusEffects, AHeroPassiveOpensItsBannerButIcon35AndTheDebugSwitchOnlyShine) {
  Battle("begin_passives_showcase", {});
  // The name switch is still on from SetUp, so the missing banner is due to the index 35 and not
  // to the switch.
  const Value silent = Icon(35, kHero);
  Battle("set_icon_shine", {false, 35, 0});
  EXPECT_EQ(Field(silent, "shine_remaining").Real(), 2);
  EXPECT_FALSE(Field(battleId, "hud_player_passives_display").Truth());

  run->SetGlobal("DIP_show_triggered_passive_names", false);
  const Value passive = Icon(31, kHero);
  Battle("set_icon_shine", {false, 31, 0});
  EXPECT_EQ(Field(passive, "shine_remaining").Real(), 2);
  EXPECT_FALSE(Field(battleId, "hud_player_passives_display").Truth());

  // The same icon and the same call as before, with just the switch turned on, now open the
  // banner.
  run->SetGlobal("DIP_show_triggered_passive_names", true);
  Battle("set_icon_shine", {false, 31, 0});
  EXPECT_TRUE(Field(battleId, "hud_player_passives_display").Truth());
  EXPECT_EQ(Ids("hud_player_passives"), (std::vector<double>{passive.Real()}));
  EXPECT_EQ(Field(battleId, "hud_player_passives_timer").Real(), 240);
  // The shine's sound starts once: the later shines come while it still plays.
  EXPECT_EQ(ShineSounds(), 1u);
  Battle("set_icon_shine", {false, 31, 1});  // no such enemy icon: no sound
  EXPECT_EQ(ShineSounds(), 1u);
}

TEST_F(StatusEffects, AnItemShinesOnTheSlotsHoldingIt) {
  Value data = game_test::CallBuiltin("array_create", {0});
  for (int32_t id = 0; id < 8; ++id) {
    game_test::CallBuiltin("array_push", {data, Array({id, "", 0, "", 0, 0, 0, id == 7 ? 11 : 0})});
  }
  run->SetGlobal("g_data", data);
  const auto entries = [](std::initializer_list<int32_t> ids) {
    Value array = game_test::CallBuiltin("array_create", {0});
    for (int32_t id : ids) game_test::CallBuiltin("array_push", {array, Array({id})});
    return array;
  };
  run->SetGlobal("g_inv_0", entries({5, 5}));    // the fleet's bag
  run->SetGlobal("g_inv_0eq", entries({7, 7}));  // the fleet's equipment
  std::vector<Value> bag, worn;
  for (int32_t slot = 0; slot < 2; ++slot) {
    bag.push_back(Make(kObjInvBtn));
    SetField(bag.back(), "alignment", 2);
    SetField(bag.back(), "type", slot);
    worn.push_back(Make(kObjInvBtn));
    SetField(worn.back(), "alignment", 6);
    SetField(worn.back(), "type", slot);
  }
  Battle("set_icon_shine", {true, 5});
  // Both bag slots hold item 5 but the first alone lights up, while item 7 lights both equipment
  // slots. An item is asked for without a side.
  EXPECT_EQ(Field(bag[0], "shine_remaining").Real(), 2);
  EXPECT_EQ(Field(bag[1], "shine_remaining").Real(), 0);  // the slot button's own default
  Battle("set_icon_shine", {true, 7});
  EXPECT_EQ(Field(worn[0], "shine_remaining").Real(), 2);
  EXPECT_EQ(Field(worn[1], "shine_remaining").Real(), 2);

  // On its own instance.
  const Value icon = Icon(3, kHero);
  // Called without arguments, the script shines the instance it runs on, so the icon just made,
  // last in the list, is passed as self.
  game_test::CallScript(Script("set_icon_shine"), {}, reinterpret_cast<KVObjectBase*>(run->Instances(kObjStatusEffect).back()));
  EXPECT_EQ(Field(icon, "shine_remaining").Real(), 2);
}

TEST_F(StatusEffects, NoGemLayerIsDrawnForGem8OrASpriteWithoutOneAndRecordsSortByX) {
  g_gem = 8;
  Battle("draw_hero_gem", {54, 0, 10, 10, 1});
  g_gem = 1;
  Battle("draw_hero_gem", {54, 0, 10, 10, 1});  // sprite 54 has no "_gem" layer in the data
  EXPECT_TRUE(run->ScriptErrors().empty());
  const Value first = game_test::CallBuiltin("json_parse", {"{\"fx_x\": 30}"});
  const Value second = game_test::CallBuiltin("json_parse", {"{\"fx_x\": 12}"});
  // The comparison is the difference of fx_x, 30 - 12 = 18; a positive result puts the first
  // record after the second, so the smaller x comes first.
  EXPECT_EQ(Battle("status_sort", {first, second}).Real(), 18);
}

}  // namespace
}  // namespace battle_test
