// The enemy's aim: the basic walk back from its reach, the advanced reactions and anticipations
// with their debug lines, the fleet's rule and the cap by its stored accuracy; and the turn's
// chance of the advanced behaviour.
#include "tests/game/enemies/EnemyAITestSupport.h"

namespace enemies_test {
namespace {

using namespace battle;

// Fixture for the enemy's aim. A test loads the enemy's row of the slot tables (connect, trap,
// tech, attack id), sets both sides' stats and calls Aim, which runs AI_aim and returns the
// pointer it leaves. Many rules end on the same slot, so the debug lines written since a mark show
// which branch chose it. By default the behaviour is basic, nobody is wounded, the trap tip counts
// as shown and seven attacks are loaded.
class EnemyAim : public EnemyAIRun {
 protected:
  void SetUp() override {
    EnemyAIRun::SetUp();
    if (!run) return;
    run->SetGlobal("g_avenge_tip", true);
    run->SetGlobal("g_wounds", battle_test::Array({0, 0}));
    SetField(battleId, "ai_advanced_behaviour", false);
    // A C++ variable rather than game state, so it is set again for each test; the scenario matrix
    // changes it per row.
    battle_test::g_attacks_in_set = 7;
  }
  void Slots(const char* table, std::initializer_list<int32_t> slots, const Value& value = true) {
    for (int32_t s : slots) SetCell(table, kEnemy, s, value);
  }
  double Aim() {
    Enemy("AI_aim", {}, battleSelf);
    return Pointer(kEnemy);
  }
};

// One aiming situation: stats, marked slots and the expected pointer. An attack gets through only
// when ATK exceeds DEF; 3 against 3 does nothing.
struct AimCase {
  const char* what;
  std::vector<int32_t> hero;   // ATK, DEF, ACC, SPD (stored, multipliers 1)
  std::vector<int32_t> enemy;  // ATK, DEF, ACC, SPD
  int32_t attacks;             // in the enemy's set
  std::vector<int32_t> connect, trap, tech;
  bool advanced;
  double pointer;
  std::vector<std::string> lines;  // empty: not checked
};

// The walk starts at the enemy's ACC, limited by the loaded attacks, and goes down. With ACC 4 and
// connecting slots 2 and 5, slot 5 is out of reach and 2 is taken. With ACC 6 but four attacks,
// the start is 4. An enemy that would connect and finds no such slot ends on 1, even over
// techniques. A hurt enemy looks for a trap, then a technique, and with neither returns to its
// reach.
TEST_F(EnemyAim, TheScenarioMatrix) {
  const char* kConnect = "not advance behaviour--can connect";
  const char* kTrap = "NOT advance behaviour--cannot connect and will be damaged - TRAP";
  const char* kNoTrap = "doesnt have TRAP, will use a TECH instead";
  // Written once per slot rejected in the technique search: from 4 down to a technique on 3 gives
  // one line, while 3, 2 and 1 all failing gives three.
  const char* kTech = "NOT advance behaviour--cannot connect - TECH";
  const AimCase cases[] = {
      {"an enemy of ACC 0 ends on slot 1", {3, 3, 3, 3}, {5, 3, 0, 3}, 7, {3}, {}, {}, false, 1, {}},
      {"an enemy of negative ACC ends on slot 1", {3, 3, 3, 3}, {5, 3, -2, 3}, 7, {3}, {}, {}, false, 1, {}},
      {"an enemy of ACC 1 ends on slot 1", {3, 3, 3, 3}, {5, 3, 1, 3}, 7, {}, {}, {1}, false, 1, {}},
      {"connecting over techniques takes slot 1 untested", {3, 3, 3, 3}, {5, 3, 3, 3}, 7, {}, {}, {1, 2, 3}, false, 1,
       {kConnect}},
      {"connecting takes the furthest connecting slot", {3, 3, 3, 3}, {5, 3, 4, 3}, 7, {2, 5}, {}, {}, false, 2, {}},
      {"the reach stops at the last loaded slot", {3, 3, 3, 3}, {5, 3, 6, 3}, 4, {4, 5}, {}, {}, false, 4, {}},
      {"hurt without a trap: the furthest technique", {5, 5, 3, 3}, {3, 3, 4, 3}, 7, {}, {}, {2, 3}, false, 3,
       {kTrap, kNoTrap, "_pointer----------4", kTech}},
      {"hurt with a trap within reach", {5, 5, 3, 3}, {3, 3, 4, 3}, 7, {}, {2}, {3}, false, 2, {kTrap}},
      {"hurt with neither: the reach", {5, 5, 3, 3}, {3, 3, 3, 3}, 7, {}, {5}, {}, false, 3,
       {kTrap, kNoTrap, "_pointer----------3", kTech, kTech, kTech}},
      {"neither connecting nor hurt: a technique", {3, 5, 3, 3}, {3, 3, 3, 3}, 7, {}, {1}, {2}, false, 2,
       {"_pointer----------3", kTech}},
      {"advanced REACT", {6, 4, 3, 3}, {5, 5, 7, 4}, 7, {}, {}, {}, true, 5, {}},
      {"advanced REACT capped by the stored ACC", {6, 4, 3, 3}, {5, 5, 4, 4}, 7, {}, {}, {}, true, 4, {}},
      {"no REACT when the hero is 3 through", {8, 4, 3, 3}, {5, 5, 7, 4}, 7, {}, {}, {}, true, 1, {}},
      {"no REACT when the hero is as fast", {6, 4, 3, 4}, {5, 5, 7, 4}, 7, {}, {}, {}, true, 1, {}},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh tables for each row, since marks left by an earlier scenario would change the walk.
    // Eight columns make slots 1 to 7 addressable.
    for (const char* table : {"g_wound_should_connect", "g_wound_is_a_trap", "g_wound_is_a_tech"}) {
      run->SetGlobal(table, battle_test::Table(2, 8, false));
    }
    run->SetGlobal("g_wound_id", battle_test::Table(2, 8, -4));
    // The row's label is also input here: only rows whose text contains REACT get attack 9 on slot
    // 5, so rewording a label can change what the row tests.
    if (std::string(c.what).find("REACT") != std::string::npos) SetCell("g_wound_id", kEnemy, 5, 9);
    Stats(kHero, {c.hero[0], c.hero[1], c.hero[2], c.hero[3]});
    Stats(kEnemy, {c.enemy[0], c.enemy[1], c.enemy[2], c.enemy[3]});
    battle_test::g_attacks_in_set = c.attacks;
    Slots("g_wound_should_connect", std::initializer_list<int32_t>());
    for (int32_t s : c.connect) SetCell("g_wound_should_connect", kEnemy, s, true);
    for (int32_t s : c.trap) SetCell("g_wound_is_a_trap", kEnemy, s, true);
    for (int32_t s : c.tech) SetCell("g_wound_is_a_tech", kEnemy, s, true);
    SetField(battleId, "ai_advanced_behaviour", c.advanced);
    const size_t from = Lines();
    EXPECT_EQ(Aim(), c.pointer);
    if (!c.lines.empty()) {
      // The whole list is compared, so an extra, missing or reordered line fails too.
      EXPECT_EQ(LinesSince(from), c.lines);
    }
  }
}

// The enemy neither connects (ATK 3 against DEF 5) nor is hurt (3 against 3), so it looks for a
// technique from slot 4 down. In this tutorial step an empty search gives 1, yet a technique on
// slot 3 is still chosen.
TEST_F(EnemyAim, TheTutorialsSecondStepKeepsSlotOneOnlyWithoutAChoice) {
  run->SetGlobal("g_tutorial_progression", 2);
  Stats(kHero, {3, 5, 3, 3});
  Stats(kEnemy, {3, 3, 4, 3});
  EXPECT_EQ(Aim(), 1);  // no technique: the pointer of 1 stays
  SetCell("g_wound_is_a_tech", kEnemy, 3, true);
  EXPECT_EQ(Aim(), 3);
}

TEST_F(EnemyAim, ResistAndAvengeWhenTheEnemyDoesNotConnect) {
  SetField(battleId, "ai_advanced_behaviour", true);
  Stats(kHero, {3, 5, 3, 5});
  Stats(kEnemy, {3, 3, 7, 3});
  SetCell("g_wound_id", kEnemy, 2, 10);
  size_t from = Lines();
  EXPECT_EQ(Aim(), 2);  // attack 10: no stat tested
  EXPECT_TRUE(Wrote("ADVANCE BEHAVIOUR -- RESIST***", from));
  SetCell("g_wound_id", kEnemy, 2, 35);
  // Here the enemy is slower (3 against 5) and the hero's ATK 3 does not pass DEF 3, so both
  // conditions fail. The check only rules out slot 2 and leaves the landing slot open.
  EXPECT_NE(Aim(), 2);  // attack 35 wants the enemy faster and the hero just through
  // Now the enemy is faster, 3 against 2, and the hero gets through by 2, so attack 35 qualifies.
  Stats(kHero, {5, 5, 3, 2});
  Stats(kEnemy, {3, 3, 7, 3});
  EXPECT_EQ(Aim(), 2);

  // AVENGE: slower, not connecting, hurt, the hero's DEF below the enemy's ATK + 3; it wins.
  SetCell("g_wound_id", kEnemy, 2, 10);
  // Slot 2 still holds attack 10, which needs no stats, so both reactions are available and the
  // result of 6 shows which one has priority.
  SetCell("g_wound_id", kEnemy, 6, 46);
  Stats(kHero, {5, 5, 3, 5});
  from = Lines();
  EXPECT_EQ(Aim(), 6);
  EXPECT_TRUE(Wrote("ENEMY HAS AVENGE--", from));
  EXPECT_TRUE(Wrote("ADVANCE BEHAVIOUR -- AVENGE***", from));
  Stats(kHero, {5, 6, 3, 5});  // DEF 6 = ATK 3 + 3: no longer below
  EXPECT_EQ(Aim(), 2);
}

// The rows mark no slots, so Aim's result is ignored and only the debug lines are judged. The +2
// DEF rule turns on whether the bonus would stop the enemy: hero DEF 4 becomes 6, which holds ATK
// 6 but not ATK 7. A hero whose ATK 5 beats DEF 3 is expected to connect instead.
TEST_F(EnemyAim, AnticipatingTheHerosTricks) {
  SetField(battleId, "ai_advanced_behaviour", true);
  const char* kLook = "ADVANCE BEHAVIOUR -- looking for trap or tech";
  struct Case {
    const char* what;
    int32_t heroClass, chapter;
    std::vector<int32_t> hero;  // ATK, DEF, ACC, SPD, STA (stored)
    std::vector<int32_t> enemy;
    int32_t heroWounds;
    std::string rule;  // the rule's line, empty: none applies
    bool avoid;
  };
  const Case cases[] = {
      {"+2 DEF of a hero who will not hurt", 1, 1, {3, 4, 2, 3, 0}, {6, 3, 5, 3}, 0,
       "ADVANCE BEHAVIOUR -- avoid Instant +2 DEF abilities", true},
      {"+2 DEF at ATK exactly DEF + 2", 1, 1, {3, 4, 2, 3, 0}, {6, 3, 5, 3}, 0,
       "ADVANCE BEHAVIOUR -- player will most likely use +2 DEF tech, go for tech", true},
      {"a hero who hurts will rather connect", 1, 1, {5, 4, 2, 3, 0}, {6, 3, 5, 3}, 0,
       "ADVANCE BEHAVIOUR -- player will most likely try to connect instead of using a +2 DEF tech, go for connect",
       false},
      {"no +2 DEF past DEF + 2", 1, 1, {3, 4, 2, 3, 0}, {7, 3, 5, 3}, 0, "", false},
      {"the fleet hero only from chapter 4", 0, 3, {3, 4, 2, 3, 0}, {6, 3, 5, 3}, 0, "", false},
      {"the fleet hero in chapter 4", 0, 4, {3, 4, 2, 3, 0}, {6, 3, 5, 3}, 0,
       "ADVANCE BEHAVIOUR -- avoid Instant +2 DEF abilities", true},
      {"LIGHT-FOOTED with 3 stamina", 2, 1, {3, 1, 0, 3, 3}, {6, 3, 5, 3}, 0, "ADVANCE BEHAVIOUR -- avoid LIGHT-FOOTED",
       true},
      {"no LIGHT-FOOTED with 2", 2, 1, {3, 1, 0, 3, 2}, {6, 3, 5, 3}, 0, "", false},
      {"BREAK of a wounded hero at DEF + 2", 3, 1, {3, 4, 3, 3, 0}, {6, 3, 5, 3}, 1,
       "ADVANCE BEHAVIOUR -- avoid Artemis' BREAK", true},
      {"no BREAK of an unwounded hero at DEF + 2", 3, 1, {3, 4, 0, 3, 0}, {6, 3, 5, 3}, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run->SetGlobal("g_character_class", c.heroClass);
    g_chapter = c.chapter;
    run->SetGlobal("g_wounds", battle_test::Array({c.heroWounds, 0}));
    Stats(kHero, {c.hero[0], c.hero[1], c.hero[2], c.hero[3]});
    // Stats is given ATK, DEF, ACC and SPD only, so stamina, which decides LIGHT-FOOTED, is
    // written separately.
    SetCell("g_stat_value", kSta, kHero, c.hero[4]);
    Stats(kEnemy, {c.enemy[0], c.enemy[1], c.enemy[2], c.enemy[3]});
    const size_t from = Lines();
    Aim();
    if (!c.rule.empty()) {
      EXPECT_TRUE(Wrote(c.rule, from));
    }
    // Checked in both directions: the search for a trap or technique must start in the avoiding
    // rows and must not start in the others, including the row where a rule applies but advises
    // connecting.
    EXPECT_EQ(Wrote(kLook, from), c.avoid);
  }
}

// The two dice add 3 + 1 = 4 to the hero's DEF 3, giving 7. That holds ATK 7, so PIVOT is
// expected, but not ATK 8. The +2 DEF rule is out of the way in both halves, as 3 + 2 = 5 is below
// either attack.
TEST_F(EnemyAim, PivotCountsTheHerosAtkNestDice) {
  SetField(battleId, "ai_advanced_behaviour", true);
  run->SetGlobal("g_character_class", 1);
  Stats(kHero, {5, 3, 5, 3});
  Stats(kEnemy, {7, 3, 5, 3});  // +2 DEF does not cover ATK 7 against DEF 3
  Placed(kAtk, kDef, 3);  // counts 3
  Placed(kAtk, kAtk, 6);  // counts 1
  size_t from = Lines();
  Aim();
  EXPECT_TRUE(Wrote("ADVANCE BEHAVIOUR -- avoid Hamir's PIVOT", from));
  Stats(kEnemy, {8, 3, 5, 3});
  from = Lines();
  Aim();
  EXPECT_FALSE(Wrote("ADVANCE BEHAVIOUR -- avoid Hamir's PIVOT", from));
}

// The enemy connects on slot 5, and the expected LIGHT-FOOTED sends it searching from there.
// Unhurt, it prefers the technique on 3 and falls back to the trap on 4. Once the hero's ATK 5
// beats DEF 3, the trap search comes first.
TEST_F(EnemyAim, AvoidingFindsATrapThenATechniqueThenATrap) {
  SetField(battleId, "ai_advanced_behaviour", true);
  run->SetGlobal("g_character_class", 2);
  SetCell("g_stat_value", kSta, kHero, 3);  // LIGHT-FOOTED
  Stats(kHero, {3, 1, 0, 3});
  Stats(kEnemy, {6, 3, 5, 3});  // connects, not hurt
  SetCell("g_wound_should_connect", kEnemy, 5, true);
  SetCell("g_wound_is_a_tech", kEnemy, 3, true);
  size_t from = Lines();
  EXPECT_EQ(Aim(), 3);
  EXPECT_TRUE(Wrote("ENEMY IS NOT GONNA GET DAMAGED", from));
  EXPECT_TRUE(Wrote("POINTEEER---5", from));

  // No technique: a trap within reach is taken.
  SetCell("g_wound_is_a_tech", kEnemy, 3, false);
  SetCell("g_wound_is_a_trap", kEnemy, 4, true);
  from = Lines();
  EXPECT_EQ(Aim(), 4);
  EXPECT_TRUE(Wrote("no tech found", from));
  EXPECT_TRUE(Wrote("no available tech, use a trap if possible", from));

  // Hurt: the trap from the chosen slot first.
  Stats(kHero, {5, 1, 0, 3});
  from = Lines();
  EXPECT_EQ(Aim(), 4);
  EXPECT_TRUE(Wrote("ENEMY ITS GONNA GET DAMAGED", from));
}

// With stamina 6 the fleet aims at slot 4 although its only technique is on 6; with 5 the ordinary
// search applies and finds 6.
TEST_F(EnemyAim, TheFleetsRuleAndTheTrapTip) {
  run->SetGlobal("g_character_name", battle_test::Array({"slade", "fleet"}));
  Stats(kHero, {3, 5, 3, 3});
  Stats(kEnemy, {3, 3, 7, 3});
  SetCell("g_stat_value", kSta, kEnemy, 6);
  SetCell("g_wound_is_a_tech", kEnemy, 6, true);
  EXPECT_EQ(Aim(), 4);
  SetCell("g_stat_value", kSta, kEnemy, 5);
  EXPECT_EQ(Aim(), 6);

  run->SetGlobal("g_avenge_tip", false);
  SetCell("g_wound_is_a_tech", kEnemy, 6, false);
  SetCell("g_wound_is_a_tech", kEnemy, 2, true);
  // Slot 2 is both technique and trap: the unhurt enemy reaches it as a technique, and the tip
  // appears because it is also a trap.
  SetCell("g_wound_is_a_trap", kEnemy, 2, true);
  EXPECT_EQ(Aim(), 2);
  // A second aim at the same trap; the flag raised by the first keeps the dialog at a single call.
  Aim();
  const auto tips = CallsOf("dialog_create");
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].args.at(0).Real(), 84);
  EXPECT_TRUE(Global("g_avenge_tip").Truth());
}

TEST_F(EnemyAim, NothingOutsideTheBattleOrInAChallenge) {
  // The enemy starts on 6, a slot the aim must leave untouched in a challenge.
  run->SetGlobal("g_pointer", battle_test::Array({1, 6, 0, 0}));
  run->SetGlobal("challenge", true);
  EXPECT_EQ(Aim(), 6);
}

// A roll equal to the chance succeeds: 25 passes and 26 fails for the badger in chapter 3. Since
// the comparison is inclusive, a row that fails on roll 0 is refused outright, whether by
// difficulty, quest or opponent.
TEST_F(EnemyAim, TheAdvancedBehavioursChanceIsInclusive) {
  struct Case {
    const char* enemy;
    int32_t chapter, roll, difficulty, quest;
    bool result;
  };
  const Case cases[] = {
      {"badger", 3, 25, 2, 2, true},   {"badger", 3, 26, 2, 2, false}, {"weasel", 1, 10, 2, 2, true},
      {"weasel", 1, 11, 2, 2, false},  {"weasel", 1, 0, 1, 2, false},  {"weasel", 2, 0, 2, 1, false},
      {"kohler", 6, 60, 1, 2, true},   {"kohler", 6, 61, 1, 2, false}, {"greed", 6, 70, 1, 2, true},
      {"greed", 6, 71, 1, 2, false},   {"skeleton", 4, 20, 1, 2, true}, {"dummy", 3, 0, 1, 2, false},
      {"chest", 3, 0, 1, 2, false},
  };
  SetField(battleId, "original_difficulty", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enemy) + " roll " + std::to_string(c.roll));
    run->SetGlobal("g_character_name", battle_test::Array({"fleet", c.enemy}));
    g_chapter = c.chapter;
    run->SetGlobal("g_difficulty", c.difficulty);
    run->SetGlobal("g_current_quest", c.quest);
    // Queues the number the script will draw, so it has to come before the call.
    run->Random().Irandom(c.roll);
    const size_t from = Lines();
    EXPECT_EQ(Enemy("scr_calculate_advance_behaviour_chance").Truth(), c.result);
    EXPECT_TRUE(Wrote("chance of advance behaviour--" + std::to_string(c.roll), from));
  }
  EXPECT_TRUE(Wrote("Could not load enemy. Enemy name unlisted"));
  SetField(battleId, "original_difficulty", 0);
  EXPECT_FALSE(Enemy("scr_calculate_advance_behaviour_chance").Truth());
  SetField(battleId, "original_difficulty", 1);
  run->SetGlobal("g_tutorial_progression", 3);
  EXPECT_FALSE(Enemy("scr_calculate_advance_behaviour_chance").Truth());
  // Every queued roll was consumed, so the refused rows drew theirs as well.
  EXPECT_EQ(run->Random().Pending(), 0u);
}

}  // namespace
}  // namespace enemies_test
