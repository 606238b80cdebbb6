// Adding items: the record copied into the slot, and the rules of gems, gold, the traded and rest
// items, the torch, the armour and the smith's upgrades, as a table of cases.
#include "game/items/ItemTable.h"
#include "tests/game/items/SlotButtons.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

class InvPush : public ItemsRun {};

// The first id past the item table: an id no row has.
constexpr int32_t kNoSuchItem = kItemCount;

TEST_F(InvPush, AnAppendCopiesTheRowAndRaisesTheFillCount) {
  Push({1, 34});
  Push({1, "T212"});  // by name: item 6, a gem
  EXPECT_EQ(Size(1), 2);
  EXPECT_EQ(Slot(1, 0, kItemId).Real(), 34);
  EXPECT_STREQ(Slot(1, 0, kItemName).Text(), "T268");
  EXPECT_STREQ(Slot(1, 0, kItemDesc).Text(), "T269");
  EXPECT_EQ(Slot(1, 0, kItemFrame).Real(), 34);
  EXPECT_EQ(Slot(1, 0, kItemTag).Real(), -1);
  EXPECT_EQ(Slot(1, 0, kItemPrice).Real(), 20);
  EXPECT_EQ(Slot(1, 0, kItemType).Real(), 4);
  EXPECT_EQ(Slot(1, 0, kItemRarity).Real(), 1);
  EXPECT_EQ(Slot(1, 0, kItemWeight).Real(), 0);  // weight and quests are not copied
  EXPECT_EQ(Slot(1, 0, kItemQuestMax).Real(), 0);
  EXPECT_EQ(Slot(1, 1, kItemId).Real(), 6);
  EXPECT_EQ(Slot(1, 1, kItemTag).Real(), 1);  // a gem without a tag gets tag 1
  EXPECT_EQ(Slot(1, 1, kItemDur).Real(), 6);
  EXPECT_EQ(Slot(1, 1, kItemUses).Real(), 1);

  // Tag by name, durability given, an overwrite leaves the count.
  Push({1, 20, "T803", 9, 0});
  EXPECT_EQ(Size(1), 2);
  EXPECT_EQ(Slot(1, 0, kItemId).Real(), 20);
  EXPECT_EQ(Slot(1, 0, kItemTag).Real(), 3);
  EXPECT_EQ(Slot(1, 0, kItemDur).Real(), 9);
}

TEST_F(InvPush, GemStatsComeFromTheArgumentsOrStayAsTheSlotHeldThem) {
  Push({3, 2, -1, -1, 4, 1, 2, 3, 4});  // class 1's bag, slot 4, stats given
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(Slot(3, 4, kItemStat0 + n).Real(), n + 1);
  Push({3, 5, -1, -1, 4});  // five arguments: the slot keeps its stats
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(Slot(3, 4, kItemStat0 + n).Real(), n + 1);
  Push({3, 8, -1, -1, 4});  // the plain gem has none
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(Slot(3, 4, kItemStat0 + n).Real(), 0);
  Push({1, 5, -1, -1, 4, 1, 2, 3, 4});
  Push({1, 5, -1, -1, 4});  // into the exchange: none
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(Slot(1, 4, kItemStat0 + n).Real(), 0);
  EXPECT_EQ(Size(3), 0);
}

TEST_F(InvPush, TheGemSlotTakesTheClassWordHalfThePriceAndTheClassFrame) {
  run->SetGlobal("g_character_class", 2);
  run->SetGlobal("g_max_dur", 0);
  Push({4, 8, -1, 3, 0});  // the plain gem, named by text 216
  EXPECT_STREQ(Slot(4, 0, kItemName).Text(), "T5562");
  EXPECT_EQ(Slot(4, 0, kItemFrame).Real(), 10);
  EXPECT_EQ(Slot(4, 0, kItemDur).Real(), 3);
  EXPECT_EQ(run->Global("g_max_dur").Real(), 12);  // the table's, not the argument's
  EXPECT_FALSE(run->Global("g_total_gems_picked_up").Truth());
  EXPECT_EQ(Size(4), 0);

  g_texts[216] = "gem";
  g_texts[202] = "red gem";
  g_texts[5562] = "blade";
  game_test::CallScript(ksl_Script_build_data, {true});
  const Value button = MakeSlotButton(4, 0);
  game_test::CallBuiltin("variable_instance_set", {button, "mouseover_time", 5});
  Push({4, 1, -1, -1, 0});
  EXPECT_STREQ(Slot(4, 0, kItemName).Text(), "red blade");
  EXPECT_EQ(Slot(4, 0, kItemPrice).Real(), 20);
  EXPECT_TRUE(run->Global("g_total_gems_picked_up").Truth());
  EXPECT_EQ(ButtonVariable(button, "mouseover_time").Real(), 0);
  EXPECT_EQ(ButtonVariable(button, "ind").Real(), 1);
  EXPECT_FALSE(ButtonVariable(button, "starting").Truth());
  int32_t recomputed = 0;
  for (const auto& call : run->Calls()) recomputed += call.name == "set_char_stats";
  EXPECT_EQ(recomputed, 2);
}

TEST_F(InvPush, AnOfferedGemShowsItsStatsOnTheCurrentCharacter) {
  run->SetGlobal("g_character_class", 1);
  g_char_stat = 3;
  game_test::CallBuiltin("array_set", {items::At(run->Global("g_smith_buff"), 1), 2, 1});
  Push({1, 4, -1, -1, 0, 0, 7, 4, 2});
  const double kExpected[4] = {3, 9, 8, 5};  // min(9, 3 + buff + stat)
  for (int32_t n = 0; n < 4; ++n) {
    EXPECT_EQ(Cell("g_stat_value", n, 1).Real(), kExpected[n]) << n;
    EXPECT_EQ(Cell("g_base_value", n, 1).Real(), kExpected[n]) << n;
  }
}

TEST_F(InvPush, GoldTakesItsAmountAsPriceAndName) {
  const struct {
    const char* what;
    int32_t args;  // 2: no amount; 3: amount 10
    double difficulty, carried87, chapter, exchangeSize, drawn, bonus, amount;
  } kCases[] = {
      {"chapter 1, two items offered", 2, 1, 0, 1, 2, 2, 0, 5},
      {"the amount given, two multipliers", 3, 1, 2, 1, 0, 0, 0, 17},
      {"easy: the bonus", 3, 0, 0, 1, 0, 0, 7, 17},
      {"a crowded exchange is still worth a coin", 2, 1, 0, 1, 5, 0, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    game_test::CallScript(ksl_Script_inv_init, {0});
    run->SetGlobal("g_difficulty", c.difficulty);
    g_carried[87] = int32_t(c.carried87);
    g_chapter = int32_t(c.chapter);
    game_test::CallBuiltin("array_set", {run->Global("g_inv_size"), 1, c.exchangeSize});
    if (c.args == 2) run->Random().Irandom(c.drawn);
    if (c.difficulty == 0) run->Random().Irandom(c.bonus);
    if (c.args == 2) {
      Push({0, 73});
    } else {
      Push({0, 73, 10});
    }
    EXPECT_EQ(Slot(0, 0, kItemPrice).Real(), c.amount);
    EXPECT_STREQ(Slot(0, 0, kItemName).Text(), (std::to_string(int(c.amount)) + " T346").c_str());
  }
}

TEST_F(InvPush, TheTextVariantsOfTradedRestAndUpgradeItems) {
  g_texts[351] = "rests % turns";
  game_test::CallScript(ksl_Script_build_data, {true});
  Push({1, 75});
  EXPECT_STREQ(Slot(1, 0, kItemDesc).Text(), "rests 3 turns");

  run->SetGlobal("g_character_class", 1);
  game_test::CallBuiltin("array_set", {items::At(run->Global("g_smith_buff"), 1), 3, 2});
  Push({1, 114});  // the fourth upgrade counts as the third
  EXPECT_EQ(Slot(1, 1, kItemFrame).Real(), 96);
  EXPECT_STREQ(Slot(1, 1, kItemName).Text(), "T505");
  EXPECT_STREQ(Slot(1, 1, kItemDesc).Text(), "T514");
  EXPECT_EQ(Slot(1, 1, kItemPrice).Real(), 80);
  Push({1, 117});
  EXPECT_STREQ(Slot(1, 2, kItemName).Text(), "T430");
  EXPECT_STREQ(Slot(1, 2, kItemDesc).Text(), "T431");
  game_test::CallBuiltin("instance_destroy", {76});  // the controller that room 0 holds
  Push({1, 74});  // no controller: the record's description
  EXPECT_STREQ(Slot(1, 3, kItemDesc).Text(), "T349");
}

TEST_F(InvPush, TheTorchAndTheArmourFollowTheCurrentCharactersEquipment) {
  const struct {
    int32_t container, item, carried;
    const char* call;
    int32_t calls;
  } kCases[] = {
      {6, 95, 0, "toggle_torch", 1},  // the first torch lights
      {6, 95, 1, "toggle_torch", 0},  // one already carried
      {7, 95, 0, "toggle_torch", 0},  // another character's equipment
      {2, 95, 0, "toggle_torch", 0},
      {6, 143, 0, "toggle_armor", 1},
      {8, 143, 0, "toggle_armor", 0},
  };
  run->OverrideScript("ksl_Script_toggle_armor", RecordToggleArmor);
  run->LogInsteadOf<"toggle_torch">();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.container << " " << c.item << " " << c.carried);
    g_carried[95] = c.carried;
    const int32_t before = CallsOf(c.call, true);
    Push({c.container, c.item});
    EXPECT_EQ(CallsOf(c.call, true) - before, c.calls);
  }
}

TEST_F(InvPush, RefusesWhatHasNoSlotOrNoRow) {
  for (int32_t i = 0; i < 9; ++i) Push({6, 40});  // 3 + 6 slots
  EXPECT_EQ(Size(6), 9);
  Push({6, 40});
  EXPECT_EQ(Size(6), 9);
  EXPECT_EQ(items::At(run->Global("g_common_ring_count"), 6).Real(), 9);
  Push({1, "no such item"});
  Push({1, kNoSuchItem});
  Push({12, 3});
  EXPECT_EQ(Size(1), 0);
  int32_t refusals = 0;
  for (const std::string& line : run->DebugMessages()) refusals += line.rfind("inv_push:", 0) == 0;
  EXPECT_EQ(refusals, 4);
}

}  // namespace
}  // namespace items_test
