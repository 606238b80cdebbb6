// Removing items: the shift, the fill count, the buttons, the torch and armour, the ring counters,
// and the ring relation held over random sequences of adds and removes.
#include <random>

#include "tests/game/items/SlotButtons.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class InvDelete : public ItemsRun {};

TEST_F(InvDelete, TheSlotsBehindMoveForwardAndEveryButtonRereadsItsSlot) {
  Push({2, 20});
  Push({2, 21});
  Push({2, 22});
  Push({7, 40});
  // The buttons exist before the delete, so their values afterwards show that the delete itself
  // refreshed them.
  Value buttons[4] = {MakeSlotButton(2, 0), MakeSlotButton(2, 1), MakeSlotButton(2, 2), MakeSlotButton(7, 0)};
  Delete(2, 0);
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Slot(2, 0, kItemId).Real(), 21);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 22);
  EXPECT_EQ(Slot(2, 2, kItemFrame).Real(), -1);  // the empty record of slot 3
  EXPECT_STREQ(Slot(2, 2, kItemName).Text(), "");
  EXPECT_EQ(ButtonVariable(buttons[0], "ind").Real(), 21);
  EXPECT_EQ(ButtonVariable(buttons[1], "ind").Real(), 22);
  EXPECT_EQ(ButtonVariable(buttons[2], "ind").Real(), 0);
  EXPECT_EQ(ButtonVariable(buttons[3], "ind").Real(), 40);
  // Both buttons now show another item, but only the one at the deleted slot has its starting flag
  // down.
  EXPECT_FALSE(ButtonVariable(buttons[0], "starting").Truth());
  EXPECT_TRUE(ButtonVariable(buttons[1], "starting").Truth());
}

TEST_F(InvDelete, ASlotAtOrPastTheFillCountIsRefused) {
  Push({2, 20});
  // With one item held, slot 1 is the first refused. Negative slots are refused too, and the
  // undefined entry is passed as -7.
  for (const Value& slot : {Value(1), Value(5), Value(-1), Value()}) {
    Delete(2, slot.IsUndefined() ? -7 : slot.Int());
    EXPECT_EQ(Size(2), 1);
    EXPECT_EQ(Slot(2, 0, kItemId).Real(), 20);
  }
  // Containers run from 0 to 9, so 11 names none and the call must change nothing.
  game_test::CallScript(ksl_Script_inv_delete, {11, 0});
  Delete(2, 0);
  EXPECT_EQ(Size(2), 0);
}

TEST_F(InvDelete, TheTorchAndTheArmourFollowTheCurrentCharactersEquipment) {
  const struct {
    int32_t container, item, carriedAfter;
    const char* call;
    int32_t calls;
  } kCases[] = {
      {6, 95, 0, "toggle_torch", 1},  // the last torch goes out
      {6, 95, 1, "toggle_torch", 0},
      {7, 95, 0, "toggle_torch", 0},
      {2, 95, 0, "toggle_torch", 0},
      {6, 143, 0, "toggle_armor", 1},
      {9, 143, 0, "toggle_armor", 0},
  };
  run->OverrideScript("ksl_Script_toggle_armor", RecordToggleArmor);
  run->LogInsteadOf<"toggle_torch">();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.container << " " << c.item << " " << c.carriedAfter);
    // The carried count is set by hand: 1 during the push, so that the torch is not lit as a first
    // one, then the number left once the item is gone.
    g_carried[95] = 1;
    Push({c.container, c.item});
    g_carried[95] = c.carriedAfter;
    // The call log grows over all cases, so only the difference belongs to this one.
    const int32_t before = CallsOf(c.call, false);
    Delete(c.container, 0);
    EXPECT_EQ(CallsOf(c.call, false) - before, c.calls);
  }
}

TEST_F(InvDelete, RingCountersFollowAsTheyDidOnTheWayIn) {
  // Two rings of kind 1 and a common ring.
  Push({6, 42});
  Push({6, 42});
  Push({6, 40});
  EXPECT_EQ(Cell("g_ring_value", 6, 1).Real(), 2);
  // The value is rings of the kind times common rings: 2 x 1 = 2 before, and 2 x 0 = 0 once the
  // common ring goes.
  Delete(6, 2);
  EXPECT_EQ(Cell("g_ring_value", 6, 1).Real(), 0);
  EXPECT_EQ(At(run->Global("g_common_ring_count"), 6).Real(), 0);
  Push({6, 40});
  Delete(6, 0);
  EXPECT_EQ(Cell("g_ring_value", 6, 1).Real(), 1);
  EXPECT_EQ(Cell("g_ring_count", 6, 1).Real(), 1);
  // Rings in a bag change nothing.
  Push({2, 40});
  Push({2, 43});
  Delete(2, 0);
  EXPECT_EQ(Cell("g_ring_count", 6, 1).Real(), 1);
  // Bags have no counters at all, so the cell is undefined, not 0.
  EXPECT_EQ(Cell("g_ring_count", 2, 2).Kind(), uint32_t(KIND_UNDEFINED));
  // The order of equipping does not change the value.
  Push({8, 40});
  Push({8, 40});
  Push({8, 43});
  Push({9, 43});
  Push({9, 40});
  Push({9, 40});
  EXPECT_EQ(Cell("g_ring_value", 8, 2).Real(), 2);
  EXPECT_EQ(Cell("g_ring_value", 9, 2).Real(), 2);
}

TEST_F(InvDelete, RingValueIsCountTimesCommonRingsAfterAnySequence) {
  // A fixed seed repeats the same sequence on every run, so a failing step number can be
  // reproduced.
  std::mt19937 random(52);
  const int32_t kItems[] = {40, 41, 42, 43, 44, 95, 20};
  for (int32_t step = 0; step < 400; ++step) {
    const int32_t c = 6 + int32_t(random() % 4);
    const int32_t size = int32_t(Size(c));
    // An empty container can only be added to, and one with 9 items is full (3 + 6 slots), so it
    // must lose one. In between, a coin toss decides.
    if (size > 0 && (size >= 9 || random() % 2 == 0)) {
      Delete(c, int32_t(random() % uint32_t(size)));
    } else {
      Push({c, kItems[random() % 7]});
    }
    // All four equipment containers are checked after each step, so a change that leaks into
    // another character's counters shows at once.
    for (int32_t e = 6; e < 10; ++e) {
      const double common = At(run->Global("g_common_ring_count"), e).Real();
      for (int32_t k = 0; k < 4; ++k) {
        ASSERT_EQ(Cell("g_ring_value", e, k).Real(), Cell("g_ring_count", e, k).Real() * common)
            << "step " << step << " container " << e << " kind " << k;
      }
    }
  }
}

}  // namespace
}  // namespace items_test
