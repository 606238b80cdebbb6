// obj_dialog_pointer, Step: the slide in and out, and Space as the panel's button. A panel that
// has slid out is gone and lets its conversation go on. Space counts only while the panel comes
// in or stays: during the slide-out the line has already moved on, and a second press would pass
// over the next one unseen.
#include "game/tutorial/Tutorial.h"

KV_VARIABLE(time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(inc);
KV_VARIABLE(button);
KV_VARIABLE(type);
KV_VARIABLE(deleting);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(dialog_proceed);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace tutorial;

KV_OBJECT_EVENT(obj_dialog_pointer, Step, 0) {
  auto& s = ksl.self;
  if (s[v_time].Get() > Value(0)) {
    s[v_time] += s[v_anim_speed].Get() * s[v_inc].Get();
    if (s[v_time].Get() <= Value(0)) {
      ksl.Call(f_instance_destroy);
      ksl.With(kObjDialog, [&] { ksl.self[v_deleting] = false; });
    }
  }
  const Value button = s[v_button].Get();
  if (!Live(ksl, button) || s[v_inc].Get() != Value(1) || s[v_time].Get() == Value(1)) return;
  if (!ksl.Call(f_keyboard_check_pressed, kKeySpace).Truth()) return;
  bool twoPages = false;
  ksl.With(button, [&] { twoPages = ksl.self[v_type].Get() == Value(kBtnTwoPages); });
  if (twoPages) {
    ksl.With(button, [&] { ksl.Call(f_event_user, 2); });
  } else {
    ksl.Call(ksl_Script_dialog_proceed);
    ksl.With(kObjDialog, [&] { ksl.self[v_deleting] = true; });
  }
  ksl.Call(ksl_Script_sound_play, kSoundClick);
}
