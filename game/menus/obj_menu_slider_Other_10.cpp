// obj_menu_slider, User event 0: the press grabs the knob.
#include "game/menus/PauseMenu.h"

KV_VARIABLE(dragged);

KV_DECLARE_SCRIPT(sound_play);

namespace {
constexpr int32_t kSoundGrab = 67;
}

KV_OBJECT_EVENT(obj_menu_slider, Other, 10) {
  ksl.Call(ksl_Script_sound_play, kSoundGrab);
  ksl.self[v_dragged] = true;
}
