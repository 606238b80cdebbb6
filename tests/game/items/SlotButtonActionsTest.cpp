// The slot buttons' clicks: buying, selling and their prices, equipping, unequipping and
// socketing, discarding, stashing, the services of the town's windows, taking spoils, and the
// right button's menus. Every refusal is sound 71 and changes nothing.
#include "tests/game/items/SlotButtonSupport.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

constexpr int32_t kUsable = 9;      // an item usable anywhere (kind 7)
constexpr int32_t kArmour = 54;     // equipment (kind 11)
constexpr int32_t kGem = 2;         // a breakable gem (kind 1)
constexpr int32_t kDiscountCharm = 81;

class SlotButtonClicks : public SlotButtonRun {
 protected:
  void OpenLeftMenu(const Value& b) { Set(b, "pc_item_LMB_menu", true); }
  void Shop() {
    run->EnterRoom(2);
    run->SetGlobal("g_town_window", 3);
  }
};

TEST_F(SlotButtonClicks, BuyingTakesThePriceAndTheOfferAndKeepsTheBuyBackOffersInPlace) {
  Shop();
  FillBag({});
  Offer(kUsable, 7);
  Offer(kUsable, 30);  // a buy-back offer: the regular stock is slot 0
  run->SetGlobal("g_buyback_index", Array({1, 0, 0, 0}));
  run->SetGlobal("g_gold", 10);
  Click(SetButton(1, 0));
  EXPECT_EQ(run->Global("g_gold").Real(), 3);
  EXPECT_EQ(Size(1), 1);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), kUsable);
  EXPECT_EQ(GlobalAt("g_buyback_index", 0), 0) << "the buy-back offers start one slot earlier";
  EXPECT_FALSE(Get(SetButton(1, 0), "can_click").Truth()) << "the list takes no click until the next step";
  EXPECT_EQ(CallsNamed("shop_update"), 1);

  // Too little gold: refused, nothing moves. A click while the list is settling does nothing.
  Click(SetButton(1, 0));
  EXPECT_EQ(Size(1), 1);
  Set(SetButton(1, 0), "can_click", true);
  const int32_t refusals = Sounds(kSoundRefusal);
  Click(SetButton(1, 0));
  EXPECT_EQ(Size(1), 1);
  EXPECT_EQ(run->Global("g_gold").Real(), 3);
  EXPECT_GT(Sounds(kSoundRefusal), refusals);
}

TEST_F(SlotButtonClicks, GlovesTakeARegularOfferWithoutPaying) {
  Shop();
  FillBag({});
  Offer(kUsable, 7);
  run->SetGlobal("g_buyback_index", Array({1, 0, 0, 0}));
  run->SetGlobal("g_gold", 2);
  const Value b = SetButton(1, 0);
  Set(b, "gloves", true);
  Click(b);
  EXPECT_EQ(Size(1), 0);
  EXPECT_EQ(run->Global("g_gold").Real(), 2);
  EXPECT_EQ(CallsNamed("sold_out"), 1) << "the last offer went";
}

TEST_F(SlotButtonClicks, PricesOfStockBuyBackAndSale) {
  Shop();
  FillBag({kUsable});
  SetSlot(2, 1, kItemPrice, 7);
  Offer(kUsable, 7);
  Offer(kUsable, 7);
  run->SetGlobal("g_buyback_index", Array({1, 0, 0, 0}));
  const auto price = [&](const Value& b) { return As(b, "get_shop_price", {7}).Real(); };
  EXPECT_EQ(price(SetButton(1, 0)), 7);
  EXPECT_EQ(price(SetButton(1, 1)), 4) << "a buy-back offer costs what it brought";
  EXPECT_EQ(price(SetButton(2, 1)), -4) << "a sale";
  Push({2, kDiscountCharm});
  EXPECT_EQ(price(SetButton(1, 0)), 6) << "ceil(7 x 0.85)";
  EXPECT_EQ(price(SetButton(1, 1)), 4) << "never a discount on buy-back";
  for (int32_t i = 0; i < 4; ++i) Push({2, kDiscountCharm});
  EXPECT_EQ(price(SetButton(1, 0)), 4) << "at most half off";

  // Selling the item of base price 7 brings 4 and makes it the last buy-back offer.
  run->SetGlobal("g_gold", 0);
  const Value own = SetButton(2, 1);
  OpenLeftMenu(own);
  Click(own);
  EXPECT_EQ(run->Global("g_gold").Real(), 4);
  EXPECT_EQ(Size(1), 3);
  EXPECT_EQ(Slot(1, 2, kItemId).Real(), kUsable);
  EXPECT_NE(Slot(2, 1, kItemId).Real(), kUsable);
  EXPECT_EQ(Sounds(56), 1);
  EXPECT_FALSE(Get(own, "pc_item_LMB_menu").Truth());
}

TEST_F(SlotButtonClicks, ASaleIsRefusedWhenTheShopsListIsFull) {
  Shop();
  FillBag({kUsable});
  run->SetGlobal("g_inv_max_size", Array({30, 2, 7, 7, 7, 7, 3, 3, 3, 3}));
  Offer(kUsable, 7);
  Offer(kUsable, 7);
  run->SetGlobal("g_gold", 0);
  const Value own = SetButton(2, 1);
  OpenLeftMenu(own);
  Click(own);
  EXPECT_EQ(Size(1), 2);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), kUsable) << "the item stays in the bag";
  EXPECT_EQ(run->Global("g_gold").Real(), 0);
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
}

TEST_F(SlotButtonClicks, EquipUnequipAndSocket) {
  FillBag({kArmour, kGem});
  SetSlot(2, 2, kItemTag, 3);
  SetSlot(2, 2, kItemDur, 2);
  // Equip: the armour moves from the bag into the equipment.
  Click(SetButton(2, 1));
  ASSERT_TRUE(Get(SetButton(2, 1), "pc_item_LMB_menu").Truth()) << "the first click opens the menu";
  EXPECT_EQ(Sounds(72), 1);
  Click(SetButton(2, 1));
  EXPECT_EQ(Size(6), 1);
  EXPECT_EQ(Slot(6, 0, kItemId).Real(), kArmour);
  EXPECT_EQ(Sounds(kSoundEquip), 1);
  EXPECT_EQ(Sounds(73), 1);
  // Socket: the gem (now at bag slot 1) goes into the gem slot with its tag and durability.
  const Value gem = SetButton(2, 1);
  ASSERT_EQ(Slot(2, 1, kItemId).Real(), kGem);
  OpenLeftMenu(gem);
  Click(gem);
  EXPECT_EQ(Slot(2, 0, kItemId).Real(), kGem);
  EXPECT_EQ(Slot(2, 0, kItemTag).Real(), 3);
  EXPECT_EQ(Slot(2, 0, kItemDur).Real(), 2);
  // Unequip: back into the bag.
  const Value worn = SetButton(6, 0);
  OpenLeftMenu(worn);
  Click(worn);
  EXPECT_EQ(Size(6), 0);
  EXPECT_EQ(Slot(2, Size(2) - 1, kItemId).Real(), kArmour);
}

TEST_F(SlotButtonClicks, AnItemAlreadyWornIsNotEquippedTwice) {
  FillBag({kArmour});
  Push({6, kArmour});
  const Value b = SetButton(2, 1);
  OpenLeftMenu(b);
  Click(b);
  EXPECT_EQ(Size(6), 1);
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
  EXPECT_TRUE(Get(b, "pc_item_LMB_menu").Truth()) << "the menu stays open for another pick";
  EXPECT_GE(Get(SetButton(6, 0), "shake_time").Real(), 0) << "the worn copy shakes";
}

TEST_F(SlotButtonClicks, DiscardAndStash) {
  FillBag({kUsable, kUsable});
  const Value b = SetButton(2, 2);
  RightClick(b);
  ASSERT_TRUE(Get(b, "pc_item_RMB_menu").Truth());
  Click(b);
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Sounds(52), 1);
  EXPECT_FALSE(Get(b, "pc_item_RMB_menu").Truth());

  // In the bank a click stashes the item into the offer container.
  run->EnterRoom(2);
  run->SetGlobal("g_town_window", 1);
  Click(SetButton(2, 1));
  EXPECT_EQ(Size(2), 1);
  EXPECT_EQ(Size(1), 1);
  EXPECT_EQ(Slot(1, 0, kItemId).Real(), kUsable);
  // ... and a click on a cell takes it back.
  Click(SetButton(1, 0));
  EXPECT_EQ(Size(1), 0);
  EXPECT_EQ(Size(2), 2);
}

TEST_F(SlotButtonClicks, TheRightButtonOpensTheSellOrDiscardMenuAndClosesWhicheverIsOpen) {
  FillBag({kUsable});
  const Value b = SetButton(2, 1);
  // During the first quests nothing can be thrown away.
  run->SetGlobal("g_quest_progression", 3);
  RightClick(b);
  EXPECT_FALSE(Get(b, "pc_item_RMB_menu").Truth());
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
  run->SetGlobal("g_quest_progression", 100);
  RightClick(b);
  EXPECT_TRUE(Get(b, "pc_item_RMB_menu").Truth());
  EXPECT_EQ(Sounds(72), 1) << "the menu sound, at the end";
  RightClick(b);
  EXPECT_FALSE(Get(b, "pc_item_RMB_menu").Truth());
  EXPECT_EQ(Get(b, "gp_text_y_lerp").Real(), -16);
  EXPECT_EQ(Sounds(kSoundRefusal), 2);
  // In the shop the right button opens the sell menu, sounding twice.
  Shop();
  RightClick(b);
  EXPECT_TRUE(Get(b, "pc_item_LMB_menu").Truth());
  EXPECT_EQ(Sounds(72), 3);
}

TEST_F(SlotButtonClicks, TheHealersServiceChargesTheClickedOffersPrice) {
  run->LogInsteadOf<"use_item">();
  run->EnterRoom(2);
  run->SetGlobal("g_town_window", 5);
  run->SetGlobal("g_wounds", Array({1, 0}));
  Offer(kUsable, 3);
  Offer(kUsable, 9);
  run->SetGlobal("g_gold", 20);
  Click(SetButton(1, 1));
  EXPECT_EQ(run->Global("g_gold").Real(), 11);
  EXPECT_EQ(CallsNamed("use_item"), 1);
  // Without wounds there is nothing to heal.
  run->SetGlobal("g_wounds", Array({0, 0}));
  Click(SetButton(1, 0));
  EXPECT_EQ(run->Global("g_gold").Real(), 11);
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
}

TEST_F(SlotButtonClicks, OneOfAPickOneOfferClearsTheOthers) {
  run->EnterRoom(5);
  FillBag({});
  Offer(kUsable, 3);
  Offer(kUsable, 9);
  run->SetGlobal("choice", true);
  Click(SetButton(1, 1));
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Size(1), 0);
}

}  // namespace
}  // namespace items_test

void ksl_Object_obj_inv_btn_Other_14(KVObjectBase* self, KVObjectBase* other);
void ksl_Object_obj_inv_btn_Other_15(KVObjectBase* self, KVObjectBase* other);

namespace items_test {
namespace {

TEST_F(SlotButtonClicks, LeavingTheButtonClosesItsMenusAndTheSmithsListLaysItselfOut) {
  run->EnterRoom(2);
  run->SetGlobal("g_town_window", 4);
  Offer(kUsable, 3);
  const Value b = SetButton(1, 0);
  Set(b, "pc_item_LMB_menu", true);
  CInstance* control = run->Instances(76).front();
  game_test::CallBuiltin("variable_instance_set", {control->id, "pc_item_menu", true});
  ksl_Object_obj_inv_btn_Other_14(Instance(b), Instance(b));
  EXPECT_FALSE(Get(b, "pc_item_LMB_menu").Truth());
  EXPECT_FALSE(run->Variable(control, "pc_item_menu").Truth());
  EXPECT_EQ(run->Variable(control, "gp_current_btn").Real(), -1);
  const game_test::LoggedCall* laid = FirstCall("scroll_shop");
  ASSERT_NE(laid, nullptr);
  EXPECT_TRUE(laid->args.empty()) << "the whole list, without a slot";
}

TEST_F(SlotButtonClicks, TheWeaponPreviewLaysOutTheDiceRowAndClearsTheEnemysDice) {
  const Value enemyDie = MakeInstance(81);
  Set(enemyDie, "alignment", 1);
  const Value ownDie = MakeInstance(81);
  Set(ownDie, "alignment", 0);
  const Value b = SetButton(2, 0);
  run->OverrideScript("ksl_Script_clear_board", RecordClearBoard);  // the board's own tests clear it
  ksl_Object_obj_inv_btn_Other_15(Instance(b), Instance(b));
  EXPECT_EQ(run->Global("g_die_row_xstart").Real(), 28);
  EXPECT_EQ(run->Global("g_die_row_ystart").Real(), 100);
  EXPECT_EQ(run->Global("g_die_row_xstep").Real(), 61);
  EXPECT_EQ(run->Global("weapon_hover").Real(), b.Real());
  EXPECT_EQ(CallsNamed("clear_board"), 1);
  EXPECT_FALSE(game_test::CallBuiltin("instance_exists", {enemyDie}).Truth());
  EXPECT_TRUE(game_test::CallBuiltin("instance_exists", {ownDie}).Truth());
}

}  // namespace
}  // namespace items_test
