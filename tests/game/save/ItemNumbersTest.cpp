// Saved item numbers: packing an inventory entry, unpacking it into the push that rebuilds it,
// the fields kept inside their digits, and the bank's record.
#include <cmath>

#include "tests/game/save/SaveTestSupport.h"

namespace save_test {
namespace {

// Inventory entries are built by hand, packed by write_items_data, and the same numbers are given
// to read_items_data, which answers with a push instead of an entry. Both directions use one
// decimal layout: the row in the lowest three digits, four single-digit fields from the thousands
// up, the tag from 10^7 and the durability from 10^9. The bank test then runs the packing through
// save_bank_items on a whole window.
constexpr double kUnlimited = 10000000000.0;

Value Entry(double row, double type, double tag, double durability, std::initializer_list<double> digits) {
  // Every field starts at 0, so an entry given fewer digits, or none, still has all of its slots
  // filled.
  Value e = game_test::CallBuiltin("array_create", {items::kRecordSize, 0});
  game_test::CallBuiltin("array_set", {e, items::kItemId, row});
  game_test::CallBuiltin("array_set", {e, items::kItemType, type});
  game_test::CallBuiltin("array_set", {e, items::kItemTag, tag});
  Value d;
  // Unlimited durability goes in as a 64-bit integer, being too large for 32 bits; other
  // durabilities go in as doubles.
  if (durability == kUnlimited) RValue_FromInt64(d.Raw(), 10000000000LL); else d = durability;
  game_test::CallBuiltin("array_set", {e, items::kItemDur, d});
  int32_t j = 0;
  for (double digit : digits) game_test::CallBuiltin("array_set", {e, items::kItemStat0 + j++, digit});
  return e;
}

using ItemNumbers = SaveRun;

// For the tagged entry: 12 * 10^9 + 5 * 10^7 + 4321 * 1000 + 57 = 12054321057. The first digit
// field is the lowest, so 1, 2, 3, 4 reads backwards as 4321. Fields are added without being
// clamped, which is why a tag of 150 adds 1500000000 and reaches into the durability's digits.
TEST_F(ItemNumbers, AnEntryPacksIntoOneNumberWithEachFieldInItsOwnDigits) {
  const struct {
    const char* what;
    Value entry;
    double number;
  } kCases[] = {
      {"a plain entry keeps its row alone", Entry(57, 0, 5, 12, {1, 2, 3, 4}), 57},
      {"a tagged entry", Entry(57, 1, 5, 12, {1, 2, 3, 4}), 12054321057.0},
      {"unlimited durability", Entry(3, 1, 0, kUnlimited, {0, 0, 0, 0}), 99000000003.0},
      {"the first digit field alone", Entry(0, 1, 0, 0, {1, 0, 0, 0}), 1000},
      {"a digit field past 9 carries into the next", Entry(7, 1, 0, 0, {12, 0, 0, 0}), 12007},
      {"a tag past 99 carries into the durability", Entry(7, 1, 150, 0, {0, 0, 0, 0}), 1500000007.0},
      {"a real durability of 99 is stored as the unlimited code", Entry(7, 1, 0, 99, {0, 0, 0, 0}), 99000000007.0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Call("write_items_data", {0, Array({c.entry})}).Real(), c.number) << c.what;
  }
}

// Below 1000 only the row is pushed; from 1000 on the long form is used, so 1000 itself is row 0
// with a first digit of 1. A durability code of 99 comes back as 1e+10, which is also what an
// entry packed with a real 99 would become.
TEST_F(ItemNumbers, ANumberUnpacksIntoThePushThatRebuildsTheEntry) {
  run->LogInsteadOf<"inv_push">();
  const struct {
    const char* what;
    std::vector<Value> args;
    std::vector<std::string> pushed;
  } kCases[] = {
      {"a plain row takes a new item's defaults", {2, 57}, {"inv_push(2,57)"}},
      {"a tagged entry", {2, 12054321057.0}, {"inv_push(2,57,5,12,-1,1,2,3,4)"}},
      {"unlimited durability", {2, 99000000003.0}, {"inv_push(2,3,0,1e+10,-1,0,0,0,0)"}},
      {"exactly 1000 is the long form", {2, 1000}, {"inv_push(2,0,0,0,-1,1,0,0,0)"}},
      {"a preview adds nothing", {2, 57, 1}, {}},
      {"a preview flag of true adds nothing", {2, 57, true}, {}},
      {"a flag of 0 adds the item", {3, 57, 0}, {"inv_push(3,57)"}},
      // A damaged file's number never reaches an integer conversion.
      {"NaN is no item", {2, std::nan("")}, {}},
      {"infinity is no item", {2, HUGE_VAL}, {}},
      {"a number past every packed one is no item", {2, 1e300}, {}},
  };
  for (const auto& c : kCases) {
    // Counts only the pushes of this case; otherwise those of earlier cases would show up where
    // none is expected.
    Mark();
    // Two calls, so that a case without a preview flag really leaves the argument out instead of
    // passing some value for it.
    if (c.args.size() == 2) Call("read_items_data", {c.args[0], c.args[1]});
    if (c.args.size() == 3) Call("read_items_data", {c.args[0], c.args[1], c.args[2]});
    EXPECT_EQ(Logged({"inv_push"}), c.pushed) << c.what;
  }
}

TEST_F(ItemNumbers, TheBankIsItsWindowsSlotsOrMinusOneWhenItHasNone) {
  Value sizes = Global("g_inv_size");
  // The test relies on this write reaching the global's own array, as sizes is never assigned
  // back; the second half resizes the window the same way.
  game_test::CallBuiltin("array_set", {sizes, 1, 0});
  // An old list is put there first, so the -1 below shows that it was replaced and not just left
  // unset.
  run->SetGlobal("current_bank_items", Array({5, 6, 7}));
  Call("save_bank_items", {});
  EXPECT_EQ(Global("current_bank_items").Real(), -1);
  // Length answers -1 for a value that is no array, which tells a bare -1 from a list.
  EXPECT_EQ(Length(Global("current_bank_items")), -1);

  run->SetGlobal("g_e_inv", Array({Entry(57, 1, 5, 12, {1, 2, 3, 4}), Entry(9, 0, 0, 0, {})}));
  game_test::CallBuiltin("array_set", {sizes, 1, 2});
  Call("save_bank_items", {});
  EXPECT_EQ(Numbers(Global("current_bank_items")), (std::vector<double>{12054321057.0, 9}));
}

}  // namespace
}  // namespace save_test
