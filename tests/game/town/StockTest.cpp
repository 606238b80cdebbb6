// The buildings' values by level, the shop's stock rolled per hero (distinct, of the shop's
// selection, at the shop level's rarities), the stock shown in the trade container, the smith's
// offer, the bank's save record and the geologist's trade.
#include <algorithm>
#include <set>

#include "tests/game/town/TownTestSupport.h"

namespace town_test {
namespace {

// Runs the town's scripts inside a started game and reads the results back from globals, trade
// container 1, buffers and the call log. A building's level is a plain number in g_building_level;
// apply_town_upgrades turns it into the value the town uses, so tests that need that value write
// the level first and call the script second. Rolls take their numbers from the run's random
// source, which a test either seeds or loads with queued draws. Neighbouring scripts are replaced
// by log entries where a test needs to know that they were asked for, not what they do.
constexpr int32_t kTrade = 1;

class Stock : public TownRun {
 protected:
  void SetUp() override {
    TownRun::SetUp();
    // A skip or fatal failure in the base set-up returns from that function alone, so this one has
    // to stop by itself before it uses run.
    if (!run || HasFatalFailure()) return;
    run->SetGlobal("in_town", true);
    // Step 100 is past the early steps at which the first hero gets a fixed list, so shop_init
    // rolls for all four heroes unless a test lowers it.
    run->SetGlobal("g_quest_progression", 100);
    run->SetGlobal("g_current_quest", 2);
    run->LogInsteadOf<"scroll_shop">();
  }
  void Level(int32_t building, double level) {
    // array_set writes into the array the global refers to, so nothing is stored back. The values
    // derived from the level stay as they were until apply_town_upgrades runs.
    Value levels = Global("g_building_level");
    game_test::CallBuiltin("array_set", {levels, building, level});
  }
  std::vector<double> ShopList(int32_t hero) const { return Numbers(At(Global("g_current_shop_items"), hero)); }
};

TEST_F(Stock, ANewGameStartsEveryBuildingAtItsFirstLevelsValue) {
  run->LogInsteadOf<"return_to_town">();
  Call("game_start", {true});
  for (int32_t b = 0; b < 5; ++b) EXPECT_EQ(At(Global("g_building_level"), b).Real(), 1) << b;
  EXPECT_EQ(Global("g_shop_size").Real(), 4);
  EXPECT_EQ(Global("g_smith_buff_limit").Real(), 1);
  EXPECT_EQ(Global("g_rest_value").Real(), 3);
  EXPECT_EQ(Global("g_bank_cells").Real(), 3);
  EXPECT_EQ(Global("g_lumeth_orb_price").Real(), 70);
  EXPECT_FALSE(Call("town_was_upgraded", {}).Truth());
}

TEST_F(Stock, EachLevelSetsItsBuildingsValue) {
  const struct {
    int32_t building;
    const char* value;
    // Indexed by level - 1: building 2 at level 2 reads atLevel[1], a price of 60. The orb price
    // is the one value that falls as its building rises.
    double atLevel[3];
  } kCases[] = {{0, "g_rest_value", {3, 5, 7}},
                {1, "g_bank_cells", {3, 5, 7}},
                {2, "g_lumeth_orb_price", {70, 60, 50}},
                {3, "g_shop_size", {4, 5, 6}},
                {4, "g_smith_buff_limit", {1, 2, 3}}};
  for (const auto& c : kCases) {
    for (int32_t level = 1; level <= 3; ++level) {
      Level(c.building, level);
      Call("apply_town_upgrades", {c.building});
      EXPECT_EQ(Global(c.value).Real(), c.atLevel[level - 1]) << c.value << " " << level;
    }
    // The building has been left at level 3 while the other four stand at 1, so a true answer
    // comes from this building alone.
    EXPECT_TRUE(Call("town_was_upgraded", {}).Truth()) << c.building;
    // Going back to level 1 keeps the next case independent, and shows that the upgraded state
    // follows the present levels instead of staying set.
    Level(c.building, 1);
    Call("apply_town_upgrades", {c.building});
    EXPECT_FALSE(Call("town_was_upgraded", {}).Truth()) << c.building;
  }
  // An unknown building changes nothing.
  Mark();
  Call("apply_town_upgrades", {7, true});
  EXPECT_EQ(Global("g_shop_size").Real(), 4);
  EXPECT_TRUE(Logged({"scroll_shop", "read_items_data"}).empty());
}

TEST_F(Stock, RaisingTheShopToLevelThreeReRollsEveryHerosStockAtSix) {
  // With hero 1 current, a container filled from the first hero's list would fail the comparison
  // below.
  run->SetGlobal("g_character_class", 1);
  Level(3, 3);
  Mark();
  Call("apply_town_upgrades", {3, true});
  EXPECT_EQ(Global("g_shop_size").Real(), 6);
  for (int32_t hero = 0; hero < 4; ++hero) {
    EXPECT_EQ(ShopList(hero).size(), 6u) << hero;
    // Six items fill rows 0 to 5, so the buy-back rows begin at index 6.
    EXPECT_EQ(At(Global("g_buyback_index"), hero).Real(), 6) << hero;
  }
  EXPECT_EQ(Contents(kTrade), ShopList(1)) << "the open list is the current hero's";
  EXPECT_EQ(Logged({"scroll_shop"}), (std::vector<std::string>{"scroll_shop()"}));
}

TEST_F(Stock, EarlyInTheFirstChapterTheFirstHeroSellsAFixedList) {
  for (double level : {1.0, 3.0}) {
    Level(3, level);
    Call("apply_town_upgrades", {3});
    run->SetGlobal("g_quest_progression", 6);
    Call("shop_init", {});
    EXPECT_EQ(ShopList(0), (std::vector<double>{10, 70, 20, 52})) << level;
    // The other heroes' lists follow the shop's size: 3 + 1 = 4 items at level 1 and 3 + 3 = 6 at
    // level 3, while the fixed list keeps its four entries at both levels.
    EXPECT_EQ(ShopList(1).size(), size_t(3 + level));
    EXPECT_EQ(At(Global("g_buyback_index"), 0).Real(), 3 + level);
  }
  // Step 7 is the first at which hero 0's list is rolled. The shop is still at level 3 from the
  // loop, hence six items.
  run->SetGlobal("g_quest_progression", 7);
  run->Seed(5);
  Call("shop_init", {});
  EXPECT_EQ(ShopList(0).size(), 6u);
  EXPECT_NE(ShopList(0), (std::vector<double>{10, 70, 20, 52, 0, 0}));
}

TEST_F(Stock, ARolledStockIsDistinctAndNeverHoldsWhatTheShopMayNotSell) {
  Level(3, 3);
  Call("apply_town_upgrades", {3});
  std::set<double> seen;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    run->Seed(seed);
    const std::vector<double> stock = Numbers(Call("roll_shop_items", {}));
    ASSERT_EQ(stock.size(), 6u) << seed;
    // A set drops repeats, so it keeps the size of six only if the items are all different.
    EXPECT_EQ(std::set<double>(stock.begin(), stock.end()).size(), 6u) << seed;
    for (double item : stock) {
      EXPECT_TRUE(item != 72 && item != 83 && item != 94 && item != 96) << item;
      seen.insert(item);
    }
  }
  // If the twelve seeds gave one and the same stock, the union would hold exactly six items; a
  // seventh proves that at least two rolls differ.
  EXPECT_GT(seen.size(), 6u) << "the draws vary with the seed";
}

TEST_F(Stock, TheShopLevelWeighsTheRarities) {
  const struct {
    double level;
    // The draws sit on both sides of each limit. At level 2, 29 still gives rarity 0 and 30 gives
    // 1, then 79 gives 1 and 80 gives 2, which splits a hundred draws into 30, 50 and 20.
    std::vector<std::pair<double, double>> drawAndRarity;
  } kCases[] = {
      {1, {{0, 0}, {49, 0}, {50, 1}, {99, 1}}},
      {2, {{0, 0}, {29, 0}, {30, 1}, {79, 1}, {80, 2}, {99, 2}}},
      {3, {{9, 0}, {10, 1}, {59, 1}, {60, 2}, {89, 2}, {90, 3}, {99, 3}}},
  };
  for (const auto& c : kCases) {
    Level(3, c.level);
    for (const auto& [draw, rarity] : c.drawAndRarity) {
      // Queues the number that the script's next random draw will return.
      run->Random().Irandom(draw);
      EXPECT_EQ(Call("get_shop_rarity", {}).Real(), rarity) << c.level << " " << draw;
    }
  }
  Level(3, 4);
  // Level 4 has no rarity table, and the script answers undefined instead of falling back to level
  // 3's.
  EXPECT_TRUE(Call("get_shop_rarity", {}).IsUndefined());
}

TEST_F(Stock, ARollRedrawsTheRarityWithEveryAttemptThatMeetsADuplicate) {
  // Items by rarity, as the shop's selection draws them: each attempt asks for a rarity first.
  std::vector<Value> asked;
  run->OverrideScript("ksl_Script_generate_item_drop", [](KVObjectBase*, KVObjectBase*, RValue* result, int32_t argc,
                                                          RValue** args) {
    CallLog_Record("generate_item_drop", argc, args);
    // The counter is static because the lambda captures nothing, so it keeps its place in the
    // sequence from one call to the next.
    static int32_t n = 0;
    const int32_t next[] = {5, 5, 5, 6, 7, 7, 8};  // two duplicates on the way
    return ksl::Return(result, Value(next[n++ % 7]));
  });
  // One draw per attempt. At shop level 1 a draw below 50 means rarity 0, so these become 0, 1, 1,
  // 0, 0, 1, 1, the second arguments in the expected log.
  for (double draw : {0.0, 60.0, 99.0, 10.0, 0.0, 95.0, 50.0}) run->Random().Irandom(draw);
  Mark();
  // The attempts return 5, 5, 5, 6, 7, 7, 8. The second and third 5 and the second 7 are refused,
  // so seven attempts fill four places.
  EXPECT_EQ(Numbers(Call("roll_shop_items", {})), (std::vector<double>{5, 6, 7, 8}));
  // Nothing left in the queue means that each of the seven attempts took a fresh draw, the refused
  // ones included.
  EXPECT_EQ(run->Random().Pending(), 0u);
  EXPECT_EQ(Logged({"generate_item_drop"}),
            (std::vector<std::string>{"generate_item_drop(-2,0)", "generate_item_drop(-2,1)", "generate_item_drop(-2,1)",
                                      "generate_item_drop(-2,0)", "generate_item_drop(-2,0)", "generate_item_drop(-2,1)",
                                      "generate_item_drop(-2,1)"}));
}

TEST_F(Stock, AnItemTableWithTooFewShopItemsGivesAShorterStockAndSaysSo) {
  // Only three of the items the first shop level may sell keep a drop weight: a shop of four
  // cannot fill.
  const Value data = Global("g_data");
  std::vector<double> kept;
  for (int32_t row = 0; row < Length(data); ++row) {
    const Value record = At(data, row);
    // Entry 9 is the drop weight cleared below, so a shorter record has nothing to clear.
    if (Length(record) < 10) continue;
    // Rarities 0 and 1 are the two a level 1 shop can roll, so an item that passes under either
    // could reach the stock.
    const bool sold = Call("item_can_be_dropped", {row, -2, 0, 2}).Truth() ||
                      Call("item_can_be_dropped", {row, -2, 1, 2}).Truth();
    if (sold && kept.size() < 3) {
      // Rows are visited in rising order, which leaves kept sorted and ready to compare with the
      // sorted stock.
      kept.push_back(row);
    } else {
      game_test::CallBuiltin("array_set", {record, 9, 0});
    }
  }
  ASSERT_EQ(kept.size(), 3u);
  Mark();
  run->SetGlobal("g_character_class", 2);
  Call("shop_init", {});
  for (int32_t hero = 0; hero < 4; ++hero) {
    // The order of a rolled stock depends on the draws, so a sorted copy is compared.
    std::vector<double> stock = ShopList(hero);
    std::sort(stock.begin(), stock.end());
    EXPECT_EQ(stock, kept) << hero;
    EXPECT_EQ(At(Global("g_buyback_index"), hero).Real(), 3) << "buy-back begins after the stock";
  }
  int32_t lines = 0;
  for (const std::string& line : run->DebugMessages()) {
    if (line.find("roll_shop_items") == std::string::npos) continue;
    ++lines;
    EXPECT_NE(line.find("the town shop"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 4) << "one line per hero's list";
  const std::string all = run->ConsoleText();
  EXPECT_NE(all.find("for hero 3"), std::string::npos);
}

TEST_F(Stock, TheShopWindowShowsTheCurrentHerosListOrTheTradersOnTheMap) {
  // The entries cover a list, a longer list, -1 for a hero without one, and an empty list.
  run->SetGlobal("g_current_shop_items", Array({Array({10, 20}), Array({30, 31, 32}), -1, Array({})}));
  // Hero 1's three items come before hero 0's two, so an item left behind by the earlier fill
  // would show up.
  for (int32_t hero : {1, 0, 2}) {
    run->SetGlobal("g_character_class", hero);
    Call("shop_fill", {});
    const std::vector<std::vector<double>> kShown = {{10, 20}, {30, 31, 32}, {}};
    EXPECT_EQ(Contents(kTrade), kShown[size_t(hero)]) << hero;
  }
  // A packed saved item is handed to the saves' reader as it stands.
  run->SetGlobal("g_current_shop_items", Array({Array({10, 123456}), -1, -1, -1}));
  run->SetGlobal("g_character_class", 0);
  run->LogInsteadOf<"read_items_data">();
  Mark();
  Call("shop_fill", {});
  EXPECT_EQ(Logged({"read_items_data"}),
            (std::vector<std::string>{"read_items_data(1,10)", "read_items_data(1,123456)"}));
  // On the map with no trader at the hero's position the container stays empty.
  run->EnterRoom(3);
  Call("shop_fill", {});
  EXPECT_TRUE(Contents(kTrade).empty());
}

TEST_F(Stock, ATradersShopOnTheMapRollsOnlyTheCurrentHerosList) {
  run->SetGlobal("in_town", false);
  const Value trader = Make(14);
  SetField(trader, "shop_items", Array({-1, -1, -1, -1}));
  run->SetGlobal("g_character_class", 2);
  // Run with the trader as self, shop_init keeps its results in the trader's own fields: a list
  // per hero, but a single buy-back index.
  As(trader, "shop_init");
  const Value lists = Field(trader, "shop_items");
  EXPECT_EQ(Length(At(lists, 2)), 4);
  EXPECT_EQ(At(lists, 0).Real(), -1);
  EXPECT_EQ(Field(trader, "shop_buyback_index").Real(), 4);
}

TEST_F(Stock, TheSmithOffersThreeBuffsUnlessTheHerosFlagIsSet) {
  run->SetGlobal("g_smith_buff_purchased", Array({false, true, false, false}));
  Call("blacksmith_init", {});
  EXPECT_EQ(Contents(kTrade), (std::vector<double>{111, 112, 114}));
  run->SetGlobal("g_character_class", 1);
  Call("blacksmith_init", {});
  // The empty container also shows that the three buffs offered to the first hero were cleared.
  EXPECT_TRUE(Contents(kTrade).empty());
  // Bought buffs are counted over the four kinds.
  run->SetGlobal("g_smith_buff", Array({Array({1, 0, 1, 0}), Array({0, 0, 0, 3}), Array({0, 0, 0, 0}), Array({0, 0, 0, 0})}));
  run->SetGlobal("g_character_class", 0);
  EXPECT_EQ(Call("get_smith_buffs_purchased", {}).Real(), 2);
  run->SetGlobal("g_character_class", 1);
  // The counts are summed: hero 1 has one kind bought three times, which makes 3, not 1.
  EXPECT_EQ(Call("get_smith_buffs_purchased", {}).Real(), 3);
}

TEST_F(Stock, TheRestBuildingsRefreshOffersItsTwoItems) {
  Level(0, 2);
  Call("apply_town_upgrades", {0, true});
  EXPECT_EQ(Global("g_rest_value").Real(), 5);
  EXPECT_EQ(Contents(kTrade), (std::vector<double>{75, 79}));
}

TEST_F(Stock, TheBanksRecordIsACountAndEachEntryAsText) {
  const struct {
    Value bank;
    // The first byte is the count, then each number follows as text closed by a zero byte. 72 and
    // 5 take six bytes in all, a fraction is written with two decimals, and a bank of -1 gives the
    // same single zero as an empty one.
    std::vector<uint8_t> bytes;
  } kCases[] = {
      {-1, {0}},
      {Array({72, 5}), {2, '7', '2', 0, '5', 0}},
      {Array({}), {0}},
      {Array({2.5}), {1, '2', '.', '5', '0', 0}},
  };
  for (const auto& c : kCases) {
    run->SetGlobal("current_bank_items", c.bank);
    // A growing buffer with an alignment of 1, so no padding bytes come between the entries.
    const Value buffer = game_test::CallBuiltin("buffer_create", {16, 1, 1});
    Call("write_bank_items", {buffer});
    const int32_t written = game_test::CallBuiltin("buffer_tell", {buffer}).Int();
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < written; ++i) bytes.push_back(uint8_t(game_test::CallBuiltin("buffer_peek", {buffer, i, 1}).Int()));
    EXPECT_EQ(bytes, c.bytes);
    // Buffers are not garbage collected, so each case frees its own.
    game_test::CallBuiltin("buffer_delete", {buffer});
  }
}

TEST_F(Stock, TheGeologistsTradeOpensWithItsOneOffer) {
  run->LogInsteadOf<"gtxt">();
  run->LogInsteadOf<"show_tooltip">();
  run->LogInsteadOf<"toggle_bottom_bar">();
  // The script is a toggle, so the trade has to be closed for this call to open it.
  run->SetGlobal("g_map_trading", false);
  Mark();
  Call("toggle_geologist", {});
  // The tooltip's first argument is undefined because gtxt is replaced by a log entry and returns
  // no text.
  EXPECT_EQ(Logged({"gtxt", "show_tooltip", "toggle_bottom_bar"}),
            (std::vector<std::string>{"gtxt(934)", "show_tooltip(undefined,false,150,10,0,24,6)",
                                      "toggle_bottom_bar(true)"}));
  EXPECT_EQ(Contents(kTrade), (std::vector<double>{74}));
  EXPECT_TRUE(Global("g_map_trading").Truth());
}

}  // namespace
}  // namespace town_test
