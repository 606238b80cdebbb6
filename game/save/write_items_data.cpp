// write_items_data(slot, container): the saved item number of one slot. A plain entry is its item
// row alone; a tagged entry adds four digit fields (10^3..10^6), its tag (10^7, two digits) and
// its durability (10^9 up, the unlimited value stored as 99, so a real 99 reads back unlimited).
// No field is clamped: the game's items keep every field well inside its digits.
#include "game/save/Save.h"

using ksl::Value;

namespace {

constexpr double kUnlimited = 10000000000.0;
constexpr double kUnlimitedCode = 99;

}  // namespace

KV_SCRIPT(write_items_data) {
  const Value entry = save::At(args[1], args[0].Int());
  double n = save::At(entry, items::kItemId).Real();
  if (save::At(entry, items::kItemType) != Value(1)) return n;
  double m = 1000;
  for (int32_t j = 0; j < 4; ++j, m *= 10) n += save::At(entry, items::kItemStat0 + j).Real() * m;
  const double durability = save::At(entry, items::kItemDur).Real();
  const double d = durability == kUnlimited ? kUnlimitedCode : durability;
  return n + d * m * 100 + save::At(entry, items::kItemTag).Real() * m;
}
