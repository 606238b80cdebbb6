// Taking an offered item into the bag or the equipment, placing slots, dropping, the starting
// gem and using an item from its place in the bag.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/items/ItemRulesSupport.h"

namespace items_test {
namespace {

using ksl::Value;
using namespace items;

// Fixture for inv_take and the scripts around it. SetUp starts the shared rules run, then swaps
// the two follow-up scripts for logging, so a test reads coins and trades from run->Calls() and
// not from game state. The log keeps growing through a test, so a test that repeats a step notes
// the log's size or a count first and looks only at what came after.
class TakingItems : public RulesRun {
 protected:
  void SetUp() override {
    RulesRun::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be looked for here; without a run the next lines would go through a null pointer.
    if (!run || HasFatalFailure()) return;
    run->LogInsteadOf<"update_coins">();  // the coins taken are read from the call log
    run->LogInsteadOf<"handle_map_trading">();  // the trade's follow-up is read from the call log
  }
  // Runs inv_take as the given button. The arguments are the offer slot, the commit flag and the
  // sound flag: with the commit flag left out the item is taken, with it false or undefined the
  // call only answers, and a false third argument keeps a refusal silent.
  Value Take(const Value& caller, std::initializer_list<Value> arguments) const { return As(caller, "inv_take", arguments); }
};

// Each case pushes one offer into container 1, asks twice without committing, then takes it. The
// next case needs container 1 empty again, while bag and equipment keep what they got: the bag
// grows from 1 to 4 over the cases, so the sizes are noted afresh for each one.
TEST_F(TakingItems, ADryRunAnswersAndChangesNothingThenTheTakeMovesTheItemByItsKind) {
  const struct {
    const char* what;
    int32_t item;
    int32_t container;  // where it lands; -1 for coins and keys
    // Expected from one committed take: the rise of g_key_count, then numbers of logged calls.
    // coins counts update_coins calls, not the amount.
    int32_t keys, pickUps, equipSounds, coins;
  } kCases[] = {
      {"a gem with room in the bag", 3, 2, 0, 1, 0, 0},
      {"equipment into the equipment", 54, 6, 0, 1, 1, 0},
      {"an ordinary item into the bag", 53, 2, 0, 1, 0, 0},
      {"an item usable anywhere into the bag", 9, 2, 0, 1, 0, 0},
      {"coins", 46, -1, 0, 0, 0, 1},
      {"a key", 96, -1, 1, 1, 0, 0},
  };
  FillBag({});
  const Value caller = Button(1, 0);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Push({1, c.item});
    // The price is the amount paid when coins are taken, so this 15 must come back as the first
    // argument of update_coins.
    SetSlot(1, 0, kItemPrice, 15);
    const double bag = Size(2), equipment = Size(6), keys = run->Global("g_key_count").Real();
    const size_t from = run->Calls().size();
    EXPECT_TRUE(Take(caller, {0, false}).Truth());
    EXPECT_TRUE(Take(caller, {0, Value()}).Truth());  // an undefined commit flag only asks too
    EXPECT_EQ(run->Calls().size(), from);  // no sound, no coins, no trading
    EXPECT_EQ(Size(1), 1);
    EXPECT_EQ(Size(2), bag);
    EXPECT_EQ(Size(6), equipment);
    EXPECT_EQ(run->Global("g_key_count").Real(), keys);

    EXPECT_TRUE(Take(caller, {0}).Truth());
    EXPECT_EQ(Size(1), 0);  // the offer slot is gone
    if (c.container >= 0) {
      const double before = c.container == 2 ? bag : equipment;
      EXPECT_EQ(Size(c.container), before + 1);
      // A taken item goes to the end of its container, so its index is the size from before the
      // take: the first gem meets a bag of 1 and lands in slot 1.
      EXPECT_EQ(Slot(c.container, int32_t(before), kItemId).Real(), c.item);
    }
    EXPECT_EQ(run->Global("g_key_count").Real(), keys + c.keys);
    std::vector<std::string> names;
    for (size_t k = from; k < run->Calls().size(); ++k) {
      const game_test::LoggedCall& call = run->Calls()[k];
      names.push_back(call.name);
      if (call.name == "update_coins") {
        EXPECT_EQ(call.args.at(0).Real(), 15);
        EXPECT_TRUE(call.args.at(1).Truth());
      }
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "update_coins"), c.coins);
    EXPECT_EQ(std::count(names.begin(), names.end(), "handle_map_trading"), 1);
    // The follow-up comes once and last, after any sound or coin call of the same take.
    EXPECT_EQ(names.back(), "handle_map_trading");
    int32_t pickUps = 0, equipSounds = 0;
    for (size_t k = from; k < run->Calls().size(); ++k) {
      const game_test::LoggedCall& call = run->Calls()[k];
      if (call.name != "sound_play") continue;
      // Equipment counts in both tallies, one pick-up and one equip sound for item 54, while coins
      // play neither.
      pickUps += call.args.at(0) == Value(kSoundPickUp) ? 1 : 0;
      equipSounds += call.args.at(0) == Value(kSoundEquip) ? 1 : 0;
    }
    EXPECT_EQ(pickUps, c.pickUps);
    EXPECT_EQ(equipSounds, c.equipSounds);
  }
}

// The first quest's spoils as the victory room offers them: the gold with its amount and the seal.
// The gold goes to the purse, never into a bag slot; the seal stays in the bag, not counted as a
// key, so the shop's lesson can buy it.
TEST_F(TakingItems, TheSpoilsGoldFillsThePurseAndTheSealStaysInTheBag) {
  run->SetGlobal("g_difficulty", 1);  // no easy-mode bonus on the amount
  FillBag({});
  const double bag = Size(2), keys = run->Global("g_key_count").Real();
  Push({1, 83});
  // The third value ends up in kItemTag, so the gold carries its amount of 17 in the tag. The seal
  // was pushed first and sits in slot 0, the gold in slot 1.
  Push({1, 73, 17});
  const Value caller = Button(1, 0);
  const size_t from = run->Calls().size();
  // The higher slot goes first because a taken slot is deleted and those above it move down;
  // taking slot 0 first would leave the gold at 0. The slot comes from the argument: the one
  // button, made for slot 0, takes both.
  EXPECT_TRUE(Take(caller, {1}).Truth());
  EXPECT_TRUE(Take(caller, {0}).Truth());
  EXPECT_EQ(Size(1), 0);
  double coins = 0;
  for (size_t k = from; k < run->Calls().size(); ++k) {
    if (run->Calls()[k].name == "update_coins") coins += run->Calls()[k].args.at(0).Real();
  }
  EXPECT_EQ(coins, 17) << "the gold reaches the purse";
  // Fatal, because the next line reads slot `bag`, which exists only if the bag grew by one.
  ASSERT_EQ(Size(2), bag + 1) << "only the seal takes a bag slot";
  EXPECT_EQ(Slot(2, int32_t(bag), kItemId).Real(), 83);
  EXPECT_EQ(run->Global("g_key_count").Real(), keys);
}

TEST_F(TakingItems, AGemReplacesTheStartingGemOnlyWhenTheBagIsFull) {
  // FillBag puts the starting gem in slot 0 ahead of these six, hence seven.
  FillBag({53, 53, 53, 53, 53, 53});  // 7 of 7
  // After the container come item, tag, durability, target slot and four stats. A target of -1
  // appends; a 0 there, as in later tests, overwrites the gem slot.
  Push({1, 3, 5, 4, -1, 1, 2, 3, 4});
  const Value caller = Button(1, 0);
  EXPECT_TRUE(Take(caller, {0}).Truth());
  // The count stays at 7 because the gem overwrites slot 0 and is not appended.
  EXPECT_EQ(Size(2), 7);
  EXPECT_EQ(Slot(2, 0, kItemId).Real(), 3);
  EXPECT_EQ(Slot(2, 0, kItemTag).Real(), 5);
  EXPECT_EQ(Slot(2, 0, kItemDur).Real(), 4);
  for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(Slot(2, 0, kItemStat0 + s).Real(), s + 1);
  EXPECT_EQ(Sounds(kSoundPickUp), 1);

  // A breakable gem socketed now: the next gem finds the bag full and is refused.
  Push({1, 4});
  // Slot 0 holds gem 3 by now and not the starting gem, so nothing is given up for gem 4 and the
  // offer stays where it is.
  EXPECT_FALSE(Take(caller, {0}).Truth());
  EXPECT_EQ(Size(1), 1);
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
}

TEST_F(TakingItems, GearGoesToTheBagWhenEquippedAlreadyOrTheEquipmentIsFullAndIsRefusedWhenBothAre) {
  FillBag({});
  Push({6, 54});
  // This button shows the worn 54 and has to exist before the take, since the shake is written to
  // it.
  const Value equipped = Button(6, 0);
  const Value caller = Button(1, 0, {{"mouseover_time", 6}});
  Push({1, 54});
  EXPECT_TRUE(Take(caller, {0, false}).Truth());
  EXPECT_EQ(ButtonVariable(equipped, "shake_time").Real(), 12);  // the dry run still shakes it
  EXPECT_EQ(Size(2), 1);
  EXPECT_TRUE(Take(caller, {0}).Truth());
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 54);
  EXPECT_EQ(Size(6), 1);

  // With 54 these make three, the equipment's limit, so item 60 goes to the bag although no copy
  // of it is worn.
  Push({6, 57});
  Push({6, 59});  // the equipment is full
  Push({1, 60});
  EXPECT_TRUE(Take(caller, {0}).Truth());
  EXPECT_EQ(Slot(2, 2, kItemId).Real(), 60);

  // The bag holds the starting gem, 54 and 60; four more bring it to seven.
  for (int32_t i = 0; i < 4; ++i) Push({2, 53});  // the bag is full too
  Push({1, 61});
  EXPECT_FALSE(Take(caller, {0, false}).Truth());
  EXPECT_EQ(Sounds(kSoundRefusal), 0);
  // Only the committed refusal sounds and clears the caller's mouseover_time, which was set to 6
  // at the start so that the change shows.
  EXPECT_FALSE(Take(caller, {0}).Truth());
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
  EXPECT_EQ(ButtonVariable(caller, "mouseover_time").Real(), 0);
  EXPECT_EQ(Size(1), 1);
  EXPECT_FALSE(Take(caller, {0, true, false}).Truth());
  EXPECT_EQ(Sounds(kSoundRefusal), 1);  // the sound flag off: silent

  // Coins and keys are taken however full the containers are.
  Push({1, 46});
  Push({1, 96});
  // Slot 0 still holds the refused 61, with the coins in slot 1 and the key in slot 2. Once the
  // coins are gone the key moves down to 1, so the same index takes both and leaves only 61.
  EXPECT_TRUE(Take(caller, {1}).Truth());
  EXPECT_TRUE(Take(caller, {1}).Truth());
  EXPECT_EQ(run->Global("g_key_count").Real(), 1);
  EXPECT_EQ(Size(1), 1);
}

TEST_F(TakingItems, AnEmptyOfferSlotIsRefusedRatherThanGivingItemRowZero) {
  FillBag({});
  const Value caller = Button(1, 0);
  EXPECT_FALSE(Take(caller, {0, false}).Truth());
  EXPECT_FALSE(Take(caller, {0}).Truth());
  // The one item is the starting gem from FillBag; nothing was added to it.
  EXPECT_EQ(Size(2), 1);
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
}

TEST_F(TakingItems, TheLastOfferedItemMovesTheTutorialOnAndSlotZeroOpensItsDialogue) {
  run->LogInsteadOf<"tutorial_proceed">();  // what the take asks of the lesson
  FillBag({});
  const struct {
    // Step 8 with one offer goes to 9 with one tutorial_proceed; with two it stays at 8, since an
    // offer is left. Step 9 shows that taking the last offer does not move other steps on, and
    // step 10 opens dialogue 76 from slot 0 while a second offer is still there.
    int32_t step, offered, after, proceeds, dialogs;
  } kCases[] = {
      {8, 1, 9, 1, 0}, {14, 1, 15, 1, 0}, {8, 2, 8, 0, 0}, {9, 1, 9, 1, 0}, {10, 2, 10, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.offered);
    // A two-offer case leaves an offer behind, which would change the next case's count, so the
    // containers are emptied before they are filled.
    game_test::CallScript(ksl_Script_inv_init, {1});
    for (int32_t i = 0; i < c.offered; ++i) Push({1, 53});
    game_test::CallScript(ksl_Script_inv_init, {2});
    FillBag({});
    run->SetGlobal("g_tutorial_progression", c.step);
    const int32_t proceeds = CallsNamed("tutorial_proceed"), dialogs = CallsOf("dialog_create", 76);
    EXPECT_TRUE(Take(Button(1, 0), {0}).Truth());
    // tutorial_proceed is only logged here, so the step from 8 to 9 is made by inv_take itself.
    EXPECT_EQ(run->Global("g_tutorial_progression").Real(), c.after);
    EXPECT_EQ(CallsNamed("tutorial_proceed") - proceeds, c.proceeds);
    EXPECT_EQ(CallsOf("dialog_create", 76) - dialogs, c.dialogs);
  }
}

// A fixed place for the merchant: the dice are expected around x 310, ten to the right of this
// 300, and at the y of 90 below.
RValue* MerchantX(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return Answer(result, 300); }
RValue* MerchantY(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) { return Answer(result, 90); }
// The flying dice are the effects area's; the test records where they start.
RValue* RecordDie(KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc, RValue** args) {
  // Logged under the name without the ksl_Script_ prefix, which is the name the test searches for.
  CallLog_Record("dice_vfx_spawn_from_pos", argc, args);
  return Answer(result, Value());
}

TEST_F(TakingItems, BuyingFromTheGreedMerchantInBattlePaysOutOneDiePerRarityStep) {
  run->EnterRoom(kRoomBattle);
  run->OverrideScript("ksl_Script_get_character_x", MerchantX);
  run->OverrideScript("ksl_Script_get_character_y", MerchantY);
  run->OverrideScript("ksl_Script_dice_vfx_spawn_from_pos", RecordDie);
  run->OverrideScript("ksl_Script_close_greed_menu", RecordCloseGreedMenu);
  run->SetGlobal("g_character_name", Array({0, 0}));
  game_test::CallBuiltin("array_set", {run->Global("g_character_name"), 1, "greed"});
  FillBag({});
  const struct {
    int32_t item, rarity;
    // Rarity counts from 0, so rarity r gives r + 1 dice, 26 apart and centred on 310: rarity 2
    // starts them at 284, 310 and 336.
    std::vector<double> xs;
  } kCases[] = {{11, 0, {310}}, {12, 2, {284, 310, 336}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.item);
    Push({1, c.item});
    ASSERT_EQ(Slot(1, 0, kItemRarity).Real(), c.rarity);
    for (size_t i = 0; i < c.xs.size(); ++i) {
      // The draws are queued in the order the script asks for them: 3, 85, 2, 4 for the first die
      // and 1, 90, 1 for the others, which draw no Irandom. The 4 and the 2 come back as the first
      // die's last two arguments; the other dice end in 1, 1.
      run->Random().Choose(i == 0 ? 3 : 1).Random(i == 0 ? 85 : 90);
      if (i == 0) run->Random().Irandom(2);
      run->Random().Choose(i == 0 ? 4 : 1);
    }
    const size_t from = run->Calls().size();
    EXPECT_TRUE(Take(Button(1, 0), {0}).Truth());
    // A draw left over would mean fewer dice, or fewer draws for a die, than were queued.
    EXPECT_EQ(run->Random().Pending(), 0u);
    std::vector<std::vector<double>> dice;
    std::vector<std::string> order;
    for (size_t k = from; k < run->Calls().size(); ++k) {
      const game_test::LoggedCall& call = run->Calls()[k];
      order.push_back(call.name);
      if (call.name != "dice_vfx_spawn_from_pos") continue;
      std::vector<double> args;
      for (const Value& v : call.args) args.push_back(v.Real());
      dice.push_back(args);
    }
    ASSERT_EQ(dice.size(), c.xs.size());
    for (size_t i = 0; i < dice.size(); ++i) {
      const std::vector<double> expected = {c.xs[i], 90, 1, i == 0 ? 4.0 : 1.0, i == 0 ? 2.0 : 1.0};
      EXPECT_EQ(dice[i], expected) << i;
    }
    // The search runs from the end, so it finds the last die, and one step back in a reverse
    // iterator is the next call in time. If the die were the very last call that step would leave
    // the range, which the assertion rules out first.
    const auto lastDie = std::find(order.rbegin(), order.rend(), "dice_vfx_spawn_from_pos");
    ASSERT_NE(lastDie, order.rbegin());
    EXPECT_EQ(*(lastDie - 1), "close_greed_menu");  // right after the last die
    EXPECT_EQ(run->DebugMessages().back(), "RARITY----" + std::to_string(c.rarity));
  }
}

TEST_F(TakingItems, DroppingTheGemSlotBringsTheStartingGemBackAndOtherSlotsAreDeleted) {
  FillBag({53, 9});
  // The final 0 aims at slot 0, so this gem overwrites the starting gem and the bag stays at
  // three.
  Push({2, 3, 5, 4, 0});  // a breakable gem socketed
  const Value gemSlot = Button(2, 0, {{"player", true}});
  As(gemSlot, "item_drop", {});
  EXPECT_EQ(Size(2), 3);
  EXPECT_EQ(Slot(2, 0, kItemId).Real(), kStartingGem);
  EXPECT_EQ(Slot(2, 0, kItemTag).Real(), 1);
  EXPECT_EQ(Slot(2, 0, kItemDur).Real(), 10000000000.0);
  EXPECT_EQ(CallsNamed("handle_map_trading"), 0);

  // Unlike the gem slot, slot 1 is removed, so item 9 moves down from slot 2 and the trade's
  // follow-up runs.
  As(Button(2, 1, {{"player", true}}), "item_drop", {});
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 9);
  EXPECT_EQ(CallsNamed("handle_map_trading"), 1);
}

TEST_F(TakingItems, TheStartingGemIsAppendedToAnEmptyBagOrReplacesTheGemSlotInEveryLanguage) {
  g_language = 'J';  // no item is named "gem" in this language
  // The item data is built again so that it takes up the language set above.
  game_test::CallScript(ksl_Script_build_data, {true});
  Call("inv_push_starting_weapon", {true});
  EXPECT_EQ(Size(2), 1);
  EXPECT_EQ(Slot(2, 0, kItemId).Real(), kStartingGem);
  Push({2, 53});
  // Puts another gem in slot 0, so that the second call has something to replace.
  Push({2, 2, 3, 4, 0});
  Call("inv_push_starting_weapon", {});
  EXPECT_EQ(Size(2), 2);
  EXPECT_EQ(Slot(2, 0, kItemId).Real(), kStartingGem);
  EXPECT_EQ(Slot(2, 0, kItemTag).Real(), 1);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 53);
  // A class with no bag of its own gets nothing, and nothing else changes.
  run->SetGlobal("g_character_class", 7);
  Call("inv_push_starting_weapon", {true});
  for (int32_t c = 2; c < 10; ++c) EXPECT_EQ(Size(c), c == 2 ? 2 : 0) << c;
}

TEST_F(TakingItems, InsertShowsTheNewestSlotAtTheButtonsPlaceAndMovesTheRestOn) {
  for (int32_t i = 0; i < 4; ++i) Push({1, 53});
  std::vector<Value> buttons;
  for (int32_t p = 0; p < 4; ++p) buttons.push_back(Button(1, p));
  // Button 1 takes slot 3, the newest of the four, and the buttons after it show what their left
  // neighbour had: 1, 2, 3 become 3, 1, 2.
  As(buttons[1], "inv_insert", {buttons[1]});
  std::vector<double> shown;
  for (const Value& b : buttons) shown.push_back(ButtonVariable(b, "type").Real());
  EXPECT_EQ(shown, (std::vector<double>{0, 3, 1, 2}));

  for (int32_t p = 0; p < 4; ++p) Set(buttons[size_t(p)], "type", p);
  // At the last place there is no button left to move on, and this one shows slot 3 already, so
  // the order stays.
  As(buttons[3], "inv_insert", {buttons[3]});
  shown.clear();
  for (const Value& b : buttons) shown.push_back(ButtonVariable(b, "type").Real());
  EXPECT_EQ(shown, (std::vector<double>{0, 1, 2, 3}));
}

TEST_F(TakingItems, RemoveDeletesTheFirstShownSlotHoldingTheItem) {
  FillBag({53, 9, 53});
  for (int32_t s = 3; s >= 0; --s) Button(2, s);  // made last to first, as the game's set-up makes them
  Push({6, 54});
  Button(6, 0);
  // Slots 1 and 3 both hold 53. Removing slot 1 leaves 9 and then 53, while removing slot 3 would
  // leave 53 and then 9, so the checks tell the two apart.
  EXPECT_TRUE(Call("inv_remove", {53}).Truth());
  EXPECT_EQ(Size(2), 3);
  EXPECT_EQ(Slot(2, 1, kItemId).Real(), 9);
  EXPECT_EQ(Slot(2, 2, kItemId).Real(), 53);
  EXPECT_TRUE(Call("inv_remove", {54}).Truth());  // equipment is looked for in the equipment
  EXPECT_EQ(Size(6), 0);
  EXPECT_FALSE(Call("inv_remove", {54}).Truth());
  EXPECT_FALSE(Call("inv_remove", {61}).Truth());
}

TEST_F(TakingItems, UsingFromAPositionUsesOnlyWhatTheRulesAllow) {
  // With use_item only logged, item 9 stays in the bag and the slots keep their places for the
  // later calls.
  run->LogInsteadOf<"use_item">();
  FillBag({9, 53});
  Button(2, 0, {{"player", true}});
  Button(2, 1, {{"player", true}, {"pos", 4}});
  Button(2, 2, {{"player", true}, {"pos", 5}});
  Call("inv_use_from_position", {4});
  ASSERT_EQ(CallsNamed("use_item"), 1);
  EXPECT_EQ(CallsOf("use_item", 9), 1);
  Call("inv_use_from_position", {5});  // an ordinary item: refused
  EXPECT_EQ(CallsNamed("use_item"), 1);
  EXPECT_EQ(Sounds(kSoundRefusal), 1);
  Call("inv_use_from_position", {6});  // no button there
  EXPECT_EQ(CallsNamed("use_item"), 1);
}

}  // namespace
}  // namespace items_test
