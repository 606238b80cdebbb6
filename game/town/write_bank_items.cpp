// write_bank_items(buffer): the bank's record in the positional save: a byte with the number of
// entries (0 when there is no bank array), then each entry as zero-terminated text, a number
// written as the script language writes it ("72", "2.50").
#include <algorithm>

#include "game/town/Town.h"

KV_GLOBAL(current_bank_items);
KV_FUNCTION(buffer_write);
KV_FUNCTION(string);

using ksl::Value;

namespace {
constexpr int32_t kBufferU8 = 1;
constexpr int32_t kBufferString = 11;
constexpr int32_t kMostEntries = 255;
}  // namespace

KV_SCRIPT(write_bank_items) {
  const Value buffer = args[0];
  const Value bank = ksl.global[v_current_bank_items].Get();
  // One byte counts the entries: past 255 the rest are left out rather than the count wrapping.
  const int32_t count = bank == Value(-1) ? 0 : std::min(town::LengthOf(ksl, bank), kMostEntries);
  ksl.Call(f_buffer_write, buffer, kBufferU8, count);
  for (int32_t i = 0; i < count; ++i) ksl.Call(f_buffer_write, buffer, kBufferString, ksl.Call(f_string, town::At(bank, i)));
  return Value();
}
