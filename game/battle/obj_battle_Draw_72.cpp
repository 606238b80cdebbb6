// obj_battle, Draw Begin: the two marquee surfaces the wound buttons draw their attack names into
// (to clip the scrolling ones) exist before any of them draws, each holding what the rows drew
// into it (drawn again only where a row draws something else); a surface never made, freed or
// lost with the graphics device is made again at the current size, cleared to transparent.
#include "game/battle/BattleDraw.h"
#include "game/battle/WoundButtonName.h"

KV_VARIABLE(surf_marquee);
KV_VARIABLE(surf_marquee_w);
KV_VARIABLE(surf_marquee_h);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);

using battle_draw::BattleSetUp;

KV_OBJECT_EVENT(obj_battle, Draw, 72) {
  if (!BattleSetUp(ksl)) return;
  auto& s = ksl.self;
  for (int32_t i = 0; i < 2; ++i) {
    const bool made = !ksl.Call(f_surface_exists, s[v_surf_marquee][i].Get()).Truth();
    if (made) s[v_surf_marquee][i] = ksl.Call(f_surface_create, s[v_surf_marquee_w].Get(), s[v_surf_marquee_h].Get());
    battle::KeepNameSurface(ksl, i, s[v_surf_marquee][i].Get().Int(), made);
  }
}
