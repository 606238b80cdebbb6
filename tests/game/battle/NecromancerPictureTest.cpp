// The necromancer's death picture as the battle's User event 13 builds it: 80 rows of 84 cells,
// the palette's colours in their exact numbers, the empty top row and left columns, every row an
// array of its own, and the same picture built again by a second event.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/game/battle/BattleTestSupport.h"

void ksl_Object_obj_battle_Other_23(KVObjectBase* self, KVObjectBase* other);

namespace battle_test {
namespace {

constexpr int32_t kRows = 80, kColumns = 84;

// Every colour of the picture and its number of cells (0xBBGGRR).
const std::map<uint32_t, int32_t> kPalette = {
    {0x080A0C, 1169}, {0x586074, 620}, {0x3C4A60, 406}, {0xB8D4E0, 301}, {0xC4DCE4, 251}, {0xCCF4F8, 219},
    {0x7C8E9C, 140},  {0x9CB6C4, 137}, {0x344250, 115}, {0x647084, 84},  {0x9CACBC, 84},  {0x8CA6B4, 74},
    {0x74829C, 53},   {0x788898, 36},  {0x445268, 29},  {0x3C425C, 15},  {0xC8E8F0, 14},  {0x687A8C, 11},
    {0x9CBCC8, 8}};

class NecromancerPicture : public BattleRun {
 protected:
  Value Build() {
    ksl_Object_obj_battle_Other_23(battleSelf, battleSelf);
    return Field(battleId, "arr_necrodeath");
  }
  static Value CellOf(const Value& picture, int32_t r, int32_t c) { return battle::At(battle::At(picture, r), c); }
};

TEST_F(NecromancerPicture, EightyRowsOfEightyFourCellsHoldEachColourInItsNumber) {
  EXPECT_EQ(Field(battleId, "arr_necrodeath").Real(), -1) << "no picture before the event";
  const Value picture = Build();
  ASSERT_EQ(game_test::ArrayLength(picture), kRows);
  std::map<uint32_t, int32_t> counts;
  std::vector<bool> rowColoured(kRows), columnColoured(kColumns);
  std::set<std::vector<double>> distinct;
  for (int32_t r = 0; r < kRows; ++r) {
    const Value row = battle::At(picture, r);
    ASSERT_EQ(game_test::ArrayLength(row), kColumns) << "row " << r;
    std::vector<double> cells;
    for (int32_t c = 0; c < kColumns; ++c) {
      const Value cell = battle::At(row, c);
      ASSERT_EQ(cell.Kind(), uint32_t(KIND_NUMBER)) << r << ", " << c;
      cells.push_back(cell.Real());
      if (cell.Real() == 0) {
        EXPECT_FALSE(cell.Truth());
        continue;
      }
      EXPECT_TRUE(cell.Truth()) << "a colour counts as a pixel";
      ++counts[uint32_t(cell.Real())];
      rowColoured[r] = columnColoured[c] = true;
    }
    distinct.insert(cells);
  }
  EXPECT_EQ(counts, kPalette);
  for (int32_t r = 0; r < kRows; ++r) EXPECT_EQ(rowColoured[r], r != 0) << "row " << r;
  for (int32_t c = 0; c < kColumns; ++c) EXPECT_EQ(columnColoured[c], c >= 2) << "column " << c;
  EXPECT_EQ(distinct.size(), size_t(kRows)) << "no two rows alike";
}

TEST_F(NecromancerPicture, EachRowIsItsOwnArrayAndASecondEventBuildsTheSamePictureAfresh) {
  const Value first = Build();
  // A write into one row reaches no other.
  const Value before = CellOf(first, 2, 40);
  game_test::CallBuiltin("array_set", {battle::At(first, 1), 40, 123});
  for (int32_t r = 0; r < kRows; ++r) {
    if (r != 1) { EXPECT_NE(CellOf(first, r, 40).Real(), 123) << "row " << r; }
  }
  EXPECT_EQ(CellOf(first, 2, 40), before);
  std::set<const void*> rows;
  for (int32_t r = 0; r < kRows; ++r) rows.insert(battle::At(first, r).Raw()->arr);
  EXPECT_EQ(rows.size(), size_t(kRows));

  const Value second = Build();
  EXPECT_NE(second.Raw()->arr, first.Raw()->arr) << "a new picture replaces the first";
  game_test::CallBuiltin("array_set", {battle::At(first, 1), 40, CellOf(second, 1, 40)});  // undo the write
  EXPECT_TRUE(game_test::CallBuiltin("array_equals", {first, second}).Truth());
}

}  // namespace
}  // namespace battle_test
