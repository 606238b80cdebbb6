// The hero switch: the heroes each chapter allows, in the order 0, 2, 1, 3; refused with sound 75
// (and no click) in the first chapter and after the elevator until chapter 6; with the shop open
// the leaving hero's stock is kept and the new hero's own is shown. The checkpoint continue with
// no checkpoint plays sound 71 and no click.
#include "tests/game/ui/ActionTestSupport.h"

namespace action_test {
namespace {

class HeroSwitch : public ActionRun {
 protected:
  void SetUp() override {
    ActionRun::SetUp();
    if (run == nullptr) return;
    run->SetGlobal("DIP_map_testing_enabled", true);
    run->SetGlobal("elevator_used", false);
    run->SetGlobal("g_town_window", 0);
    button = Btn(195);
  }
  // One click of the switch in the chapter, from the hero; answers the hero after it.
  double SwitchFrom(int32_t chapter, int32_t hero) {
    run->SetGlobal("DIP_current_chapter", chapter);
    run->SetGlobal("g_character_class", hero);
    Mark();
    Click(button);
    return Global("g_character_class").Real();
  }
  Value button;
};

TEST_F(HeroSwitch, TheChaptersAllowTheirHeroesInTheSwitchOrder) {
  run->SetGlobal("g_character_unlocked", Array({1, 1, 1, 0}));
  struct Case {
    int32_t chapter, from;
    double to;
  };
  for (const Case& c : {Case{4, 3, 0}, Case{4, 0, 2}, Case{4, 2, 1}, Case{4, 1, 3}, Case{3, 3, 2}, Case{3, 2, 1},
                        Case{6, 3, 0}, Case{2, 2, 1}, Case{2, 1, 2}, Case{7, 1, 0}}) {
    SetField(button, "character_xshift", 0);
    EXPECT_EQ(SwitchFrom(c.chapter, c.from), c.to) << "chapter " << c.chapter << " from " << c.from;
    EXPECT_EQ(Sounds(), (std::vector<double>{53, 19})) << c.chapter;
    EXPECT_EQ(Field(button, "character_xshift").Real(), 4);
    EXPECT_EQ(Field(button, "character_text_a").Real(), 12);
  }
  // Chapter 2 drops the first hero from a copy: the unlocks themselves stay.
  EXPECT_EQ(town_test::Numbers(Global("g_character_unlocked")), (std::vector<double>{1, 1, 1, 0}));
}

TEST_F(HeroSwitch, TheSwitchIsRefusedInTheFirstChapterAndAfterTheElevator) {
  struct Case {
    int32_t chapter;
    bool elevator;
    bool refused;
  };
  for (const Case& c : {Case{1, false, true}, Case{0, false, true}, Case{5, true, true}, Case{6, true, false}}) {
    run->SetGlobal("elevator_used", c.elevator);
    SetField(button, "character_text_a", 0);
    const double after = SwitchFrom(c.chapter, 0);
    EXPECT_EQ(Field(button, "character_text_a").Real(), 12) << "the hero's name shows either way";
    if (c.refused) {
      EXPECT_EQ(after, 0) << c.chapter;
      EXPECT_EQ(Sounds(), std::vector<double>{75}) << c.chapter << ": no click sound";
    } else {
      EXPECT_EQ(after, 2) << c.chapter;
    }
  }
}

TEST_F(HeroSwitch, WithTheShopOpenEachHeroKeepsItsOwnStock) {
  run->LogInsteadOf<"scroll_shop">();
  run->SetGlobal("g_current_shop_items", Array({Array({3, 4, 5}), -1, Array({7, 8}), -1}));
  run->SetGlobal("g_character_class", 0);
  Call("shop_fill", {});
  run->SetGlobal("g_town_window", 3);
  run->SetGlobal("g_shop_scroll", 2);
  run->SetGlobal("g_shop_scroll_mod", 1.5);
  // The first hero sold one item: its stock is kept as left.
  Call("inv_delete", {1, 0});
  const std::vector<double> left = Contents(1);
  ASSERT_EQ(left, (std::vector<double>{4, 5}));
  Mark();
  EXPECT_EQ(SwitchFrom(4, 0), 2);
  EXPECT_EQ(Contents(1), (std::vector<double>{7, 8}));
  EXPECT_EQ(Global("g_shop_scroll").Real(), 0);
  EXPECT_EQ(Global("g_shop_scroll_mod").Real(), 0);
  // The stock scrolls to its top end: a whole 64-bit ten billion.
  const game_test::LoggedCall* found = nullptr;
  for (size_t i = mark_; i < run->Calls().size(); ++i) {
    if (run->Calls()[i].name == "scroll_shop") found = &run->Calls()[i];
  }
  ASSERT_NE(found, nullptr);
  const game_test::LoggedCall& scroll = *found;
  ASSERT_EQ(scroll.args.size(), 2u);
  EXPECT_EQ(scroll.args[0].Kind(), uint32_t(KIND_INT64));
  EXPECT_EQ(scroll.args[0].Real(), 1e10);
  EXPECT_EQ(SwitchFrom(4, 2), 1);
  run->SetGlobal("g_character_class", 0);
  Call("shop_fill", {});
  EXPECT_EQ(Contents(1), left);
}

TEST_F(HeroSwitch, ContinueWithoutACheckpointOnlyPlaysTheRefusal) {
  run->SetGlobal("g_current_slot", 2);
  const Value next = Btn(196);
  const int32_t room = run->Room();
  Mark();
  Click(next);
  EXPECT_EQ(Sounds(), std::vector<double>{71});
  EXPECT_FALSE(Field(next, "sfx").Truth());
  run->Frames(1);
  EXPECT_EQ(run->Room(), room);
  EXPECT_FALSE(Global("loading_checkpoint").Truth());
}

}  // namespace
}  // namespace action_test
