// The ten containers as inv_init lays them out, and the small reads every inventory operation
// stands on: get_inv, inv_find, is_ring and get_gem.
#include "tests/game/items/SlotButtons.h"

KV_DECLARE_SCRIPT(inv_find);
KV_DECLARE_SCRIPT(is_ring);
KV_DECLARE_SCRIPT(get_gem);

namespace items_test {
namespace {

class InventoryContainers : public ItemsRun {
 protected:
  void ExpectEmptySlot(int32_t c, int32_t slot) {
    SCOPED_TRACE(testing::Message() << "container " << c << " slot " << slot);
    // Field 0 of an empty slot is 0, which is also a real item row. The id alone therefore cannot
    // tell an empty slot from item 0; the -1 and empty text fields can.
    EXPECT_EQ(Slot(c, slot, 0).Real(), 0);
    EXPECT_STREQ(Slot(c, slot, 1).Text(), "");
    EXPECT_EQ(Slot(c, slot, 2).Real(), -1);
    EXPECT_STREQ(Slot(c, slot, 3).Text(), "");
    EXPECT_EQ(Slot(c, slot, 4).Real(), -1);
    for (int32_t p = 5; p < items::kRecordSize; ++p) EXPECT_EQ(Slot(c, slot, p).Real(), 0) << p;
  }
};

TEST_F(InventoryContainers, EachContainerHasItsSizePlusSixEmptySlots) {
  // Sizes of 30, 7 and 3 with six more each: two large containers, four bags and four sets of
  // equipment.
  const int32_t kSlots[10] = {36, 36, 13, 13, 13, 13, 9, 9, 9, 9};
  for (int32_t c = 0; c < 10; ++c) {
    EXPECT_EQ(game_test::CallBuiltin("array_length", {game_test::CallScript(ksl_Script_get_inv, {c})}).Real(), kSlots[c]);
    EXPECT_EQ(Size(c), 0);
    for (int32_t slot = 0; slot < kSlots[c]; ++slot) ExpectEmptySlot(c, slot);
  }
}

TEST_F(InventoryContainers, LayingOutAContainerAgainClearsOnlyItsOwnCounters) {
  Push({1, 20});
  // Containers 7 and 9 each get one common ring and one ring of a kind, so both hold a value of 1
  // x 1 that a wrong reset would wipe out.
  Push({7, 40});
  Push({7, 41});
  Push({9, 40});
  Push({9, 42});
  game_test::CallScript(ksl_Script_inv_init, {1});
  EXPECT_EQ(Size(1), 0);
  ExpectEmptySlot(1, 0);
  EXPECT_EQ(Cell("g_ring_value", 7, 0).Real(), 1);  // container 1 leaves the ring counters alone

  game_test::CallScript(ksl_Script_inv_init, {9});
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(Cell("g_ring_value", 9, k).Real(), 0);
    EXPECT_EQ(Cell("g_ring_count", 9, k).Real(), 0);
  }
  EXPECT_EQ(items::At(run->Global("g_common_ring_count"), 9).Real(), 0);
  EXPECT_EQ(items::At(run->Global("g_power_rings"), 9).Real(), 0);
  ExpectEmptySlot(9, 0);
  // Container 7 keeps its items and its ring value while 9 is laid out anew.
  EXPECT_EQ(Size(7), 2);
  EXPECT_EQ(Cell("g_ring_value", 7, 0).Real(), 1);
  EXPECT_EQ(Slot(7, 1, items::kItemId).Real(), 41);
}

TEST_F(InventoryContainers, GetInvNamesTheTenContainersOnly) {
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_inv, {2}), run->Global("g_inv_0"));
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_inv, {9}), run->Global("g_inv_3eq"));
  // A number a hair away from 0 still names container 0, while 2.5 below is neither rounded nor
  // cut down to 2.
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_inv, {0.000001}), run->Global("g_l_inv"));
  for (const ksl::Value& outside : {ksl::Value(10), ksl::Value(-1), ksl::Value(2.5)}) {
    EXPECT_TRUE(game_test::CallScript(ksl_Script_get_inv, {outside}).IsUndefined());
  }
  EXPECT_TRUE(game_test::CallScript(ksl_Script_get_inv, {}).IsUndefined());
}

TEST_F(InventoryContainers, IsRingTellsTheFourRingsApart) {
  const struct {
    ksl::Value id;
    double ring;
  } kCases[] = {{39, 0}, {40, 0}, {41, 1}, {42.5, 1}, {44, 1}, {45, 0}, {ksl::Value(), 0}};
  for (const auto& c : kCases) {
    const ksl::Value answer = game_test::CallScript(ksl_Script_is_ring, {c.id});
    // The answer must be a number, not a boolean, even for an undefined id.
    EXPECT_TRUE(answer.IsNumber());
    EXPECT_EQ(answer.Real(), c.ring) << c.id.Real();
  }
}

TEST_F(InventoryContainers, GetGemReadsTheCurrentCharactersGemSlot) {
  run->SetGlobal("g_character_class", 2);
  // A character's bag is container 2 plus the class, so class 2 reads container 4 and class 0,
  // further down, reads container 2.
  Push({4, 3, 5, 4, 0});  // bag of class 2, slot 0: gem 3 with tag 5 and durability 4
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_gem, {}).Real(), 3);
  // The argument picks the record field, 4 for the tag and 5 for the durability; without one the
  // id is returned.
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_gem, {4}).Real(), 5);
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_gem, {5}).Real(), 4);
  run->SetGlobal("g_character_class", 0);
  EXPECT_EQ(game_test::CallScript(ksl_Script_get_gem, {}).Real(), 0);  // an empty bag's slot 0
}

TEST_F(InventoryContainers, InvFindAnswersTheSlotOfTheButtonShowingTheItem) {
  run->SetGlobal("g_character_class", 1);
  // Equipment is container 6 plus the class, so class 1 searches container 7.
  Push({7, 40});
  Push({7, 95});
  Push({3, 61});  // the bag: not searched
  for (int32_t slot = 0; slot < 3; ++slot) MakeSlotButton(7, slot);
  // The bag's item gets a button as well, so 61 is missed because of its container and not for
  // want of a button.
  MakeSlotButton(3, 0);
  EXPECT_EQ(game_test::CallScript(ksl_Script_inv_find, {95}).Real(), 1);
  EXPECT_EQ(game_test::CallScript(ksl_Script_inv_find, {40}).Real(), 0);
  // Not found is undefined, which cannot be mistaken for slot 0, a valid answer for item 40 above.
  EXPECT_TRUE(game_test::CallScript(ksl_Script_inv_find, {61}).IsUndefined());
}

}  // namespace
}  // namespace items_test
