// decrease_gem_dur(): wears the socketed gem by one; a breakable gem worn to 0 starts its break
// animation on the gem slot's button. The starting gem never wears.
#include "game/items/OwnContainers.h"

KV_GLOBAL(decrease_gem_dur);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(gem_break_time);
KV_VARIABLE(gem_break_id);
KV_VARIABLE(alarm);

KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(update_gem_dur);

using namespace items;
using ksl::Value;

namespace {
constexpr int32_t kBreakDelay = 10;
}

KV_SCRIPT(decrease_gem_dur) {
  const Value gem = ksl.Call(ksl_Script_get_gem);
  if (!(gem < Value(kStartingGem))) return Value();
  if (ksl.Call(ksl_Script_update_gem_dur, -1) != Value(0)) return Value();
  const Value bag = OwnBag(ksl);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != bag || ksl.self[v_type].Get() != Value(0)) return;
    ksl.self[v_gem_break_time] = 0;
    ksl.self[v_gem_break_id] = gem;
    ksl.self[v_alarm][0] = kBreakDelay;
  });
  return Value();
}

KV_GLOBAL_SCRIPT(decrease_gem_dur) {
  ksl.self[v_decrease_gem_dur] = ksl.Method(ksl_Script_decrease_gem_dur, ksl.self.Object());
  return ksl::Value();
}
