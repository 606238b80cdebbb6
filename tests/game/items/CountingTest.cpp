// Counting the current character's items over the slot buttons, picking a slot by kind, the
// equipment check with its shake, the armour's life point and the chain flags.
#include <vector>

#include "tests/game/items/ItemRulesSupport.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class Counting : public RulesRun {
 protected:
  // Buttons for slots last to first of a container, as the game's set-up makes them.
  void Buttons(int32_t c, int32_t slots) {
    for (int32_t s = slots - 1; s >= 0; --s) Button(c, s);
  }
};

TEST_F(Counting, OnlySlotsThatAButtonShowsAreCounted) {
  FillBag({53, 53, 9, 53});
  Push({6, 54});
  EXPECT_EQ(Call("inv_count", {53}).Real(), 0);  // no buttons yet
  EXPECT_EQ(Call("inv_count_type", {0, true}).Real(), -1);
  Buttons(2, 3);
  EXPECT_EQ(Call("inv_count", {53}).Real(), 2);  // the fourth 53 has no button
  Buttons(6, 3);
  EXPECT_EQ(Call("inv_count", {54}).Real(), 1);  // equipment is counted in the equipment
  Push({2, 54});
  Button(2, 5);
  EXPECT_EQ(Call("inv_count", {54}).Real(), 1);
}

TEST_F(Counting, EmptySlotsAreNotCountedAsItemRowZero) {
  FillBag({0});
  Buttons(2, 7);  // five buttons show empty slots
  EXPECT_EQ(Call("inv_count", {0}).Real(), 1);
  EXPECT_EQ(Call("inv_count_type", {0, true}).Real(), -1);  // the empty slots are no kind-0 items
}

TEST_F(Counting, CountingWithDeleteRemovesTheFirstShownSlotOnly) {
  FillBag({53, 9, 53});
  Buttons(2, 4);
  const Value deleted = Call("inv_count", {53, true});
  EXPECT_EQ(deleted.Kind(), uint32_t(KIND_BOOL));
  EXPECT_TRUE(deleted.Truth());
  EXPECT_EQ(Size(2), 3);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 9);
  EXPECT_EQ(Slot(2, 2, kItemId).Real(), 53);
  EXPECT_EQ(Call("inv_count", {61, true}).Real(), 0);
}

TEST_F(Counting, PickingByKindDrawsAmongTheShownSlotsAndNeverTheSocketedGem) {
  FillBag({3, 53, 4, 5});
  Buttons(2, 5);
  // The gems shown outside the gem slot, in the order the buttons are visited: slots 1, 3 and 4.
  for (int32_t index = 0; index < 3; ++index) {
    run->Random().Irandom(index);
    EXPECT_EQ(Call("inv_count_type", {kKindGem, true}).Real(), (std::vector<double>{1, 3, 4})[size_t(index)]);
  }
  EXPECT_EQ(Call("inv_count_type", {kKindGem, false}).Real(), 1);  // without pick: the first
  EXPECT_EQ(Call("inv_count_type", {kKindEquipment, true}).Real(), -1);
  Push({6, 54});
  Push({6, 57});
  Buttons(6, 2);
  run->Random().Irandom(1);
  EXPECT_EQ(Call("inv_count_type", {kKindEquipment, true}).Real(), 1);
  EXPECT_EQ(Call("inv_count_type", {0, true, 2}).Real(), 2);  // the container given: the bag's 53
}

TEST_F(Counting, CheckEquippedAnswersAndShakesTheEquippedSlotUnlessToldNot) {
  Push({6, 54});
  Push({6, 57});
  const Value first = Button(6, 0), second = Button(6, 1), bag = Button(2, 1);
  EXPECT_TRUE(Call("check_equipped", {57, false}).Truth());
  EXPECT_EQ(ButtonVariable(second, "shake_time").Real(), 0);
  EXPECT_TRUE(Call("check_equipped", {57}).Truth());
  EXPECT_EQ(ButtonVariable(second, "shake_time").Real(), 12);
  EXPECT_EQ(ButtonVariable(first, "shake_time").Real(), 0);
  EXPECT_EQ(ButtonVariable(bag, "shake_time").Real(), 0);
  EXPECT_FALSE(Call("check_equipped", {61}).Truth());
  run->SetGlobal("g_character_class", 1);  // another character's equipment
  EXPECT_FALSE(Call("check_equipped", {57}).Truth());
}

TEST_F(Counting, TheArmourAddsALifeWhileEquippedAndTheLifeDisplayRebuilds) {
  const Value hearts = MakeInstance(83);
  Push({6, 143});
  EXPECT_EQ(items::At(run->Global("g_life"), 0).Real(), 4);
  EXPECT_EQ(run->Alarm(static_cast<CInstance*>(Instance(hearts)), 0), 1);
  Push({7, 143});  // another character's equipment
  EXPECT_EQ(items::At(run->Global("g_life"), 0).Real(), 4);
  Delete(6, 0);
  EXPECT_EQ(items::At(run->Global("g_life"), 0).Real(), 3);
  EXPECT_EQ(items::At(run->Global("g_life"), 1).Real(), 3);
}

TEST_F(Counting, ChainedWhenAnyOfTheHerosFourChainFlagsIsSet) {
  const Value flags = Table(2, 4);
  run->SetGlobal("g_chain", flags);
  EXPECT_FALSE(Call("has_chained", {}).Truth());
  game_test::CallBuiltin("array_set", {items::At(flags, 1), 2, true});  // the enemy's flag
  EXPECT_FALSE(Call("has_chained", {}).Truth());
  game_test::CallBuiltin("array_set", {items::At(flags, 0), 3, true});
  EXPECT_TRUE(Call("has_chained", {}).Truth());
}

}  // namespace
}  // namespace items_test
