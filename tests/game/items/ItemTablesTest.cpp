// The item and tag tables and their name maps after the build, and the rebuild of a change of
// language, which rereads the texts and keeps every number.
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/items/ItemTable.h"
#include "tests/game/items/ItemsTestSupport.h"
#include "tests/support/TestPaths.h"

namespace items_test {
namespace {

// Checks the item and tag tables that the fixture's set-up has already built, reading cells of the
// global arrays and looking names up in the two name maps. Texts without an entry of their own
// read as the language letter and the text number, so T210 is text 210 in the starting language
// and B210 the same text after the switch; that makes each expected name computable from its row.
// One test runs the build again and compares it with a snapshot of the first. The last two hold
// the item sprites and their data file against the same rows.
class ItemTables : public ItemsRun {};

constexpr int32_t kRows = items::kItemCount;

TEST_F(ItemTables, EveryRowHasItsFrameItsTextsAndZeroIdAndTag) {
  EXPECT_EQ(run->Global("g_items_count").Real(), kRows);
  EXPECT_EQ(run->Global("g_items_img_count").Real(), kRows);
  EXPECT_EQ(game_test::CallBuiltin("array_height_2d", {run->Global("g_data")}).Real(), kRows);
  for (int32_t id = 0; id < kRows; ++id) {
    // The frame equals the row number, while the id and tag cells stay 0 in the table. Names and
    // descriptions take alternate text numbers: row 5 reads texts 210 and 211.
    EXPECT_EQ(Cell("g_data", id, items::kItemFrame).Real(), id) << id;
    EXPECT_EQ(Cell("g_data", id, items::kItemId).Real(), 0) << id;
    EXPECT_EQ(Cell("g_data", id, items::kItemTag).Real(), 0) << id;
    EXPECT_STREQ(Cell("g_data", id, items::kItemName).Text(), ("T" + std::to_string(200 + 2 * id)).c_str());
    EXPECT_STREQ(Cell("g_data", id, items::kItemDesc).Text(), ("T" + std::to_string(201 + 2 * id)).c_str());
    // A row of weight 0 must have no quest range either; rows with a weight are left to the next
    // test's samples.
    if (Cell("g_data", id, items::kItemWeight).Real() == 0) {
      EXPECT_EQ(Cell("g_data", id, items::kItemQuestMin).Real(), 0) << id;
      EXPECT_EQ(Cell("g_data", id, items::kItemQuestMax).Real(), 0) << id;
    }
  }
}

TEST_F(ItemTables, RowsHoldTheirArgumentsByArgumentCount) {
  const struct {
    int32_t id;
    double price, weight, rarity, questMin, questMax, type, uses, stat0, stat3, dur;
  } kRowsSeen[] = {
      {0, 30, 1, 2, 1, 99, 1, 0, 3, 0, 6},      // a gem: twelve arguments
      {1, 40, 1, 3, 1, 99, 1, 1, 1, 2, 5},
      {8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 12},       // the plain gem
      {14, 10, 30, 0, 1, 3, 3, 0, 0, 0, 0},     // six arguments
      {19, 0, 0, 3, 0, 0, 3, 0, 0, 0, 0},       // weight 0: no quest bounds, rarity kept
      {45, 70, 0, 3, 0, 0, 0, 0, 0, 0, 0},      // five arguments: no type
      {51, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},     // two arguments
      {99, 30, 10, 1, 2, 5, 11, 0, 0, 0, 0},
      {118, 100, 0, 2, 0, 0, 11, 0, 0, 0, 0},
      {143, 60, 0, 2, 0, 0, 11, 0, 0, 0, 0},    // the armour, an authored row
  };
  // A row built from fewer arguments reads 0 in the columns it leaves out. Row 14, with six, has
  // its price, weight, rarity, quest range and type, but no uses, stats or durability.
  for (const auto& r : kRowsSeen) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemPrice).Real(), r.price);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemWeight).Real(), r.weight);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemRarity).Real(), r.rarity);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemQuestMin).Real(), r.questMin);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemQuestMax).Real(), r.questMax);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemType).Real(), r.type);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemUses).Real(), r.uses);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemStat0).Real(), r.stat0);
    // The stats lie side by side from kItemStat0, so + 3 is the fourth of them.
    EXPECT_EQ(Cell("g_data", r.id, items::kItemStat0 + 3).Real(), r.stat3);
    EXPECT_EQ(Cell("g_data", r.id, items::kItemDur).Real(), r.dur);
  }
  // Gems 0-7: weight 1, quests 1-99, durability 5-7.
  for (int32_t id = 0; id < 8; ++id) {
    // The loop stops before row 8, whose durability of 12 lies outside the 5 to 7 checked here.
    EXPECT_EQ(Cell("g_data", id, items::kItemType).Real(), 1);
    EXPECT_GE(Cell("g_data", id, items::kItemDur).Real(), 5);
    EXPECT_LE(Cell("g_data", id, items::kItemDur).Real(), 7);
  }
}

TEST_F(ItemTables, TheFourteenTagsHoldTheirNamesAndWeights) {
  EXPECT_EQ(game_test::CallBuiltin("array_height_2d", {run->Global("g_tag")}).Real(), items::kTagCount);
  const struct {
    int32_t tag;
    double c0, c5, weight, weightAlt, rarity, c9;
  } kTags[] = {{0, -10, 0, -1, -1, 0, 0}, {2, 1, -2, 1, 1, 3, 100}, {9, 0, 0, 20, -1, 1, 10},
               {10, -1, 0, 30, -1, 0, 5}, {11, 0, 0, 30, -1, 0, 5}, {13, 0, -1, 5, 5, 2, 50}};
  // Columns 6, 7 and 8 are the two weights and the rarity. A tag can have one weight and not the
  // other: tag 9 has 20 in column 6 and -1 in column 7.
  for (const auto& t : kTags) {
    SCOPED_TRACE(t.tag);
    EXPECT_EQ(Cell("g_tag", t.tag, 0).Real(), t.c0);
    EXPECT_EQ(Cell("g_tag", t.tag, 5).Real(), t.c5);
    EXPECT_EQ(Cell("g_tag", t.tag, 6).Real(), t.weight);
    EXPECT_EQ(Cell("g_tag", t.tag, 7).Real(), t.weightAlt);
    EXPECT_EQ(Cell("g_tag", t.tag, 8).Real(), t.rarity);
    EXPECT_EQ(Cell("g_tag", t.tag, 9).Real(), t.c9);
  }
  for (int32_t tag = 0; tag < items::kTagCount; ++tag) {
    // Column 4 is the name, text 800 plus the tag number, so tag 3 reads T803.
    EXPECT_STREQ(Cell("g_tag", tag, 4).Text(), ("T" + std::to_string(800 + tag)).c_str());
  }
}

TEST_F(ItemTables, NameMapsTurnEachNameBackIntoItsId) {
  const ksl::Value itemMap = run->Global("g_items_");
  const ksl::Value tagMap = run->Global("g_tags_");
  // A size equal to the row count also proves the names distinct, since two rows with one name
  // would share a key.
  EXPECT_EQ(game_test::CallBuiltin("ds_map_size", {itemMap}).Real(), kRows);
  EXPECT_EQ(game_test::CallBuiltin("ds_map_size", {tagMap}).Real(), items::kTagCount);
  for (int32_t id : {0, 8, 73, 118, 143}) {
    // The reverse of the naming rule: id 73 is found under T346, from 200 + 2 * 73.
    EXPECT_EQ(game_test::CallBuiltin("ds_map_find_value", {itemMap, ("T" + std::to_string(200 + 2 * id)).c_str()}).Real(), id);
  }
  EXPECT_EQ(game_test::CallBuiltin("ds_map_find_value", {tagMap, "T812"}).Real(), 12);
}

TEST_F(ItemTables, ARebuildInAnotherLanguageKeepsEveryNumber) {
  std::vector<double> before;
  for (int32_t id = 0; id < kRows; ++id) {
    for (int32_t p = 0; p < items::kRecordSize; ++p) {
      const bool text = p == items::kItemName || p == items::kItemDesc;
      // Text cells push a 0 so that the list keeps one entry per cell and cell p of row id stays
      // at id * kRecordSize + p, the index used after the rebuild.
      before.push_back(text ? 0 : Cell("g_data", id, p).Real());
    }
  }
  // Taken before the rebuild, so that the comparison below can tell a refilled map from a newly
  // created one.
  const ksl::Value itemMap = run->Global("g_items_");
  // Has to change before the build runs, because the build is what copies the texts into the
  // tables and maps.
  g_language = 'B';
  game_test::CallScript(ksl_Script_build_data, {true});
  EXPECT_TRUE(run->Global("data_rebuild").Truth());
  EXPECT_EQ(run->Global("g_items_count").Real(), kRows);
  // Unlike the item count, the image count is 0 after a rebuild, where the first build left it at
  // the number of rows.
  EXPECT_EQ(run->Global("g_items_img_count").Real(), 0);
  for (int32_t id = 0; id < kRows; ++id) {
    for (int32_t p = 0; p < items::kRecordSize; ++p) {
      if (p == items::kItemName || p == items::kItemDesc) continue;
      EXPECT_EQ(Cell("g_data", id, p).Real(), before[size_t(id * items::kRecordSize + p)]) << id << " " << p;
    }
    EXPECT_STREQ(Cell("g_data", id, items::kItemName).Text(), ("B" + std::to_string(200 + 2 * id)).c_str());
  }
  // The same maps, holding the new language's names only.
  EXPECT_EQ(run->Global("g_items_"), itemMap);
  EXPECT_EQ(game_test::CallBuiltin("ds_map_size", {itemMap}).Real(), kRows);
  EXPECT_EQ(game_test::CallBuiltin("ds_map_size", {run->Global("g_tags_")}).Real(), items::kTagCount);
  // An unchanged size would not show that the old keys went; a lookup of the old name has to come
  // back undefined. B210 then gives (210 - 200) / 2 = 5.
  EXPECT_TRUE(game_test::CallBuiltin("ds_map_find_value", {itemMap, "T200"}).IsUndefined());
  EXPECT_EQ(game_test::CallBuiltin("ds_map_find_value", {itemMap, "B210"}).Real(), 5);
  EXPECT_STREQ(Cell("g_tag", 3, 4).Text(), "B803");
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

constexpr int32_t kItemSheets[] = {146, 879};

TEST_F(ItemTables, TheItemSheetsHoldOneFramePerRow) {
  for (int32_t sprite : kItemSheets) {
    // The image count still has its value from the first build here, so this ties both sprites to
    // the number of table rows.
    EXPECT_EQ(game_test::CallBuiltin("sprite_get_number", {sprite}).Real(), run->Global("g_items_img_count").Real())
        << sprite;
  }
}

// The sheets' pictures lie on the ground of each row's rarity: data/sprites.json gives kvdgen a
// digit per frame, which must follow the table.
TEST_F(ItemTables, TheItemSheetsPaintEachRowOnItsRaritysGround) {
  std::string rarities;
  // One character per row in table order, a rarity of 2 adding '2'. This works for single digits
  // only, and the pattern below accepts just 0 to 3.
  for (const items::ItemRow& row : items::kItems) rarities += char('0' + row.rarity);
  std::ifstream file(test_paths::Source("data/sprites.json"));
  ASSERT_TRUE(file) << "data/sprites.json";
  // The pattern is matched against one line at a time, so a sprite's index, picture and rarities
  // must share a line in that order. The re delimiter is needed because the pattern itself
  // contains a parenthesis followed by a quote, which would end a plain raw string.
  const std::regex sheet(R"re("index": (\d+),.*"picture": "items".*"rarities": "([0-3]*)")re");
  std::set<int32_t> seen;
  for (std::string line; std::getline(file, line);) {
    std::smatch m;
    // Lines for other sprites do not match and are skipped, which is why the set of matched
    // indices is checked at the end.
    if (!std::regex_search(line, m, sheet)) continue;
    seen.insert(std::stoi(m[1]));
    EXPECT_EQ(m[2].str(), rarities) << "sprite " << m[1] << "'s \"rarities\", one digit per row of kItems";
  }
  // Fails when either sheet has no matching line, or when a further sprite uses the items picture
  // with rarities.
  EXPECT_EQ(seen, std::set<int32_t>(std::begin(kItemSheets), std::end(kItemSheets)));
}

}  // namespace
}  // namespace items_test
