// close_greed_menu(): ends the greed's trade: its stock emptied, the trade menu's buttons gone,
// the temptation effect played out quickly, the greed's figure ends its temptation, and the
// battle waits on the tooltip that carries the button going on; the voracity is paused.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(close_greed_menu);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_greed_voracity_pause);
KV_VARIABLE(type);
KV_VARIABLE(sprite_index);
KV_VARIABLE(anim_speed);
KV_VARIABLE(wait);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kGreedStock = 1;
constexpr int32_t kTradeButton = 183;
constexpr int32_t kGoOnButton = 186;
constexpr int32_t kTradeClosedText = 7953;

}  // namespace

KV_SCRIPT(close_greed_menu) {
  ksl.Call(ksl_Script_inv_init, kGreedStock);
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(kTradeButton)) ksl.Call(f_instance_destroy);
  });
  ksl.With(kObjFx, [&] {
    if (ksl.self[v_sprite_index].Get() == Value(kSprTradeOffer)) ksl.self[v_anim_speed] = 3;
  });
  ksl.global[v_g_greed_trading] = false;
  ksl.Call(ksl_Script_set_anim_state, kEnemy, "_tempt_end");
  ksl.With(kObjBattle, [&] {
    ksl.self[v_wait] = -2;
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTradeClosedText), false, kGoOnButton, false);
    ksl.global[v_g_greed_voracity_pause] = true;
  });
  return Value();
}

KV_GLOBAL_SCRIPT(close_greed_menu) {
  ksl.self[v_close_greed_menu] = ksl.Method(ksl_Script_close_greed_menu, ksl.self.Object());
  return Value();
}
