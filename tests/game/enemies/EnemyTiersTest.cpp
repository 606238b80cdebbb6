// Map enemies by tier and zone, and the challenge tier of each enemy.
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {
namespace {

class Tiers : public EnemiesRun {
 protected:
  // The argument list is passed on as given, so a test can leave trailing arguments out and see
  // how the script treats them as missing.
  std::string Pick(std::initializer_list<Value> arguments) { return Call("scr_get_enemy_by_tier", arguments).Text(); }
};

// Zones that offer two enemies need the choice scripted, and zone 3 of tier 3 appears twice to
// reach both insect and badger. No Irandom is scripted, as corrupted variants are not allowed
// here; the late zones still give corrupted enemies as their fixed pick.
TEST_F(Tiers, EachTierAndZoneWithoutCorruptedEnemies) {
  const struct {
    int32_t tier, zone;
    const char* choice;  // the scripted choice where the zone offers two; null where it offers one
    const char* id;
  } kCases[] = {
      {1, 0, nullptr, "weasel"},           {1, 3, nullptr, "weasel"},
      {1, 4, nullptr, "corrupted_weasel"}, {1, 5, nullptr, "corrupted_weasel"},
      {2, 2, nullptr, "raccoon"},          {2, 4, "skeleton", "skeleton"},
      {2, 5, "corrupted_raccoon", "corrupted_raccoon"},
      {3, 0, nullptr, "badger"},           {3, 1, "spearman", "spearman"},
      {3, 2, "crab", "crab"},              {3, 3, "insect", "insect"},
      {3, 3, "badger", "badger"},          {3, 4, nullptr, "corrupted_badger"},
      {4, 0, nullptr, "badger"},           {4, 1, nullptr, "water_digger"},
      {4, 2, nullptr, "lava_digger"},      {4, 3, nullptr, "mineral_digger"},
      {4, 5, nullptr, "graverobber"},
  };
  for (const auto& c : kCases) {
    if (c.choice != nullptr) run->Random().Choose(c.choice);
    EXPECT_EQ(Pick({c.tier, c.zone, false}), c.id) << c.tier << "/" << c.zone;
    // Shows that the scripted choice was really taken; one left over would also leak into the next
    // case.
    EXPECT_EQ(run->Random().Pending(), 0u) << c.tier << "/" << c.zone;
  }
  EXPECT_EQ(Pick({1, 2}), "weasel") << "allow_corrupted missing counts as false";
  EXPECT_TRUE(Wrote("PICK----weasel"));
  // These pairs step just past each end of the valid ranges, tiers 1 to 4 and zones 0 to 5.
  for (const auto& outside : {std::pair{5, 1}, std::pair{0, 1}, std::pair{2, 6}, std::pair{2, -1}}) {
    EXPECT_EQ(Pick({outside.first, outside.second, false}), "") << outside.first << "/" << outside.second;
  }
  EXPECT_EQ(Pick({}), "");
}

// The roll runs from 0 to 100, and the pair 19 and 20 marks the border: 19 still gives
// corrupted_weasel, 20 gives weasel. In tier 3, zone 1 a low roll puts corrupted_badger in
// badger's place, but the choice against spearman remains. Tier 4, zone 4 gives graverobber even
// on a 3, and the roll is used up there too.
TEST_F(Tiers, OneRollOfAHundredAndOneDecidesTheCorruptedVariants) {
  const struct {
    int32_t roll, tier, zone;
    const char* choice;
    const char* id;
  } kCases[] = {
      {19, 1, 2, nullptr, "corrupted_weasel"},
      {20, 1, 2, nullptr, "weasel"},
      {0, 4, 2, nullptr, "corrupted_lava_digger"},
      {5, 3, 1, "spearman", "spearman"},
      {5, 3, 1, "corrupted_badger", "corrupted_badger"},
      {100, 3, 1, "badger", "badger"},
      {3, 2, 0, nullptr, "corrupted_raccoon"},
      {3, 4, 3, nullptr, "corrupted_mineral_digger"},
      {3, 4, 1, nullptr, "corrupted_water_digger"},
      {3, 4, 4, nullptr, "graverobber"},
  };
  for (const auto& c : kCases) {
    run->Random().Irandom(c.roll);
    if (c.choice != nullptr) run->Random().Choose(c.choice);
    EXPECT_EQ(Pick({c.tier, c.zone, true}), c.id) << c.roll << " " << c.tier << "/" << c.zone;
    EXPECT_EQ(run->Random().Pending(), 0u);
  }
}

TEST_F(Tiers, TheChallengeTierOfEachEnemy) {
  const struct {
    const char* id;
    Value tier;
  } kCases[] = {
      {"weasel", 1},        {"skeleton", 1},         {"necromancer", 1},  {"greed", 1},
      {"crab", 2},          {"corrupted_weasel", 2}, {"corrupted_badger", 2},
      {"kohler", 3},        {"graverobber", 3},      {"corrupted_mineral_digger", 3},
  };
  for (const auto& c : kCases) EXPECT_EQ(Call("get_challenge_tier_by_enemy", {c.id}).Real(), c.tier.Real()) << c.id;
  EXPECT_TRUE(Wrote("this enemy is tier---3"));
  // Combatants without a tier give a boolean false. The kind is compared as well, because a number
  // 0 would pass the truth check alone.
  for (const char* id : {"fleet", "dummy", "chest"}) {
    const Value tier = Call("get_challenge_tier_by_enemy", {id});
    EXPECT_EQ(tier.Kind(), Value(false).Kind()) << id;
    EXPECT_FALSE(tier.Truth()) << id;
  }
  EXPECT_TRUE(Wrote("Could not load enemy. Enemy name unlisted"));
}

}  // namespace
}  // namespace enemies_test
