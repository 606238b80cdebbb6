// update_gem_dur(delta): changes the equipped gem's durability, capped by g_max_dur but not
// bounded below (the caller handles a broken gem), shakes the gem buttons, and answers the value.
#include "game/items/ItemRecord.h"

KV_GLOBAL(update_gem_dur);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_max_dur);
KV_VARIABLE(type);
KV_VARIABLE(player);
KV_VARIABLE(dragged);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_FUNCTION(min);

using namespace items;

KV_SCRIPT(update_gem_dur) {
  const int32_t k = ksl.global[v_g_character_class].Get().Int();
  if (k < 0 || k > 3) return ksl::Value();
  const ksl::Member gem = ksl.global[ContainerGlobal(k + 2)][0];
  const ksl::Value durability = ksl.Call(f_min, ksl.global[v_g_max_dur].Get(), At(gem, kItemDur) + args[0]);
  gem.SetInner(kItemDur, durability);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_type].Get() == ksl::Value(0) && ksl.self[v_player].Get().Truth() && !ksl.self[v_dragged].Get().Truth()) {
      ksl.self[v_shake_time] = ksl.self[v_shake_time_max].Get();
    }
  });
  return durability;
}

KV_GLOBAL_SCRIPT(update_gem_dur) {
  ksl.self[v_update_gem_dur] = ksl.Method(ksl_Script_update_gem_dur, ksl.self.Object());
  return ksl::Value();
}
