// The title sequence's Draw GUI: a black cover over the very first frame of the first demo scene.
#include "game/menus/TitleSequence.h"

KV_VARIABLE(state);
KV_VARIABLE(scene);
KV_VARIABLE(scene_timer);

using namespace title;

KV_OBJECT_EVENT(obj_menu_intro, Draw, 64) {
  if (!HasPictures(ksl)) return;
  auto s = ksl.self;
  if (s[v_state].Get() == ksl::Value(kStateDemo) && s[v_scene].Get() == ksl::Value(0) &&
      s[v_scene_timer].Get().Real() < 1) {
    Fill(ksl, 0, 0, kFilmWidth, kFilmHeight, kBlack, 1);
  }
}
