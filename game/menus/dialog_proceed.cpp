// dialog_proceed(): the open conversation moves on by one line (its box's animation starting
// again, no longer closing: a line that waited for the player's action reopens it even when its
// pointer box has gone already), then the tutorial's pointer box starts leaving from fully shown,
// its button kept just in front of it while it fades.
#include "game/menus/Menus.h"

KV_GLOBAL(dialog_proceed);
KV_VARIABLE(deleting);
KV_VARIABLE(time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(inc);
KV_VARIABLE(imgchar_spr_prev);
KV_VARIABLE(depth);
KV_VARIABLE(button);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_exists);

using namespace menus;

KV_SCRIPT(dialog_proceed) {
  ksl.With(kObjDialog, [&] {
    auto& s = ksl.self;
    // Cleared, not set: the box's Step and the pointer box's end both read the flag as "the box
    // is closing", and a box moving on to its next line is not.
    s[v_deleting] = false;
    s[v_time] = s[v_anim_speed].Get();
    s[v_inc] = 1;
    s[v_imgchar_spr_prev] = -1;
    ksl.Call(f_event_user, 0);
  });
  ksl.With(kObjDialogPointer, [&] {
    auto& s = ksl.self;
    s[v_time] = ksl::Value(1) - s[v_anim_speed].Get();
    s[v_inc] = -1;
    s[v_depth] = 0;
    const ksl::Value button = s[v_button].Get();
    if (!button.IsUndefined() && ksl.Call(f_instance_exists, button).Truth()) {
      ksl.With(button, [&] { ksl.self[v_depth] = -1; });
    }
  });
  return ksl::Value();
}

// The script file's body binds the script's name.
KV_GLOBAL_SCRIPT(dialog_proceed) {
  ksl.self[v_dialog_proceed] = ksl.Method(ksl_Script_dialog_proceed, ksl.self.Object());
  return ksl::Value();
}
