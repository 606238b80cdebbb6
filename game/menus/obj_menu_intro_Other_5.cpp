// The title sequence's Room End: the game's own 480 x 270 application surface comes back and the
// film's surface is freed.
#include "game/menus/TitleSequence.h"

KV_VARIABLE(application_surface);
KV_VARIABLE(surf_screen);
KV_FUNCTION(surface_resize);
KV_FUNCTION(surface_free);

KV_OBJECT_EVENT(obj_menu_intro, Other, 5) {
  ksl.Call(f_surface_resize, ksl::BuiltInVariable(v_application_surface), title::kFilmWidth, title::kFilmHeight);
  ksl.Call(f_surface_free, ksl.self[v_surf_screen].Get());
}
