// obj_town, Room Start and Room End. The town scene opens 20 pixels above its rest after a run
// and 40 below it otherwise, under a fade from black; the first arrival of a game looks down at
// the town and saves (with autosave on). A room's end frees the window's surfaces, which the
// drawing makes again.
#include <initializer_list>

#include "game/town/TownScreen.h"

KV_GLOBAL(returning_from_dungeon);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_autosave_enabled);
KV_VARIABLE(ycam);
KV_VARIABLE(ycam_dest);
KV_VARIABLE(ycam_mid);
KV_VARIABLE(ycam_real);
KV_VARIABLE(ycam_mouse_hover_enabled);
KV_VARIABLE(town_fade);
KV_VARIABLE(surf);
KV_VARIABLE(char_surf);
KV_FUNCTION(surface_free);
KV_FUNCTION(surface_exists);

KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(save_game);

using ksl::Value;
using namespace town;

KV_OBJECT_EVENT(obj_town, Other, 4) {
  auto& s = ksl.self;
  s[v_ycam_mouse_hover_enabled] = false;
  s[v_ycam] = ksl.global[v_returning_from_dungeon].Get().Truth() ? -20 : 40;
  s[v_ycam_real] = s[v_ycam].Get();
  s[v_ycam_mid] = s[v_ycam].Get();
  s[v_ycam_dest] = 0;
  s[v_town_fade] = 1;
  ksl.global[v_returning_from_dungeon] = false;
  if (!InTown()) return;
  ksl.Call(ksl_Script_toggle_bottom_bar, 1);
  if (!ksl.global[v_g_tutorial_beaten].Get().Truth()) {
    s[v_ycam_dest] = 30;
    ksl.global[v_g_tutorial_beaten] = true;
    if (ksl.global[v_g_autosave_enabled].Get().Truth()) ksl.Call(ksl_Script_save_game);
  }
}

KV_OBJECT_EVENT(obj_town, Other, 5) {
  // The ids stay: the drawing asks whether their surface still exists.
  for (const ksl::Name* field : {&v_surf, &v_char_surf}) {
    const Value surface = ksl.self[*field].Get();
    if (ksl.Call(f_surface_exists, surface).Truth()) ksl.Call(f_surface_free, surface);
  }
}
