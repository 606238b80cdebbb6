// obj_battle, Draw Begin: the two marquee surfaces the wound buttons draw their attack names into
// (to clip the scrolling ones) exist and are cleared to transparent before any of them draws; a
// surface never made, freed or lost with the graphics device is made again at the current size.
#include "game/battle/BattleDraw.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(surf_marquee);
KV_VARIABLE(surf_marquee_w);
KV_VARIABLE(surf_marquee_h);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_create);
KV_FUNCTION(surface_reset_target);
KV_FUNCTION(draw_clear_alpha);

using battle_draw::BattleSetUp;

KV_OBJECT_EVENT(obj_battle, Draw, 72) {
  if (!BattleSetUp(ksl)) return;
  auto& s = ksl.self;
  for (int32_t i = 0; i < 2; ++i) {
    if (!ksl.Call(f_surface_exists, s[v_surf_marquee][i].Get()).Truth()) {
      s[v_surf_marquee][i] = ksl.Call(f_surface_create, s[v_surf_marquee_w].Get(), s[v_surf_marquee_h].Get());
    }
    ksl::SurfaceSetTarget(s[v_surf_marquee][i].Get().Int());
    ksl.Call(f_draw_clear_alpha, 0, 0);
    ksl.Call(f_surface_reset_target);
  }
}
