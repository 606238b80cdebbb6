// toggle_gem_of_wind(): on a die showing 1: the wind blows it away (its spawn played backwards,
// its alarm 0 takes it 12 steps later) and an icon flies from it to (120, 242).
#include "game/battle/AttackRules.h"

KV_GLOBAL(toggle_gem_of_wind);
KV_GLOBAL(g_flying_icon_curve);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(alarm);
KV_VARIABLE(sprite_index);
KV_VARIABLE(depth);
KV_VARIABLE(spd);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(curve);

KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using namespace battle;

KV_SCRIPT(toggle_gem_of_wind) {
  const Value x = ksl.self[v_x].Get();
  const Value y = ksl.self[v_y].Get();
  ksl.Call(ksl_Script_vfx_create, x, y, 109, 2);
  ksl.Call(ksl_Script_die_anim, "_spawn_reverse");
  ksl.Call(ksl_Script_sound_play, 195);
  ksl.self[v_alarm][0] = 12;
  const Value icon = ksl.Call(ksl_Script_instance_create, x, y, kObjFlyingIcon);
  ksl.With(icon, [&] {
    ksl.self[v_sprite_index] = 50;
    ksl.self[v_alarm][0] = 12;
    ksl.self[v_depth] = -100;
    ksl.self[v_spd] = 0.025;
    ksl.self[v_target_x] = 120;
    ksl.self[v_target_y] = 242;
    ksl.self[v_curve] = ksl.global[v_g_flying_icon_curve].Get();
  });
  return Value();
}

KV_GLOBAL_SCRIPT(toggle_gem_of_wind) {
  ksl.self[v_toggle_gem_of_wind] = ksl.Method(ksl_Script_toggle_gem_of_wind, ksl.self.Object());
  return Value();
}
