// A battle against a placed enemy on the default data, the test standing in for the map's
// encounter: the start-up binds the enemy scripts by name, the placed enemy picks its attacks,
// the encounter loads them into the enemy's slots, the battle takes the enemy's real stats, and
// the battle rules bound the enemy's pointer by the real size of its set.
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {
namespace {

using namespace battle;

class EnemyEncounter : public battle_test::BattleRun {
 protected:
  void SetUp() override {
    BattleRun::SetUp();
    if (!run) return;
    run->OverrideScript("ksl_Script_get_enemy_number_of_attacks_in_set", nullptr);  // the real count
    run->OverrideScript("ksl_Script_get_chapter", Chapter);
    g_chapter = 4;
    run->SetGlobal("g_challenge_mode", false);
    run->SetGlobal("g_current_quest", 3);
    run->SetGlobal("g_dungeon_floor", 2);
    run->SetGlobal("g_attack_number", Array({0, 0}));
  }
};

TEST_F(EnemyEncounter, TheEnemyScriptsAreBoundByNameAtStartUp) {
  for (const char* name :
       {"get_enemy_name", "get_character_name", "get_charater_sprite", "get_character_y", "set_enemy_stats",
        "set_enemy_stats_challenge_mode", "get_challenge_mode_level", "scr_get_attack_loc_code", "get_attack_data",
        "scr_load_attacks_set", "set_enemy_attacks", "set_attack_to_noone", "scr_load_attacks_boilerplate",
        "get_enemy_number_of_attacks_in_set", "create_temp_die_spawn", "populate_abilities_by_chapter",
        "scr_get_enemy_by_tier", "get_challenge_tier_by_enemy"}) {
    EXPECT_TRUE(game_test::CallBuiltin("is_method", {run->Global(name)}).Truth()) << name;
  }
}

TEST_F(EnemyEncounter, APlacedBadgerFightsWithItsChapterSetAndStats) {
  {
    // Scoped: the values this part reads go before the frames below, which may free what they name.
    // Placing the floor: the enemy instance picks its attacks once.
    const Value enemy = battle_test::Make(14);
    KVObjectBase* enemySelf = reinterpret_cast<KVObjectBase*>(run->Instances(14).back());
    game_test::CallScript(Script("set_enemy_attacks"), {"badger"}, enemySelf);
    const Value attacks = battle_test::Field(enemy, "attacks");
    ASSERT_EQ(Numbers(attacks), (std::vector<double>{0, 35, 33, 43}));

    // Entering its cell: the count restarts, the list fills slots 1.. and the rest are emptied.
    run->SetGlobal("g_attack_number", Array({0, 0}));
    for (int32_t k = 0; k < 7; ++k) {
      if (k < 4) {
        game_test::CallScript(Script("scr_load_attacks_boilerplate"), {kEnemy, k + 1, At(attacks, k)});
      } else {
        game_test::CallScript(Script("set_attack_to_noone"), {kEnemy, k + 1});
      }
    }
    EXPECT_EQ(At(run->Global("g_attack_number"), kEnemy).Real(), 4);

    // Starting the battle: the enemy's stats.
    run->SetGlobal("g_character_name", Array({"fleet", "badger"}));
    const Value stats = game_test::CallScript(Script("set_enemy_stats"), {"badger"});
    ASSERT_EQ(Numbers(stats), (std::vector<double>{5, 3, 3, 4, 2, 3}));
    for (int32_t s = 0; s < 5; ++s) {
      SetCell("g_base_value", s, kEnemy, At(stats, s));
      SetCell("g_stat_value", s, kEnemy, At(stats, s));
    }
    run->SetGlobal("g_stat_multiplier", battle_test::Table(5, 2, 1));
    EXPECT_STREQ(game_test::CallScript(Script("get_character_name"), {"badger"}).Text(), "T707");

    // A change of the enemy's accuracy outside a draft: the pointer stays within its four attacks.
    run->SetGlobal("dice_drafted", 6);
    run->SetGlobal("draft", false);
    run->SetGlobal("g_ACC_tutorial", 2);
    run->SetGlobal("g_pointer", Array({1, 1, 0, 0}));
    Battle("update_stat_value", {kAcc, kEnemy, 3});
    EXPECT_EQ(Cell("g_stat_value", kAcc, kEnemy).Real(), 6);
    EXPECT_EQ(At(run->Global("g_pointer"), kEnemy).Real(), 4);
    EXPECT_FALSE(battle_test::Field(battleId, "trap_is_active").Truth());  // attack 43 is no trap
  }
  run->Frames(3);
  EXPECT_TRUE(run->Running());
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace enemies_test
