// obj_battle, Room End: the battle leaves with its room: the looping sound stops, the controller
// goes (its Destroy runs), the hero's slots go back where they stand outside a battle and grant
// no more dice, and the battle's drawing surfaces are freed.
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(stop_looping_sfx);

KV_VARIABLE(init);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(x);
KV_VARIABLE(dice_spawn);
KV_VARIABLE(hicircle_surf);
KV_VARIABLE(surf_marquee);
KV_VARIABLE(necrodeath_surf);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(surface_free);

using namespace battle;

KV_OBJECT_EVENT(obj_battle, Other, 5) {
  auto& s = ksl.self;
  ksl.Call(ksl_Script_stop_looping_sfx);
  ksl.Call(f_instance_destroy);
  if (!s[v_init].Get().Truth()) return;  // no battle was set up: nothing was moved or made
  ksl.With(kObjInvBtn, [&] {
    if (!ksl.self[v_player].Get().Truth() && !ksl.self[v_equipable].Get().Truth()) return;
    ksl.self[v_x] += 24;
    ksl.self[v_dice_spawn] = false;
  });
  ksl.Call(f_surface_free, s[v_hicircle_surf].Get());
  ksl.Call(f_surface_free, At(s[v_surf_marquee].Get(), 0));
  ksl.Call(f_surface_free, At(s[v_surf_marquee].Get(), 1));
  ksl.Call(f_surface_free, s[v_necrodeath_surf].Get());
}
