// obj_die, Alarm 4 (the orb rule): a hero's colour-4 die that was not drafted rises by the orbs
// the hero carries, once, up to 6.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(g_bait_tutorial);
KV_VARIABLE(from_draft);
KV_VARIABLE(buffed_by_orb);
KV_VARIABLE(value);
KV_VARIABLE(color);
KV_VARIABLE(alignment);
KV_VARIABLE(next_value);
KV_FUNCTION(clamp);

KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(set_icon_shine);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kOrb = 137;
using namespace assets;

}  // namespace

KV_OBJECT_EVENT(obj_die, Alarm, 4) {
  auto& s = ksl.self;
  const Value value = s[v_value].Get();
  if (s[v_from_draft].Get().Truth() || s[v_buffed_by_orb].Get().Truth() || value == Value(0) ||
      !(value < Value(6)) || s[v_color].Get() != Value(4) || s[v_alignment].Get() != Value(kHero)) {
    return;
  }
  const Value orbs = ksl.Call(ksl_Script_inv_count, kOrb);
  if (!orbs.Truth() || ksl.global[v_g_bait_tutorial].Get() != Value(0)) return;
  ksl.Call(ksl_Script_sound_play, kSoundRaise);
  ksl.Call(ksl_Script_die_anim, "_degrade");
  s[v_next_value] = ksl.Call(f_clamp, value + orbs, 1, 6);
  s[v_buffed_by_orb] = true;
  ksl.Call(ksl_Script_set_icon_shine, true, kOrb, kHero);
}
