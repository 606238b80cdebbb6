// blacksmith_init(): the smith's window lays out its offer: the trade container emptied, the
// hero's weapon preview refreshed, and the three smith buffs on offer unless the hero's purchase
// flag is set (the fourth, 113, is never offered).
#include "game/town/Town.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(g_smith_buff_purchased);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push);

using ksl::Value;
using namespace town;

namespace {
constexpr int32_t kSmithBuffs[] = {111, 112, 114};
constexpr int32_t kWeaponPreviewEvent = 5;
}  // namespace

KV_SCRIPT(blacksmith_init) {
  ksl.Call(ksl_Script_inv_init, kTradeContainer);
  const Value hero = ksl.global[v_g_character_class].Get();
  const Value bag = hero + Value(2);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() == bag && ksl.self[v_type].Get() == Value(0)) {
      ksl.Call(f_event_user, kWeaponPreviewEvent);
    }
  });
  if (!ksl.global[v_g_smith_buff_purchased][hero.Int()].Get().Truth()) {
    for (int32_t buff : kSmithBuffs) ksl.Call(ksl_Script_inv_push, kTradeContainer, buff);
  }
  return Value();
}
