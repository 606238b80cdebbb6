// obj_btn, user event 0 (press): the click action with its sound, then the hover ramp restarts.
#include "game/ui/Buttons.h"

KV_VARIABLE(sfx);
KV_VARIABLE(type);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(dialog_force_countdown);
KV_FUNCTION(event_user);

KV_OBJECT_EVENT(obj_btn, Other, 10) {
  auto& s = ksl.self;
  s[v_sfx] = true;
  ksl.Call(f_event_user, 2);
  const ksl::Value type = s[v_type].Get();
  if (type == ksl::Value(121)) return;
  if (type == ksl::Value(133)) {
    bool forced = false;
    ksl.With(buttons::kObjDialog, [&] { forced = forced || ksl.self[v_dialog_force_countdown].Get() > ksl::Value(0); });
    if (forced) return;
  }
  s[v_mouseover_time] = 0;
}
