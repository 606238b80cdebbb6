// toggle_geologist(): the geologist's trade opens on the map: its bubble stays up with the offer's
// slot, the trade container holds its one offer, and the bottom bar shows.
#include "game/town/Town.h"

KV_GLOBAL(g_map_trading);

KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);
KV_DECLARE_SCRIPT(toggle_bottom_bar);

using namespace town;

namespace {
constexpr int32_t kGeologistText = 934;
constexpr int32_t kBubbleButton = 150;
constexpr int32_t kBubbleItemSlot = 10;
constexpr int32_t kBubbleOwner = 24;
constexpr int32_t kBubbleType = 6;
constexpr int32_t kItemGeologistOffer = 74;
}  // namespace

KV_SCRIPT(toggle_geologist) {
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kGeologistText), false, kBubbleButton, kBubbleItemSlot, 0,
           kBubbleOwner, kBubbleType);
  ksl.Call(ksl_Script_inv_init, kTradeContainer);
  ksl.Call(ksl_Script_inv_push, kTradeContainer, kItemGeologistOffer);
  ksl.Call(ksl_Script_toggle_bottom_bar, true);
  ksl.global[v_g_map_trading] = true;
  return ksl::Value();
}
