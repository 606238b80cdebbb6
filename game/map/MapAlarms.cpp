/*
 * Wraps script calls for the map's alarms: a reward resets container 1 before pushing into it and
 * opens its bubble last, once the item is there to take, while a drawn item has its rarity rolled
 * before the drop is generated.
 */
#include "game/map/MapAlarms.h"

KV_DECLARE_SCRIPT(find_current_room);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(generate_item_drop);
KV_DECLARE_SCRIPT(define_rarity);

namespace map_alarms {

ksl::Value AtTheHero(ksl::Context& ksl, int32_t type) { return ksl.Call(ksl_Script_find_current_room, type); }

void Reward(ksl::Context& ksl, const ksl::Value& item, int32_t count, int32_t text, int32_t wanted, int32_t owner) {
  ksl.Call(ksl_Script_inv_init, kTradeSlot);
  // A count of 0 or less leaves the argument out, so only a positive stack passes a size.
  if (count > 0) {
    ksl.Call(ksl_Script_inv_push, kTradeSlot, item, count);
  } else {
    ksl.Call(ksl_Script_inv_push, kTradeSlot, item);
  }
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, text), false, false, wanted, 0, owner, 6);
}

ksl::Value DrawItem(ksl::Context& ksl, int32_t kind, int32_t w0, int32_t w1, int32_t w2, int32_t w3) {
  return ksl.Call(ksl_Script_generate_item_drop, kind, ksl.Call(ksl_Script_define_rarity, w0, w1, w2, w3));
}

}  // namespace map_alarms
