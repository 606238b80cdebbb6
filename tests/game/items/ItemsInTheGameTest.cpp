// The item rules in a game begun as the game begins one: a new game on the default data gives
// the character its starting gem, the set-up's slot buttons count it, and the armour's life point
// reaches the life display's panels.
#include "tests/game/items/ItemRulesSupport.h"

KV_DECLARE_SCRIPT(game_start);

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class ItemsInTheGame : public game_test::DefaultDataRunTest {};

TEST_F(ItemsInTheGame, ANewGameSocketsTheStartingGemWhereTheSlotButtonsSeeIt) {
  game_test::CallScript(ksl_Script_game_start, {true});
  ASSERT_EQ(run->Global("g_character_class").Real(), 0);
  const Value bag = game_test::CallScript(ksl_Script_get_inv, {2});
  EXPECT_EQ(At(run->Global("g_inv_size"), 2).Real(), 1);
  EXPECT_EQ(At(bag, 0, kItemId).Real(), kStartingGem);
  EXPECT_EQ(At(bag, 0, kItemTag).Real(), 1);
  EXPECT_EQ(At(bag, 0, kItemDur).Real(), 10000000000.0);

  const auto script = [](const char* name) { return game_test::ScriptNamed(name); };
  EXPECT_EQ(game_test::CallScript(script("inv_count"), {kStartingGem}).Real(), 1);
  EXPECT_TRUE(game_test::CallScript(script("inv_count_type"), {kKindGem, true}) == Value(-1));

  // The armour: one more life while equipped, and every life panel rebuilds.
  const double life = At(run->Global("g_life"), 0).Real();
  game_test::CallScript(ksl_Script_inv_push, {6, kArmourId});
  EXPECT_EQ(At(run->Global("g_life"), 0).Real(), life + 1);
  ASSERT_FALSE(run->Instances(83).empty());
  for (CInstance* hearts : run->Instances(83)) EXPECT_EQ(run->Alarm(hearts, 0), 1);
  EXPECT_EQ(game_test::CallScript(script("inv_count"), {kArmourId}).Real(), 1);
  game_test::CallScript(ksl_Script_inv_delete, {6, 0});
  EXPECT_EQ(At(run->Global("g_life"), 0).Real(), life);
  run->Frames(2);
  EXPECT_TRUE(run->ScriptErrors().empty());
}

}  // namespace
}  // namespace items_test
