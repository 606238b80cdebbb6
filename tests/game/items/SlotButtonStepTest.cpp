// Which slot buttons each screen shows and lets the pointer take, the bank's lock, the shop
// list's band, and the end of an item's deletion that refills or empties its slot.
#include "tests/game/items/SlotButtonSupport.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class SlotButtonSteps : public SlotButtonRun {
 protected:
  bool Visible(int32_t alignment, int32_t type) { return Get(SetButton(alignment, type), "visible").Truth(); }
  bool Active(int32_t alignment, int32_t type) { return Get(SetButton(alignment, type), "active").Truth(); }
  // The town controller, its window opened.
  void OpenTown() {
    // The town room makes its own controller; elsewhere the test makes one.
    const auto made = run->Instances(1);
    if (town_.IsUndefined()) town_ = made.empty() ? MakeTown() : Value(double(made.front()->id));
    Set(town_, "appear_time", 1);
  }
  Value town_;
};

TEST_F(SlotButtonSteps, EachScreenShowsItsOwnSlots) {
  FillBag({9});
  Push({3, 9});  // class 1's bag
  Offer(9, 12);
  struct Case {
    const char* what;
    int32_t room;
    bool bar;
    int32_t window;
    int32_t alignment, type;
    bool visible;
  };
  const Case cases[] = {
      {"town, bar shown: the current bag", 2, true, -1, 2, 1, true},
      {"town, bar shown: another class's bag", 2, true, -1, 3, 0, false},
      {"town, bar hidden: the bag", 2, false, -1, 2, 1, false},
      {"town, no window: the offers", 2, true, -1, 1, 0, false},
      {"town, shop window: the offers", 2, false, 3, 1, 0, true},
      {"town, bank: cell 6", 2, false, 1, 1, 6, true},
      {"town, bank: cell 7 and above are hidden", 2, false, 1, 1, 7, false},
      {"battle: the offers of an ordinary enemy", 4, false, -1, 1, 0, false},
      {"battle: the current equipment", 4, false, -1, 6, 0, true},
      {"battle: another class's equipment", 4, false, -1, 7, 0, false},
  };
  for (const Case& c : cases) {
    run->EnterRoom(c.room);
    OpenTown();
    run->SetGlobal("g_bottom_bar_visible", c.bar);
    run->SetGlobal("g_town_window", c.window);
    run->Frames(1);
    EXPECT_EQ(Visible(c.alignment, c.type), c.visible) << c.what;
  }
  // The shop's offers are wide rows; the bank's cells are not.
  run->SetGlobal("g_town_window", 3);
  run->Frames(1);
  EXPECT_FLOAT_EQ(Instance_FindById(SetButton(1, 0).Int())->image_xscale, 4.8f);
  run->SetGlobal("g_town_window", 1);
  run->Frames(1);
  EXPECT_FLOAT_EQ(Instance_FindById(SetButton(1, 0).Int())->image_xscale, 1.0f);
  // Against the greed merchant his wares show.
  run->EnterRoom(4);
  run->SetGlobal("g_town_window", -1);
  run->SetGlobal("g_character_name", game_test::CallBuiltin("array_create", {2, "greed"}));
  run->Frames(1);
  EXPECT_TRUE(Visible(1, 0));
}

TEST_F(SlotButtonSteps, OnlyFilledSlotsTakeThePointerAndEmptyEquipmentIsStillDrawn) {
  run->EnterRoom(4);
  FillBag({9});
  run->Frames(1);
  EXPECT_TRUE(Active(2, 1));
  EXPECT_FALSE(Active(2, 2));
  EXPECT_FALSE(Active(6, 0)) << "an empty equipment slot";
  EXPECT_TRUE(Get(SetButton(6, 0), "draw").Truth());
  EXPECT_FALSE(Get(SetButton(2, 2), "draw").Truth());

  // A pause makes the slots inactive, but not one the pointer has just come over.
  run->SetGlobal("g_paused", true);
  Set(SetButton(2, 0), "mouseover_time", 0);
  run->Frames(1);
  EXPECT_FALSE(Active(2, 1));
  EXPECT_TRUE(Active(2, 0));
  run->Frames(4);
  EXPECT_FALSE(Active(2, 0)) << "after mouseover_max steps the pause holds";
}

// The controller's speech bubble about an item shows its slot though the bar is hidden, but not a
// slot of another character; the town's fade keeps the pointer from the bag, except from the slot
// it has just come over.
TEST_F(SlotButtonSteps, ASpeechBubbleShowsItsSlotAndTheTownsFadeHoldsThePointer) {
  run->EnterRoom(2);
  OpenTown();
  FillBag({9});
  Push({3, 9});  // class 1's bag
  run->SetGlobal("g_bottom_bar_visible", false);
  run->SetGlobal("g_town_window", -1);
  const Value control = double(run->Instances(76).front()->id);
  struct Case {
    const char* what;
    int32_t alignment, type;
    double time;
    bool visible;
  };
  const Case cases[] = {
      {"the bubble's slot", 2, 1, 1, true},
      {"the bubble gone", 2, 1, 0, false},
      {"another class's slot", 3, 0, 1, false},
  };
  for (const Case& c : cases) {
    Set(control, "speech_bubble_item", SetButton(c.alignment, c.type));
    Set(control, "speech_bubble_time", c.time);
    run->Frames(1);
    EXPECT_EQ(Visible(c.alignment, c.type), c.visible) << c.what;
    EXPECT_FALSE(Visible(2, 0)) << c.what << ": a slot the bubble is not about";
  }

  Set(control, "speech_bubble_time", 0);
  run->SetGlobal("g_bottom_bar_visible", true);
  Set(control, "fade_time", 0.5);
  run->Frames(1);
  EXPECT_FALSE(Active(2, 1)) << "during the fade";
  Set(SetButton(2, 0), "mouseover_time", 0);
  run->Frames(1);
  EXPECT_TRUE(Active(2, 0)) << "the slot the pointer has just come over";
  Set(control, "fade_time", 0);
  run->Frames(1);
  EXPECT_TRUE(Active(2, 1)) << "after the fade";
}

TEST_F(SlotButtonSteps, TheBankLocksCellsBeyondItsSizeAndTheShopListItsBand) {
  run->EnterRoom(2);
  OpenTown();
  run->SetGlobal("g_bottom_bar_visible", false);
  run->SetGlobal("g_bank_cells", 2);
  run->SetGlobal("g_town_window", 1);
  for (int32_t i = 0; i < 3; ++i) Offer(9, 12);
  run->Frames(1);
  EXPECT_TRUE(Active(1, 1));
  EXPECT_FALSE(Get(SetButton(1, 1), "bank_locked").Truth());
  EXPECT_FALSE(Active(1, 2));
  EXPECT_TRUE(Get(SetButton(1, 2), "bank_locked").Truth());
  EXPECT_TRUE(Get(SetButton(1, 5), "draw").Truth()) << "every bank cell is drawn";
  // The town's window still opening: nothing of the offers is live.
  Set(town_, "appear_time", 0.5);
  run->Frames(1);
  EXPECT_FALSE(Active(1, 0));

  // The shop's list: rows scrolled out of the band 60 < y < 150 are not live.
  Set(town_, "appear_time", 1);
  run->SetGlobal("g_town_window", 3);
  const Value row = SetButton(1, 0);
  for (const auto& [y, live] : {std::pair{60.0, false}, {61.0, true}, {149.0, true}, {150.0, false}}) {
    Set(row, "y", y);
    run->Frames(1);
    EXPECT_EQ(Get(row, "active").Truth(), live) << y;
  }
}

TEST_F(SlotButtonSteps, AFinishedItemMakesWayForItsSuccessorInTheSameSlot) {
  const std::pair<int32_t, int32_t> successors[] = {{20, 115}, {24, 115}, {26, 116}, {30, 116}, {100, 117},
                                                     {103, 117}, {104, 118}, {105, 118}, {115, 119}, {118, 122},
                                                     {119, 115}, {122, 118}};
  FillBag({9});
  const Value b = SetButton(2, 1);
  for (const auto& [was, next] : successors) {
    Set(b, "ind", was);
    Set(b, "deleting", 1);
    run->Frames(1);
    EXPECT_EQ(Slot(2, 1, kItemId).Real(), next) << was;
    EXPECT_EQ(Size(2), 2) << was;
  }
  // Any other item empties the slot.
  Set(b, "ind", 9);
  Set(b, "deleting", 1);
  run->Frames(1);
  EXPECT_EQ(Size(2), 1);
}

TEST_F(SlotButtonSteps, TheLastStepOfADeletionWaitsForAFade) {
  FillBag({9});
  const Value b = SetButton(2, 1);
  CInstance* control = run->Instances(76).front();
  const auto set = [&](const char* name, const Value& v) {
    game_test::CallBuiltin("variable_instance_set", {control->id, name, v});
  };
  set("fade_time", 0.5);
  set("fade_inc", 1);
  Set(b, "ind", 9);
  Set(b, "deleting", 3);
  run->Frames(4);
  EXPECT_EQ(Get(b, "deleting").Real(), 1) << "held on its last step while the fade darkens";
  EXPECT_EQ(Size(2), 2);
  set("fade_inc", -1);
  run->Frames(1);
  EXPECT_EQ(Size(2), 1);
}

}  // namespace
}  // namespace items_test
