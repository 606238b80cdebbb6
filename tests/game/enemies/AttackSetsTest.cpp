// The hero's attack set by class and unlocks, and the enemies' sets: fixed sets in the slots,
// chapter lists in the enemy instance's `attacks`.
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {
namespace {

using List = std::vector<double>;

// These tests run the attack loading scripts against a live game run and read back the ids they
// leave. The hero's set and the enemies' fixed sets end up in the table g_wound_id, indexed by
// side (0 hero, 1 enemy) and slot, while chapter lists end up in the enemy instance's own
// variable. SetUp must have filled the slots first, since several expectations rely on what an
// untouched slot still holds.
class AttackSets : public EnemiesRun {
 protected:
  void SetUp() override {
    EnemiesRun::SetUp();
    // A skip in the base SetUp returns from that function only, so this one still runs, with run
    // null, when the data file is missing.
    if (!run) return;
    // The enemy instance the floor generator places (a plain object of the data file).
    game_test::CallBuiltin("instance_create_depth", {0, 0, 0, 14});
    enemy = game_test::CallBuiltin("instance_create_depth", {0, 0, 0, 14});
    // Two instances of object 14 exist by now and the enemy is the second, hence the last of the
    // list. Both members must mean the same instance: EnemyAttacks reads and writes through enemy
    // but runs the script on enemySelf.
    enemySelf = reinterpret_cast<KVObjectBase*>(run->Instances(14).back());
    // Every slot of both sides starts with attack 2, so a slot that a script leaves alone reads 2
    // and one it empties reads -4.
    for (int32_t s = 0; s <= 7; ++s) {
      Call("scr_load_attacks_boilerplate", {0, s, 2});
      Call("scr_load_attacks_boilerplate", {1, s, 2});
    }
    // The loads above have raised both counts, so they go back to zero before the test begins.
    run->SetGlobal("g_attack_number", Array({0, 0}));
  }
  List HeroSlots(int32_t upTo) const {
    List out;
    for (int32_t s = 1; s <= upTo; ++s) out.push_back(Slot("g_wound_id", 0, s).Real());
    return out;
  }
  // set_enemy_attacks inside the enemy instance; its `attacks` afterwards.
  Value EnemyAttacks(const char* id, int32_t chapter, int32_t hero = 0) {
    g_chapter = chapter;
    run->SetGlobal("g_character_class", hero);
    // The marker text shows whether the script assigned the variable at all; a fixed set leaves it
    // as it is.
    game_test::CallBuiltin("variable_instance_set", {enemy, "attacks", "untouched"});
    Call("set_enemy_attacks", {id}, enemySelf);
    return game_test::CallBuiltin("variable_instance_get", {enemy, "attacks"});
  }

  Value enemy;
  KVObjectBase* enemySelf = nullptr;
};

TEST_F(AttackSets, TheHeroLoadsItsClassSetAsFarAsUnlocked) {
  run->SetGlobal("g_character_class", 2);
  // Unlocks are kept per class. Class 2 reads entry 2, which is 3, so slots 1 to 3 get 0, 57 and
  // 1, and slot 4 keeps the 2 from SetUp.
  run->SetGlobal("g_attack_unlocks", Array({7, 7, 3, 7}));
  Call("scr_load_attacks_set", {});
  EXPECT_EQ(HeroSlots(4), (List{0, 57, 1, 2}));
  EXPECT_EQ(At(run->Global("g_attack_number"), 0).Real(), 3);
  EXPECT_EQ(Slot("g_wound_id", 0, 0).Real(), -4);

  const struct {
    int32_t heroClass;
    List set;
  } kSets[] = {{1, {0, 55, 9, 4, 56, 16, 17}}, {3, {0, 58, 36, 4, 37, 19, 20}}, {2, {0, 57, 1, 15, 18, 12, 13}},
               {0, {0, 35, 9, 4, 37, 7, 5}}};
  // In chapter 1 of a normal run class 0 would get 3 as its second attack; chapter 2 gives the 35
  // of the table above.
  g_chapter = 2;
  for (const auto& c : kSets) {
    run->SetGlobal("g_character_class", c.heroClass);
    run->SetGlobal("g_attack_unlocks", Array({12, 12, 12, 12}));
    Call("scr_load_attacks_set", {});
    EXPECT_EQ(HeroSlots(7), c.set) << c.heroClass;
    // Twelve unlocks are cut to seven. The count reads 7 after each of the four loads, so loading
    // a set starts it anew instead of adding to it.
    EXPECT_EQ(At(run->Global("g_attack_number"), 0).Real(), 7) << "at most seven";
  }
}

TEST_F(AttackSets, TheFirstClassLearnsItsSecondAttackByChapterAndRun) {
  run->SetGlobal("g_character_class", 0);
  run->SetGlobal("g_attack_unlocks", Array({2, 0, 0, 0}));
  Call("scr_load_attacks_set", {});
  EXPECT_EQ(HeroSlots(2), (List{0, 3}));
  EXPECT_TRUE(Wrote("get_chapter----1"));
  g_chapter = 2;
  Call("scr_load_attacks_set", {});
  EXPECT_EQ(HeroSlots(2), (List{0, 35}));
  // Back in chapter 1, where 3 was the answer before, the challenge run alone is enough to get 35.
  g_chapter = 1;
  run->SetGlobal("g_challenge_mode", true);
  Call("scr_load_attacks_set", {});
  EXPECT_EQ(HeroSlots(2), (List{0, 35}));

  g_chapter_calls = 0;
  run->SetGlobal("g_attack_unlocks", Array({1, 0, 0, 0}));
  Call("scr_load_attacks_set", {});
  // With one unlock the second attack is not reached, and the script does not ask for the chapter.
  EXPECT_EQ(g_chapter_calls, 0);
  EXPECT_EQ(At(run->Global("g_attack_number"), 0).Real(), 1);
}

TEST_F(AttackSets, SwitchingToAClassWithFewerAttacksLeavesTheHigherSlots) {
  run->SetGlobal("g_attack_unlocks", Array({7, 3, 5, 7}));
  run->SetGlobal("g_character_class", 2);
  Call("scr_load_attacks_set", {});
  run->SetGlobal("g_character_class", 1);
  Call("scr_load_attacks_set", {});
  // Class 2 wrote 0, 57, 1, 15, 18 into slots 1 to 5. Class 1 with three unlocks replaces only the
  // first three, so 15 and 18 stay, and slot 6 still has the 2 from SetUp.
  EXPECT_EQ(HeroSlots(6), (List{0, 55, 9, 15, 18, 2}));
}

TEST_F(AttackSets, FixedSetsGoStraightIntoTheEnemySlots) {
  const struct {
    const char* id;
    List slots;
  } kCases[] = {
      {"dummy", {0, 6, -4, -4, -4, -4, -4}},         {"kohler", {0, 6, 1, 4, 8, -4, -4}},
      {"necromancer", {21, 31, 30, 23, -4, -4, -4}}, {"fleet", {10, 9, 4, 37, 5, -4, -4}},
      {"greed", {50, 49, 52, 53, -4, -4, -4}},
  };
  for (const auto& c : kCases) {
    run->SetGlobal("g_attack_number", Array({0, 0}));
    EXPECT_STREQ(EnemyAttacks(c.id, 3).Text(), "untouched") << c.id;
    // Unused slots are emptied, not left alone: kohler puts 8 in slot 5, and necromancer after it
    // has -4 there.
    EXPECT_EQ(EnemySlots(), c.slots) << c.id;
    EXPECT_EQ(Slot("g_wound_id", 1, 0).Real(), -4) << c.id;
    // The expected count is the seven slots less the empty ones, for kohler 7 - 2 = 5.
    EXPECT_EQ(Call("get_enemy_number_of_attacks_in_set", {}).Real(), double(c.slots.size()) -
                                                                        std::count(c.slots.begin(), c.slots.end(), -4));
  }
  EXPECT_TRUE(Wrote("loading attacks for: kohler"));
}

TEST_F(AttackSets, ChapterListsByIdChapterAndClass) {
  const struct {
    const char* id;
    int32_t chapter, hero;
    List attacks;
  } kCases[] = {
      {"spearman", 1, 0, {-4}},
      {"spearman", 3, 0, {0, 15, 46, 43}},
      {"spearman", 6, 0, {0, 15, 46, 43}},
      {"lava_digger", 6, 0, {0, 48, 44, 29}},
      {"corrupted_lava_digger", 3, 0, {0, 10, 59, 8}},
      {"water_digger", 6, 0, {0, 48, 45, 34}},
      {"insect", 2, 0, {0, 42, 44, 43}},
      {"crab", 3, 0, {0, 10, 46, 43}},
      {"mineral_digger", 3, 0, {0, 47, 45, 8}},
      {"skeleton", 5, 0, {}},
      {"skeleton", 6, 3, {0, 24, 21, 51}},
      {"skeleton", 6, 0, {0, 4, 21, 51}},
      {"skeleton", 6, 1, {0, 15, 21, 51}},
      {"graverobber", 4, 0, {0, 47, 21, 43, 8}},
      {"raccoon", 2, 2, {0, 15, 1, 43}},
      {"corrupted_raccoon", 2, 1, {0, 14, 1, 43}},
      {"raccoon", 3, 3, {0, 47, 26, 43}},
      {"raccoon", 3, 0, {0, 47, 1, 43}},
      {"raccoon", 6, 0, {0, 4, 27, 43}},
      {"badger", 1, 0, {0, 35, 22, 43}},
      {"badger", 2, 1, {0, 10, 44, 43}},
      {"corrupted_badger", 3, 1, {0, 41, 44, 43, 8}},
      {"badger", 3, 3, {0, 10, 33, 8}},
      {"badger", 5, 0, {0, 4, 26, 8}},
  };
  for (const auto& c : kCases) {
    // The same id and chapter can differ by the hero's class: a skeleton in chapter 6 has 24, 4 or
    // 15 as second attack for classes 3, 0 and 1.
    EXPECT_EQ(Numbers(EnemyAttacks(c.id, c.chapter, c.hero)), c.attacks) << c.id << " " << c.chapter;
    EXPECT_EQ(run->Random().Pending(), 0u);
  }
}

TEST_F(AttackSets, ForcedChoicesTakeTheScriptedAlternative) {
  // Each queued number answers one coming draw, in the order given, so the lists below are fixed.
  run->Random().Irandom(1).Irandom(0);
  EXPECT_EQ(Numbers(EnemyAttacks("badger", 2, 0)), (List{0, 3, 1, 4, 43}));
  run->Random().Irandom(1);
  EXPECT_EQ(Numbers(EnemyAttacks("water_digger", 2, 0)), (List{0, 40, 37, 15, 8}));
  run->Random().Irandom(0);
  EXPECT_EQ(Numbers(EnemyAttacks("raccoon", 1, 0)), (List{0, 6, 1}));
  EXPECT_TRUE(Wrote("pickable ability"));
  // Name codes rise with the ids here: 3 has 3217 and 8 has 3233. Of the list 0, 6, 1 only attack
  // 6 can have 3226.
  EXPECT_TRUE(Wrote("picked ability---T3226"));
}

TEST_F(AttackSets, TheDefaultPath) {
  // The first chapter of the first quest: no table, no draw.
  for (const char* id : {"weasel", "corrupted_weasel", "slime"}) {
    EXPECT_EQ(Numbers(EnemyAttacks(id, 1)), (List{0, 6})) << id;
  }
  EXPECT_TRUE(Wrote("current quest---1"));
  EXPECT_TRUE(Wrote("currentget_chapterquest---1"));
  // Still chapter 1, but the second quest no longer takes the fixed pair 0, 6 and needs a draw.
  run->SetGlobal("g_current_quest", 2);
  run->Random().Irandom(1);
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 1)), (List{0, 4, 1}));
  // Chapter 2 by class; the slade list depends on the floor and the run.
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 2, 2)), (List{0, 6, 1}));
  run->SetGlobal("g_dungeon_floor", 2);
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 2, 2)), (List{0, 39, 1}));
  // The floor goes back to 1 so that the challenge run is the only reason left for 39 instead of
  // 6.
  run->SetGlobal("g_dungeon_floor", 1);
  run->SetGlobal("g_challenge_mode", true);
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 2, 2)), (List{0, 39, 1}));
  run->SetGlobal("g_challenge_mode", false);
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 2, 0)), (List{0, 39, 1, 4}));
  run->Random().Irandom(1);
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 2, 1)), (List{0, 39, 1, 15}));
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 4, 0)), (List{0, 47, 1, 43}));
  EXPECT_EQ(Numbers(EnemyAttacks("weasel", 9, 0)), (List{0, 4, 27, 43})) << "past the table: its last list";
}

TEST_F(AttackSets, AListLongerThanSevenYieldsItsFirstSeven) {
  // The table has one row per chapter, and an array inside a row is a choice. The draw of 1 takes
  // 6 from the pair 5, 6; the nine entries then give 0, 1, 2, 3, 4, 6, 7, and 8 and 9 are dropped.
  const Value table = Array({Array({0, 1, 2, 3, 4, Array({5, 6}), 7, 8, 9})});
  run->Random().Irandom(1);
  EXPECT_EQ(Numbers(Call("populate_abilities_by_chapter", {table})), (List{0, 1, 2, 3, 4, 6, 7}));
  g_chapter = 3;
  // Chapter 3 is past the two rows, so the last one counts, and an empty row gives an empty list.
  EXPECT_EQ(Numbers(Call("populate_abilities_by_chapter", {Array({Array({1}), Array({})})})), (List{}));
}

}  // namespace
}  // namespace enemies_test
