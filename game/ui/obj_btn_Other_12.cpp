// obj_btn, user event 2 (click): the action of the button's type, then the click sound when the
// press asked for it. An action that stops ends the click before the sound. A button destroyed by
// its own action still finishes this event, so the tail reads and writes its fields.
#include "game/ui/ButtonActions.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(type);
KV_VARIABLE(sfx);

KV_DECLARE_SCRIPT(sound_play);

KV_OBJECT_EVENT(obj_btn, Other, 12) {
  const button_actions::Action action = button_actions::Find(buttons::TypeOf(ksl.self[v_type].Get()));
  if (action != nullptr && action(ksl) == button_actions::Flow::kStop) return;
  if (ksl.self[v_sfx].Get().Truth()) ksl.Call(ksl_Script_sound_play, buttons::kSoundClick);
  ksl.self[v_sfx] = false;
}
