// The attack table and the attack slots of both sides.
#include "game/enemies/AttackTable.h"
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {
namespace {

// These tests check the attack records by id, then what loading or emptying a slot does to the
// parallel g_wound tables and to the load count of each side. Scripts are called through the run,
// so the tables keep what earlier calls of the same test wrote.
class Attacks : public EnemiesRun {
 protected:
  // Records are script structs, so their members are read by name through the runtime.
  Value Field(const Value& record, const char* name) {
    return game_test::CallBuiltin("variable_struct_get", {record, name});
  }
};

// The attack icons (sprite 346) hold one frame per attack id.
TEST_F(Attacks, EveryAttackHasItsIcon) {
  // The sprite and kAttackCount have to grow together: a new attack without its frame fails here.
  EXPECT_EQ(game_test::CallBuiltin("sprite_get_number", {346}).Real(), enemies::kAttackCount);
}

TEST_F(Attacks, TheTableHoldsItsInvariantsForEveryId) {
  int32_t previousName = 0;
  for (int32_t id = 0; id < enemies::kAttackCount; ++id) {
    const Value record = Call("get_attack_data", {id});
    const double damage = Field(record, "damage").Real();
    EXPECT_EQ(Field(record, "should_connect").Truth(), damage > 0) << id;
    EXPECT_TRUE(damage == 0 || damage == 1 || damage == 2) << id;
    const double duration = Field(record, "duration").Real();
    EXPECT_TRUE(duration >= 0 && duration <= 2) << id;
    const int32_t name = Call("scr_get_attack_loc_code", {id}).Int();
    EXPECT_GE(name, 3207) << id;
    EXPECT_LE(name, 3337) << id;
    // These three have name codes out of line: 14 has 3295, while 15 has 3247.
    if (id != 14 && id != 52 && id != 59) {
      EXPECT_GT(name, previousName) << id << ": the names follow the ids but for 14, 52 and 59";
    }
    // The exceptions must not become the mark to beat either, or 15 with 3247 would fail against
    // the 3295 of 14.
    if (id != 14 && id != 52 && id != 59) previousName = name;
  }
  EXPECT_EQ(Call("scr_get_attack_loc_code", {14}).Real(), 3295);
  EXPECT_EQ(Call("scr_get_attack_loc_code", {15}).Real(), 3247);
  EXPECT_EQ(Call("scr_get_attack_loc_code", {52}).Real(), 3319);
  EXPECT_EQ(Call("scr_get_attack_loc_code", {59}).Real(), 3327);
  // An id a hair off a whole number still finds its attack, while 2.5 below finds none.
  EXPECT_EQ(Call("scr_get_attack_loc_code", {3.0000001}).Real(), 3217);
  // Trap and tech do not exclude each other; these ids are both, whereas 14 is only a tech and 51
  // only a trap.
  for (const int32_t trapTech : {40, 47, 48, 50, 52, 54, 58}) {
    const Value record = Call("get_attack_data", {trapTech});
    EXPECT_TRUE(Field(record, "is_a_trap").Truth() && Field(record, "is_a_tech").Truth()) << trapTech;
  }
  // Outside means the empty-slot id, one past the last id, another negative, a fraction, a text
  // that looks like a number, and undefined. All answer undefined instead of raising a script
  // error, which TearDown would report.
  for (const Value& outside : {Value(-4), Value(enemies::kAttackCount), Value(-1), Value(2.5), Value("3"), Value()}) {
    EXPECT_TRUE(Call("get_attack_data", {outside}).IsUndefined());
    EXPECT_TRUE(Call("scr_get_attack_loc_code", {outside}).IsUndefined());
  }
  EXPECT_TRUE(Call("get_attack_data", {}).IsUndefined());
}

TEST_F(Attacks, EachRecordIsTheCallersOwn) {
  const Value a = Call("get_attack_data", {14});
  const Value b = Call("get_attack_data", {14});
  game_test::CallBuiltin("variable_struct_set", {a, "damage", 9});
  EXPECT_EQ(Field(b, "damage").Real(), 0);
  // Neither a record fetched before the change nor one fetched after it sees the 9, so callers may
  // alter theirs freely.
  EXPECT_EQ(Field(Call("get_attack_data", {14}), "damage").Real(), 0);
  EXPECT_EQ(Field(b, "duration").Real(), 2);
  EXPECT_TRUE(Field(b, "is_a_tech").Truth());
  EXPECT_FALSE(Field(b, "is_a_trap").Truth());
}

TEST_F(Attacks, LoadingASlotCopiesTextsAndPropertiesAndCountsTheLoad) {
  Call("scr_load_attacks_boilerplate", {1, 3, 51});
  EXPECT_EQ(Slot("g_wound_id", 1, 3).Real(), 51);
  EXPECT_STREQ(Slot("g_wound_name", 1, 3).Text(), "T3323");
  // Name and short name both come from the name code 3323; the description uses the code after it.
  EXPECT_STREQ(Slot("g_wound_short_name", 1, 3).Text(), "T3323");
  EXPECT_STREQ(Slot("g_wound_desc", 1, 3).Text(), "T3324");
  EXPECT_EQ(Slot("g_wound_damage", 1, 3).Real(), 2);
  EXPECT_TRUE(Slot("g_wound_should_connect", 1, 3).Truth());
  EXPECT_EQ(Slot("g_wound_duration", 1, 3).Real(), 2);
  EXPECT_TRUE(Slot("g_wound_is_a_trap", 1, 3).Truth());
  EXPECT_FALSE(Slot("g_wound_is_a_tech", 1, 3).Truth());
  // Loading the same attack into the same slot again still adds one, so the count is not the
  // number of filled slots.
  Call("scr_load_attacks_boilerplate", {1, 3, 51});
  EXPECT_EQ(At(run->Global("g_attack_number"), 1).Real(), 2) << "the count counts loads";
  EXPECT_EQ(At(run->Global("g_attack_number"), 0).Real(), 0);
}

TEST_F(Attacks, TheHerosFirstAttackTellsWhichRunItIsIn) {
  Call("scr_load_attacks_boilerplate", {0, 1, 1});
  // The hero's description gets a second text, 2004 in a normal run and 2005 in a challenge run.
  // The enemy's slot 1 and the hero's slot 2 stay without it.
  EXPECT_STREQ(Slot("g_wound_desc", 0, 1).Text(), "T3211 T2004");
  Call("scr_load_attacks_boilerplate", {1, 1, 1});
  EXPECT_STREQ(Slot("g_wound_desc", 1, 1).Text(), "T3211");
  Call("scr_load_attacks_boilerplate", {0, 2, 0});
  EXPECT_STREQ(Slot("g_wound_desc", 0, 2).Text(), "T3208");
  run->SetGlobal("g_challenge_mode", true);
  Call("scr_load_attacks_boilerplate", {0, 1, 1});
  EXPECT_STREQ(Slot("g_wound_desc", 0, 1).Text(), "T3211 T2005");
}

TEST_F(Attacks, AnEmptiedSlotKeepsItsShortNameAndTheCount) {
  Call("scr_load_attacks_boilerplate", {1, 2, 8});
  Call("set_attack_to_noone", {1, 2});
  EXPECT_EQ(Slot("g_wound_id", 1, 2).Real(), -4);
  EXPECT_STREQ(Slot("g_wound_name", 1, 2).Text(), "T6");
  EXPECT_STREQ(Slot("g_wound_desc", 1, 2).Text(), "T14");
  // 3233 is still the short name of attack 8, so only the id tells that the slot is empty.
  EXPECT_STREQ(Slot("g_wound_short_name", 1, 2).Text(), "T3233");
  EXPECT_EQ(Slot("g_wound_damage", 1, 2).Real(), 0);
  // An emptied slot has damage 0 and yet should_connect true, unlike the table's records, where
  // the flag is true only for damage above 0.
  EXPECT_TRUE(Slot("g_wound_should_connect", 1, 2).Truth());
  EXPECT_EQ(Slot("g_wound_duration", 1, 2).Real(), 0);
  EXPECT_FALSE(Slot("g_wound_is_a_trap", 1, 2).Truth());
  EXPECT_FALSE(Slot("g_wound_is_a_tech", 1, 2).Truth());
  EXPECT_EQ(At(run->Global("g_attack_number"), 1).Real(), 1);
}

TEST_F(Attacks, LoadingTheEmptyIdLeavesAnEmptySlot) {
  Call("scr_load_attacks_boilerplate", {1, 1, -4});
  EXPECT_EQ(Slot("g_wound_id", 1, 1).Real(), -4);
  EXPECT_STREQ(Slot("g_wound_name", 1, 1).Text(), "T6");
  // A load of -4 is counted like any other, whereas set_attack_to_noone leaves the count alone.
  EXPECT_EQ(At(run->Global("g_attack_number"), 1).Real(), 1);
}

TEST_F(Attacks, TheEnemysCountLooksAtItsSlotsOneToSeven) {
  EXPECT_EQ(Call("get_enemy_number_of_attacks_in_set", {}).Real(), 0);  // nothing loaded yet
  Call("scr_load_attacks_boilerplate", {1, 0, 5});
  // Attack 0 is a real attack and has to be counted; only -4 marks an empty slot.
  Call("scr_load_attacks_boilerplate", {1, 1, 0});
  Call("scr_load_attacks_boilerplate", {1, 2, 6});
  for (int32_t s = 3; s <= 7; ++s) Call("set_attack_to_noone", {1, s});
  for (int32_t s = 1; s <= 7; ++s) Call("scr_load_attacks_boilerplate", {0, s, 9});
  // Slots 1 and 2 count. Slot 0 and the hero's seven loads do not, and the side's load count, by
  // now 3, is not the answer.
  EXPECT_EQ(Call("get_enemy_number_of_attacks_in_set", {}).Real(), 2);
}

TEST_F(Attacks, ADieSpawnRecordRollsForZero) {
  // A value of 0 asks for a roll, which this queued 5 answers; the 4 further down is kept as
  // given.
  run->Random().Irandom(5);
  const Value rolled = Call("create_temp_die_spawn", {0, false});
  EXPECT_EQ(Field(rolled, "val").Real(), 5);
  EXPECT_FALSE(Field(rolled, "anchored").Truth());
  const Value kept = Call("create_temp_die_spawn", {4, true});
  EXPECT_EQ(Field(kept, "val").Real(), 4);
  EXPECT_TRUE(Field(kept, "anchored").Truth());
}

}  // namespace
}  // namespace enemies_test
