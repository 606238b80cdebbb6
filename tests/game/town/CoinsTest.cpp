// The purse: changes kept within 0 to 999, the coin counter's flash, the coin sounds, the run's
// coins gained and the full purse's achievement; payments; the prices of stock, buy-back and the
// player's own items; where the buy-back entries begin; the sold-out stamp.
#include "tests/game/town/TownTestSupport.h"

namespace town_test {
namespace {

inline int32_t g_charms = 0;  // inv_count answers for item 81
// The arguments go unread, so every inv_count query gets g_charms, whichever item or container it
// asks about.
RValue* Charms(KVObjectBase*, KVObjectBase*, RValue* result, int32_t, RValue**) {
  return ksl::Return(result, Value(g_charms));
}

constexpr int32_t kPlainObject = 14;

class Coins : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    // A fatal failure or skip inside TownRun::SetUp returns only from that function, so this has
    // to stop before run is used.
    if (!run || HasFatalFailure()) return;
    g_charms = 0;
    run->OverrideScript("ksl_Script_inv_count", Charms);
    // The achievement is logged in place of being awarded, which lets Heard list it in order among
    // the sounds.
    run->LogInsteadOf<"award_achievement">();
    control = First(kObjControl);
    ASSERT_NE(control, nullptr);
  }
  // The collected count starts at 100, not 0, so that a counted payment can be seen to lower it.
  // The flash time is cleared so that any value read later was set by the call under test.
  void Purse(double gold, double collected = 100) {
    run->SetGlobal("g_gold", gold);
    run->SetGlobal("g_gold_collected", collected);
    SetField(double(control->id), "gold_buff_time", 0);
  }
  double BuffTime() const { return run->Variable(control, "gold_buff_time").Real(); }
  std::vector<std::string> Heard() const { return Logged({"sound_play", "award_achievement"}); }
  // A trading slot of that container and index.
  Value Slot(int32_t alignment, int32_t type) {
    const Value slot = Make(kPlainObject);
    SetField(slot, "alignment", alignment);
    SetField(slot, "type", type);
    return slot;
  }

  CInstance* control = nullptr;
};

TEST_F(Coins, ThePurseStaysWithinItsLimitsAndCountsWhatWasAsked) {
  // The purse is clamped but the count is not: 997 + 5 stops at 999 while the collected coins go
  // from 100 to 105. A payment leaves the count alone unless the third argument is true, as with
  // -4, which brings it to 96. A second argument of false mutes the sound. A change of zero still
  // plays 174, and awards the achievement if the purse is already full.
  const struct {
    const char* what;
    double gold;
    std::vector<Value> args;
    double after, collected;
    std::vector<std::string> heard;
  } kCases[] = {
      {"a gain past the top", 997, {5}, 999, 105, {"sound_play(158)", "award_achievement(\"GOLD\")"}},
      {"a payment past the bottom", 3, {-10}, 0, 100, {"sound_play(174)"}},
      {"nothing", 50, {0}, 50, 100, {"sound_play(174)"}},
      {"nothing with a full purse", 999, {0}, 999, 100, {"sound_play(174)", "award_achievement(\"GOLD\")"}},
      {"silent and uncounted", 50, {20, false, false}, 70, 100, {}},
      {"a counted payment", 50, {-4, true, true}, 46, 96, {"sound_play(174)"}},
      {"a gain, silent", 50, {8, false}, 58, 108, {}},
  };
  for (const auto& c : kCases) {
    Purse(c.gold);
    Mark();
    // Each length has its own call so that the script receives exactly that many arguments;
    // leaving one out is what selects its default.
    if (c.args.size() == 1) Call("update_coins", {c.args[0]});
    if (c.args.size() == 2) Call("update_coins", {c.args[0], c.args[1]});
    if (c.args.size() == 3) Call("update_coins", {c.args[0], c.args[1], c.args[2]});
    EXPECT_EQ(Global("g_gold").Real(), c.after) << c.what;
    EXPECT_EQ(Global("g_gold_collected").Real(), c.collected) << c.what;
    EXPECT_EQ(Heard(), c.heard) << c.what;
    EXPECT_EQ(BuffTime(), 6) << c.what;
  }
}

TEST_F(Coins, APaymentNeedsThePriceInThePurseAndFlashesTheCounterEitherWay) {
  Purse(12);
  Mark();
  // The script takes the money as well as answering: with exactly 12 in the purse the price is met
  // and nothing remains.
  EXPECT_TRUE(Call("can_afford", {12}).Truth());
  EXPECT_EQ(Global("g_gold").Real(), 0);
  EXPECT_EQ(Global("g_gold_collected").Real(), 100) << "a payment is not counted";
  EXPECT_TRUE(Heard().empty());
  Purse(11);
  Mark();
  // One coin short, so nothing is taken and the refusal has its own sound and a flash time of 4,
  // where update_coins sets 6.
  EXPECT_FALSE(Call("can_afford", {12}).Truth());
  EXPECT_EQ(Global("g_gold").Real(), 11);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"sound_play(71)"}));
  EXPECT_EQ(BuffTime(), 4);
}

TEST_F(Coins, PricesOfStockBuyBackAndThePlayersOwnItems) {
  // Alignment 1 is the trader's side and 2 the player's. Half of 25 is 12.5, which becomes 13.
  // Charms lower the price of stock only, and five of them stop at that same half.
  const struct {
    const char* what;
    double window;
    int32_t alignment, type, charms;
    bool positive;
    double price;
  } kCases[] = {
      {"stock", 3, 1, 0, 0, false, 25},
      {"stock, two charms", 3, 1, 1, 2, false, 18},
      {"stock, five charms: at most half off", 3, 1, 3, 5, false, 13},
      {"buy-back, with or without charms", 3, 1, 4, 0, false, 13},
      {"buy-back, two charms", 3, 1, 5, 2, false, 13},
      {"another window's offer", 0, 1, 5, 2, false, 25},
      {"selling the player's own item", 3, 2, 0, 2, false, -13},
      {"the player's own item shown", 3, 2, 0, 0, true, 13},
  };
  // Buy-back begins at type 4 here, so type 3 is still stock. Reading one of the entries of 1
  // instead would turn the type 1 slot into a buy-back at 13, not 18.
  run->SetGlobal("g_buyback_index", Array({4, 1, 1, 1}));
  for (const auto& c : kCases) {
    run->SetGlobal("g_town_window", c.window);
    g_charms = c.charms;
    const Value slot = Slot(c.alignment, c.type);
    // The optional true asks for the amount to display; without it the player's own item comes
    // back as -13.
    const Value price = c.positive ? As(slot, "get_shop_price", {25, true}) : As(slot, "get_shop_price", {25});
    EXPECT_EQ(price.Real(), c.price) << c.what;
  }
  // A sale credits the negated price: 13 coins gained, silently.
  Purse(0, 0);
  Mark();
  g_charms = 0;
  // The price is -13, so subtracting it from 0 gives a credit of +13.
  const Value credit = Value(0) - As(Slot(2, 0), "get_shop_price", {25});
  // Only the sound is switched off; the gain is still counted, so both totals reach 13.
  Call("update_coins", {credit, false});
  EXPECT_EQ(Global("g_gold").Real(), 13);
  EXPECT_EQ(Global("g_gold_collected").Real(), 13);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(Coins, TheBuyBackIndexIsTheHerosInTownAndTheTradersOnTheMap) {
  // Four different entries show which one is read: class 2 in the town room must give 6.
  run->SetGlobal("g_buyback_index", Array({4, 5, 6, 2}));
  run->SetGlobal("g_dungeon_buyback_index", 3);
  run->SetGlobal("g_character_class", 2);
  run->EnterRoom(2);
  EXPECT_EQ(Call("get_buyback_index", {}).Real(), 6);
  run->EnterRoom(3);
  // On the map one shared index serves all four classes, so changing the class must not change the
  // answer.
  for (int32_t hero = 0; hero < 4; ++hero) {
    run->SetGlobal("g_character_class", hero);
    EXPECT_EQ(Call("get_buyback_index", {}).Real(), 3);
  }
}

TEST_F(Coins, TheSoldOutStampLandsBesideTheSlotAndRestartsTheTownsAnimation) {
  run->LogInsteadOf<"vfx_create">();
  const Value town = MakeTown();
  // Any value other than 0 would do; it makes the restart visible.
  SetField(town, "sold_out_anim", 40);
  const Value slot = Make(kPlainObject, 140, 90);
  Mark();
  As(slot, "sold_out");
  // The stamp is placed 18 to the right of the slot and 2 below it: 140 + 18 = 158 and 90 + 2 =
  // 92.
  EXPECT_EQ(Logged({"vfx_create"}), (std::vector<std::string>{"vfx_create(158,92,323,3)"}));
  EXPECT_EQ(Field(town, "sold_out_anim").Real(), 0);
}

}  // namespace
}  // namespace town_test
