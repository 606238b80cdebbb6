/*
 * Updates the stored products step by step, so each item must be reported once on entering and
 * once on leaving.
 */
#include "game/items/RingCounters.h"

#include "game/items/ItemRecord.h"

KV_GLOBAL(g_ring_value);
KV_GLOBAL(g_ring_count);
KV_GLOBAL(g_common_ring_count);
KV_FUNCTION(show_debug_message);

namespace items {

void RingCountersFollow(ksl::Context& ksl, int32_t c, const ksl::Value& item, int32_t sign) {
  // Bags, 2-5, have no ring counting; only equipment containers go on.
  if (c <= 5) return;
  const ksl::Member value = ksl.global[v_g_ring_value][c];
  const ksl::Member count = ksl.global[v_g_ring_count][c];
  const ksl::Value common = ksl.global[v_g_common_ring_count][c];
  if (item >= ksl::Value(41) && item <= ksl::Value(44)) {
    const int32_t k = item.Int() - 41;
    if (common > ksl::Value(0)) {
      ksl.Call(f_show_debug_message, "THERE WAS A COMMON RING");
      // With two rings of kind 1 and one common ring, adding item 42 raises value[1] from 2 to 3
      // and the count to 3.
      value.SetInner(k, At(value, k) + common * ksl::Value(sign));
    }
    count.SetInner(k, At(count, k) + ksl::Value(sign));
  } else if (item == ksl::Value(40)) {
    // A common ring changes all four products: counts 2, 0, 1, 0 add 2, 0, 1, 0 to the values, and
    // sign -1 takes the same away.
    for (int32_t k = 0; k < 4; ++k) {
      const ksl::Value rings = At(count, k);
      if (rings > ksl::Value(0)) {
        ksl.Call(f_show_debug_message, "THERE WAS A STONE BEFORE");
        value.SetInner(k, At(value, k) + rings * ksl::Value(sign));
      }
    }
    ksl.global[v_g_common_ring_count][c] = common + ksl::Value(sign);
    ksl.Call(f_show_debug_message, sign > 0 ? "NEW COMMON RING" : "BYE BYE COMMON RING");
  }
}

}  // namespace items
