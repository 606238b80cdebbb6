// read_items_data(container, number[, preview]): a saved item number back into a container. A
// number below 1000 is a plain item row pushed with the defaults of a new item; a larger one is
// unpacked into row, tag, durability (99 the unlimited value) and the four digit fields. A preview
// flag of 1 adds nothing.
#include <cmath>
#include <cstdint>

#include "game/save/Save.h"

KV_DECLARE_SCRIPT(inv_push);
KV_FUNCTION(int64);

using ksl::Value;

namespace {

constexpr int64_t kUnlimited = 10000000000LL;

Value Whole(int64_t n) {
  Value v;
  RValue_FromInt64(v.Raw(), n);
  return v;
}

}  // namespace

KV_SCRIPT(read_items_data) {
  if (args.Count() >= 3 && args[2] == Value(1)) return Value();
  const Value number = args[1];
  if (number < Value(1000)) {
    ksl.Call(ksl_Script_inv_push, args[0], number);
    return Value();
  }
  const double n = number.Real();
  // A packed number is a whole count well inside 2^53; NaN, infinity or a huge one is no item.
  if (!(n < 9007199254740992.0)) return Value();
  const double row = std::fmod(n, 1000.0);
  const int64_t tag = int64_t(std::fmod(n, 1e9)) / 10000000;
  int64_t durability = int64_t(n) / 1000000000;
  if (durability == 99) durability = kUnlimited;
  Value digits[4];
  int64_t place = 1000;
  for (auto& digit : digits) {
    digit = Whole(int64_t(std::fmod(n, double(place * 10))) / place);
    place *= 10;
  }
  ksl.Call(ksl_Script_inv_push, args[0], row, Whole(tag), Whole(durability), -1, digits[0], digits[1], digits[2],
           digits[3]);
  return Value();
}
