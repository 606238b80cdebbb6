// activate_pirate_hook(): on the battle controller, after the hero parried or dodged: 5 coins per
// hook item the hero holds, and the item's icon shines; at most three times a battle, and in a
// challenge only while the hero holds less than 20 gold. Never during the bait tutorial.
#include "game/battle/BattleState.h"

KV_GLOBAL(activate_pirate_hook);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_gold);
KV_VARIABLE(pirate_hook_activated);

KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(update_coins);
KV_DECLARE_SCRIPT(set_icon_shine);

using ksl::Value;

namespace {

constexpr int32_t kHook = 129;
constexpr int32_t kPayouts = 3;

}  // namespace

KV_SCRIPT(activate_pirate_hook) {
  if (ksl.global[v_g_bait_tutorial].Get().Truth()) return Value();
  const bool challenge = ksl.global[v_g_challenge_mode].Get().Truth();
  if (!(ksl.self[v_pirate_hook_activated].Get() < Value(kPayouts)) ||
      (challenge && ksl.global[v_g_gold].Get() >= Value(20))) {
    return Value();
  }
  const int32_t hooks = ksl.Call(ksl_Script_inv_count, kHook).Int();
  for (int32_t i = 0; i < hooks; ++i) ksl.Call(ksl_Script_update_coins, 5);
  ksl.Call(ksl_Script_set_icon_shine, true, kHook, 0);
  if (!challenge) ksl.self[v_pirate_hook_activated] += 1;
  return Value();
}

KV_GLOBAL_SCRIPT(activate_pirate_hook) {
  ksl.self[v_activate_pirate_hook] = ksl.Method(ksl_Script_activate_pirate_hook, ksl.self.Object());
  return Value();
}
