// The combatant roster: enemy codes, display names, battle sprites and effect anchors.
#include "tests/game/enemies/EnemiesTestSupport.h"

namespace enemies_test {
namespace {

class Roster : public EnemiesRun {};

// The circled zero is encoded apart from the circled one to nine, which run from E2 91 A0 to E2 91
// A8. The codes therefore cannot be computed from a single base, and both groups need cases.
TEST_F(Roster, EveryEnemyCodeNamesItsEnemyTheCircledDigitsAsUtf8) {
  const struct {
    const char* code;
    const char* id;
  } kCases[] = {
      {"0", "weasel"},        {"4", "crab"},           {"6", "water_digger"},
      {"9", "skeleton"},      {"=", "graverobber"},    {"\xE2\x93\xAA", "corrupted_weasel"},
      {"\xE2\x91\xA0", "corrupted_raccoon"}, {"\xE2\x91\xA2", "kohler"}, {"\xE2\x91\xA3", "fleet"},
      {"\xE2\x91\xA4", "necromancer"}, {"\xE2\x91\xA7", "corrupted_mineral_digger"}, {"\xE2\x91\xA8", "greed"},
  };
  for (const auto& c : kCases) EXPECT_STREQ(Call("get_enemy_name", {c.code}).Text(), c.id) << c.id;
  EXPECT_TRUE(Call("get_enemy_name", {"A"}).IsUndefined());
  EXPECT_TRUE(Call("get_enemy_name", {"\xE2\x91\xA9"}).IsUndefined());  // circled ten: not a code
  EXPECT_TRUE(Call("get_enemy_name", {}).IsUndefined());
}

// The text numbers follow the roster: hamir's is 3 above fleet's and corrupted_weasel's 19 above.
// Inserting a combatant in the middle would shift the names of those behind it.
TEST_F(Roster, DisplayNamesAreTheTextsInRosterOrder) {
  EXPECT_STREQ(Call("get_character_name", {"fleet"}).Text(), "T700");
  EXPECT_STREQ(Call("get_character_name", {"hamir"}).Text(), "T703");
  EXPECT_STREQ(Call("get_character_name", {"corrupted_weasel"}).Text(), "T719");
  EXPECT_STREQ(Call("get_character_name", {"chest"}).Text(), "T725");
  EXPECT_TRUE(Call("get_character_name", {"slime"}).IsUndefined());
}

TEST_F(Roster, EffectAnchorsMoveUpAgainstKohlerUnlessToldNot) {
  // The global holds only the map's handle, so the map has to live until the last call of the test
  // and is destroyed at the end.
  const Value map = game_test::CallBuiltin("ds_map_create", {});
  for (const char* id : {"fleet", "weasel", "slade"}) game_test::CallBuiltin("ds_map_add", {map, id, 175});
  game_test::CallBuiltin("ds_map_add", {map, "kohler", 123});
  run->SetGlobal("g_character_VFX_y", map);

  run->SetGlobal("g_character_name", Array({"fleet", "weasel"}));
  EXPECT_EQ(Call("get_character_y", {0}).Real(), 175);
  EXPECT_EQ(Call("get_character_y", {1}).Real(), 175);

  // With kohler in the fight both sides move up by 90: kohler from 123 to 33 and fleet from 175 to
  // 85. Passing false as the second argument gives the bare anchor, while true is the same as
  // leaving it out.
  run->SetGlobal("g_character_name", Array({"fleet", "kohler"}));
  EXPECT_EQ(Call("get_character_y", {1}).Real(), 33);
  EXPECT_EQ(Call("get_character_y", {1, false}).Real(), 123);
  EXPECT_EQ(Call("get_character_y", {0}).Real(), 85);
  EXPECT_EQ(Call("get_character_y", {0, true}).Real(), 85);

  run->SetGlobal("g_character_name", Array({"fleet", "chest"}));
  EXPECT_TRUE(Call("get_character_y", {1}).IsUndefined());  // no anchor, and no script error
  game_test::CallBuiltin("ds_map_destroy", {map});
}

TEST_F(Roster, TheBattleFigureIsTheSpriteOfIdAndState) {
  // A plain instance first: the first one made after the start can share the start room's id.
  game_test::CallBuiltin("instance_create_depth", {0, 0, 0, 14});
  const Value battle = game_test::CallBuiltin("instance_create_depth", {0, 0, 0, 77});
  // The script reads current_state from the instance it runs on, so the controller is looked up as
  // an object and passed as self. The last entry of the list is taken as the instance just
  // created.
  const std::vector<CInstance*> controllers = run->Instances(77);
  ASSERT_FALSE(controllers.empty());
  KVObjectBase* self = reinterpret_cast<KVObjectBase*>(controllers.back());
  run->SetGlobal("g_character_name", Array({"slade", "greed"}));
  game_test::CallBuiltin("variable_instance_set", {battle, "current_state", Array({"_attack", "_death2"})});
  // The name is built as spr_, the combatant's id and its state, each taken at the index passed
  // in.
  EXPECT_EQ(Call("get_charater_sprite", {0}, self).Real(),
            game_test::CallBuiltin("asset_get_index", {"spr_slade_attack"}).Real());
  // The equality above would also hold if both lookups failed with -1, so the index itself has to
  // be checked.
  EXPECT_GE(Call("get_charater_sprite", {0}, self).Real(), 0);
  const Value greed = Call("get_charater_sprite", {1}, self);
  ASSERT_GE(greed.Real(), 0) << "every enemy has its figures in the data file";
  EXPECT_GE(game_test::CallBuiltin("sprite_get_number", {greed}).Real(), 62);
  // No sprite is named for slade with this state, and the script passes on the -1 of the failed
  // lookup instead of raising an error.
  game_test::CallBuiltin("variable_instance_set", {battle, "current_state", Array({"_sleep", "_idle_1"})});
  EXPECT_EQ(Call("get_charater_sprite", {0}, self).Real(), -1);
}

// Sprites are found by names put together at run time, so a missing or renamed one shows up only
// when it is looked up. The loops try 23 ids with 7 states, 161 names in all.
TEST_F(Roster, EveryOpponentHasItsFiguresInTheDataFile) {
  const char* kIds[] = {"dummy", "weasel", "raccoon", "badger", "spearman", "water_digger", "crab", "lava_digger",
                        "insect", "mineral_digger", "skeleton", "graverobber", "kohler", "necromancer", "greed",
                        "corrupted_weasel", "corrupted_raccoon", "corrupted_badger", "corrupted_water_digger",
                        "corrupted_lava_digger", "corrupted_mineral_digger", "chest", "fleet"};
  for (const std::string id : kIds) {
    for (const char* state : {"_idle_1", "_idle_2", "_attack", "_hurt", "_parry", "_dodge", "_death"}) {
      // The joined string is a temporary that lives until the end of the full expression, so the
      // pointer from c_str stays valid during the call.
      EXPECT_GE(game_test::CallBuiltin("asset_get_index", {("spr_" + id + state).c_str()}).Real(), 0) << id << state;
    }
  }
  for (const char* name : {"spr_necromancer_idle_0", "spr_greed_idle_0"}) {
    EXPECT_GE(game_test::CallBuiltin("asset_get_index", {name}).Real(), 0) << name;
  }
}

}  // namespace
}  // namespace enemies_test
