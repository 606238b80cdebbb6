// The enemy's spread of its stamina: which stats need how much, what the pool pays, the stat
// item, the last hit point, the forced prediction of the hero's misplaced dice, and the early exits.
#include <set>

#include "tests/game/enemies/EnemyAITestSupport.h"

namespace enemies_test {
namespace {

using namespace battle;

inline std::set<double> g_wounded_ids;  // has_wound(0, id) answers true for these

RValue* Wounded(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  CallLog_Record("has_wound", argc, args);
  return battle_test::Answer(result, Value(args[0]) == Value(0) && g_wounded_ids.count(Value(args[1]).Real()) > 0);
}
BATTLE_TEST_LOGGED(buff_stat_with_stamina)

class EnemyStamina : public EnemyAIRun {
 protected:
  void SetUp() override {
    EnemyAIRun::SetUp();
    if (!run) return;
    g_wounded_ids.clear();
    run->LogInsteadOf<"use_item">();  // the item's effect has tests of its own
    run->OverrideScript("ksl_Script_has_wound", Wounded);
    run->OverrideScript("ksl_Script_buff_stat_with_stamina", Logged_buff_stat_with_stamina);
    run->SetGlobal("g_AI_level", 2);
    run->SetGlobal("g_current_quest", 2);
    run->SetGlobal("g_e_inv", battle_test::Table(3, 17, -1));
    SetField(battleId, "ai_advanced_behaviour", false);
    SetField(battleId, "original_difficulty", 1);
    battle_test::g_attacks_in_set = 4;
  }
  void Board(std::vector<int32_t> hero, std::vector<int32_t> enemy, int32_t pool) {
    for (int32_t s = 0; s < 4; ++s) {
      SetCell("g_stat_value", s, kHero, hero[s]);
      SetCell("g_stat_value", s, kEnemy, enemy[s]);
    }
    SetCell("g_stat_value", kSta, kEnemy, pool);
  }
  // The stamina changes asked for, as the new spread of stats 0..3 (from zero placed).
  std::vector<double> Spread() const {
    std::vector<double> out(4, 0);
    for (const auto& call : CallsOf("buff_stat_with_stamina")) {
      EXPECT_EQ(call.args.at(1).Real(), kEnemy);
      out[call.args.at(0).Int()] += call.args.at(2).Real();
    }
    return out;
  }
  void Use(const Value& forced = Value()) { Enemy("AI_use_stamina", {forced}, battleSelf); }
};

TEST_F(EnemyStamina, EachStatGetsOneMoreThanItsNeedWhileThePoolPays) {
  struct Case {
    const char* what;
    std::vector<int32_t> hero, enemy;
    int32_t pool;
    const char* enemyId;
    int32_t tutorial;
    std::vector<double> spread;
  };
  const Case cases[] = {
      {"ATK short of the hero's DEF by 2", {3, 5, 3, 3}, {3, 3, 3, 3}, 5, "badger", 0, {3, 0, 0, 0}},
      {"the pool must exceed the need", {3, 5, 3, 3}, {3, 3, 3, 3}, 2, "badger", 0, {0, 0, 0, 0}},
      {"a need of 8 is paid with 9", {3, 11, 3, 3}, {3, 3, 3, 3}, 9, "badger", 0, {9, 0, 0, 0}},
      {"a need of 9 is not paid", {3, 12, 3, 3}, {3, 3, 3, 3}, 20, "badger", 0, {0, 0, 0, 0}},
      {"ATK first, then DEF from what is left", {6, 5, 3, 3}, {3, 3, 3, 3}, 5, "badger", 0, {3, 0, 0, 0}},
      {"DEF against the hero's ATK less one", {6, 3, 3, 3}, {3, 3, 3, 3}, 5, "badger", 0, {1, 3, 0, 0}},
      {"no DEF against a hero without ACC", {6, 3, 0, 3}, {3, 3, 3, 3}, 5, "badger", 0, {1, 0, 0, 0}},
      {"SPD when both attacks get through", {5, 3, 3, 5}, {5, 3, 3, 3}, 10, "badger", 0, {0, 2, 0, 3}},
      {"no SPD when only one gets through", {3, 3, 3, 5}, {5, 3, 3, 3}, 10, "badger", 0, {0, 0, 0, 0}},
      {"SPD all the same in tutorial step 7", {3, 3, 3, 5}, {5, 3, 3, 3}, 10, "badger", 7, {0, 0, 0, 3}},
      {"a pool of 8 pays ATK and DEF", {6, 5, 3, 3}, {3, 3, 3, 3}, 8, "badger", 0, {3, 3, 0, 0}},
      {"the fleet's cap of 5 leaves DEF unpaid", {6, 5, 3, 3}, {3, 3, 3, 3}, 8, "fleet", 0, {3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = CallsOf("buff_stat_with_stamina").size();
    run->SetGlobal("g_character_name", battle_test::Array({"fleet", c.enemyId}));
    run->SetGlobal("g_tutorial_progression", c.tutorial);
    Board(c.hero, c.enemy, c.pool);
    Use();
    std::vector<double> spread(4, 0);
    const auto calls = CallsOf("buff_stat_with_stamina");
    for (size_t i = before; i < calls.size(); ++i) spread[calls[i].args.at(0).Int()] += calls[i].args.at(2).Real();
    EXPECT_EQ(spread, c.spread);
  }
}

TEST_F(EnemyStamina, AccuracyPaysForTheWoundedSlotsPastThePointer) {
  Board({3, 3, 3, 3}, {5, 3, 3, 3}, 6);
  run->SetGlobal("g_wound_id", battle_test::Table(2, 8, -4));
  for (int32_t slot = 1; slot <= 7; ++slot) SetCell("g_wound_id", kHero, slot, 20 + slot);
  g_wounded_ids = {22, 23};
  run->SetGlobal("g_pointer", battle_test::Array({1, 2, 0, 0}));
  Use();
  EXPECT_EQ(Spread(), (std::vector<double>{0, 0, 2, 0}));
  // The slots are asked by the attack ids in them.
  std::vector<double> asked;
  for (const auto& call : CallsOf("has_wound")) asked.push_back(call.args.at(1).Real());
  EXPECT_EQ(asked, (std::vector<double>{22, 23, 24}));
}

TEST_F(EnemyStamina, TheAiLevelAndTheTutorialKeepTheEnemyStill) {
  Board({3, 5, 3, 3}, {3, 3, 3, 3}, 5);
  SetField(battleId, "prediction", "kept");
  run->SetGlobal("g_AI_level", 0);
  Use(true);
  EXPECT_STREQ(Field(battleId, "prediction").Text(), "kept");
  run->SetGlobal("g_AI_level", 1);
  Use(false);
  Use();
  run->SetGlobal("g_AI_level", 2);
  run->SetGlobal("g_tutorial_progression", 3);
  Use(true);
  EXPECT_TRUE(CallsOf("buff_stat_with_stamina").empty());
  run->SetGlobal("g_tutorial_progression", 0);
  run->SetGlobal("g_AI_level", 1);
  Use(true);
  EXPECT_EQ(Spread(), (std::vector<double>{3, 0, 0, 0}));
}

TEST_F(EnemyStamina, TheSpreadMovesFromWhatIsPlaced) {
  Board({3, 5, 3, 3}, {3, 3, 3, 3}, 2);
  SetCell("g_stamina", kAtk, kEnemy, 1);
  SetCell("g_stamina", kDef, kEnemy, 2);
  // Pool 2 + 3 placed; ATK without its stamina is 2, 3 short: 4 on ATK, DEF back to 0.
  Use();
  const auto calls = CallsOf("buff_stat_with_stamina");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args.at(0).Real(), kAtk);
  EXPECT_EQ(calls[0].args.at(2).Real(), 3);
  EXPECT_EQ(calls[1].args.at(0).Real(), kDef);
  EXPECT_EQ(calls[1].args.at(2).Real(), -2);
}

TEST_F(EnemyStamina, TheStatItemIsUsedOnceWhenItsStatNeedsIt) {
  Board({3, 5, 3, 3}, {3, 3, 3, 3}, 5);
  run->SetGlobal("g_enemy_ability", 0);
  SetCell("g_e_inv", 0, 0, 8);  // the ATK item
  const Value button = battle_test::Make(kObjInvBtn);
  SetField(button, "alignment", kEnemy);
  SetField(button, "type", 0);
  Use();
  const auto used = CallsOf("use_item");
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0].args.at(0).Real(), 8);
  EXPECT_EQ(used[0].args.at(1).Real(), 1);
  EXPECT_TRUE(Field(button, "status_decay").Truth());
  EXPECT_EQ(Global("g_enemy_ability").Real(), -1);
  EXPECT_EQ(Spread(), (std::vector<double>{0, 0, 0, 0}));  // need 2 - 3: nothing more to pay
  Use();
  EXPECT_EQ(CallsOf("use_item").size(), 1u);
}

TEST_F(EnemyStamina, OnTheLastHitPointTheClosestStatTakesTheRest) {
  // Distances: ATK 2, DEF 1 (need -1), ACC 4 - 3 = 1, SPD 100; the sort leaves one of the
  // closest last.
  Board({3, 5, 3, 3}, {3, 3, 3, 3}, 12);
  run->SetGlobal("g_life", battle_test::Array({3, 3}));
  run->SetGlobal("g_wounds", battle_test::Array({0, 2}));
  SetField(battleId, "ai_advanced_behaviour", true);
  Use();
  const std::vector<double> spread = Spread();
  EXPECT_EQ(spread[kAtk], 3);
  EXPECT_TRUE((spread[kDef] == 9 && spread[kAcc] == 0) || (spread[kDef] == 0 && spread[kAcc] == 9)) << spread[kDef];
  EXPECT_EQ(spread[kSpd], 0);
}

TEST_F(EnemyStamina, AForcedCallPredictsTheHerosMisplacedDice) {
  Board({2, 3, 4, 2}, {3, 3, 3, 3}, 0);
  for (int32_t k = 0; k < 3; ++k) Placed(kAcc, kAtk, 4);  // three red dice in the ACC nest
  Placed(kAcc, kSpd, 2);  // a small blue die counts 1 for DEF
  Placed(kSpd, kSta, 3);  // a yellow die outside ATK and DEF counts for DEF
  Placed(kAtk, kSta, 5);  // a yellow die in ATK is left where it is
  Placed(-1, kDef, 6);    // a die still on the tray lies in no stat: left out
  Use(true);
  EXPECT_EQ(Numbers(Field(battleId, "prediction")), (std::vector<double>{2 + 12, 3 + 1 + 3, 4 - 4, 2 - 3}));
  Use(false);
  EXPECT_EQ(Numbers(Field(battleId, "prediction")), (std::vector<double>{2, 3, 4, 2}));
  run->SetGlobal("g_current_quest", 1);  // no prediction during the first quest
  Use(true);
  EXPECT_EQ(Numbers(Field(battleId, "prediction")), (std::vector<double>{2, 3, 4, 2}));
}

TEST_F(EnemyStamina, PairSortPutsTheLargestFirst) {
  auto record = [](double v) {
    Value r = ksl::NewStruct();
    battle_test::SetField(r, "die_value", v);
    return r;
  };
  EXPECT_EQ(Enemy("pair_sort", {record(2), record(5)}).Real(), 3);
  EXPECT_EQ(Enemy("pair_sort", {record(5), record(2)}).Real(), -3);
}

}  // namespace
}  // namespace enemies_test
