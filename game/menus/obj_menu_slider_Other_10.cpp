// obj_menu_slider, User event 0: the press grabs the knob.
#include "game/menus/PauseMenu.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(dragged);

KV_DECLARE_SCRIPT(sound_play);

namespace {
using namespace assets;
}

KV_OBJECT_EVENT(obj_menu_slider, Other, 10) {
  ksl.Call(ksl_Script_sound_play, kSoundGrab);
  ksl.self[v_dragged] = true;
}
