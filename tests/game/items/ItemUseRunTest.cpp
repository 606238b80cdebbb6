// An item used from its slot in the running game: the effect lands, the button counts its removal
// down frame by frame, and the slot leaves the bag when it ends.
#include "tests/game/items/SlotButtonSupport.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class ItemUseRun : public SlotButtonRun {};

TEST_F(ItemUseRun, AFoodUsedFromItsSlotFeedsTheHeroAndLeavesTheBag) {
  FillBag({10, 77});
  ASSERT_EQ(Size(2), 3);
  const Value food = SetButton(2, 1);
  As(food, "use_item", {10});
  EXPECT_EQ(Cell("g_stat_value", 4, 0).Real(), 3) << "the food's three stamina";
  EXPECT_EQ(Get(food, "deleting").Real(), Get(food, "max_delete_time").Real());
  run->Frames(Get(food, "max_delete_time").Int() + 2);
  ASSERT_TRUE(run->Running()) << run->ConsoleText();
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 77) << "the next slot moves up";

  // A kept item stays where it is.
  const Value whetstone = SetButton(2, 1);
  As(whetstone, "use_item", {77});
  run->Frames(30);
  EXPECT_EQ(Size(2), 2);
}

}  // namespace
}  // namespace items_test
