// obj_bunker_arrow, Create and user event 0: an arrow of the lock (the upper one turns its wheel
// up, the creator sets the lower one's direction to -1). A click starts its wheel's turn, or, in
// the middle of one, completes it at once and turns on in the arrow's direction; the arrow
// presses down and clicks with one of the three scroll sounds.
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(type);
KV_VARIABLE(dir);
KV_VARIABLE(hover_sound);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(scroll);
KV_VARIABLE(scroll_dir);
KV_FUNCTION(event_inherited);
KV_FUNCTION(event_user);
KV_FUNCTION(irandom);
KV_FUNCTION(string);
KV_FUNCTION(asset_get_index);

KV_DECLARE_SCRIPT(sound_play);

namespace {

using namespace assets;

}  // namespace

KV_OBJECT_EVENT(obj_bunker_arrow, Create, 0) {
  ksl.Call(f_event_inherited);
  ksl.self[v_dir] = 1;
  ksl.self[v_hover_sound] = kSoundHover;
}

KV_OBJECT_EVENT(obj_bunker_arrow, Other, 10) {
  using ksl::Value;
  const Value column = ksl.self[v_type].Get(), dir = ksl.self[v_dir].Get();
  ksl.With(kObjBunkerDisplay, [&] {
    auto& wheel = ksl.self;
    if (wheel[v_type].Get() != column) return;
    if (wheel[v_scroll].Get() != Value(0)) {
      ksl.Call(f_event_user, 0);  // the running turn completes in its own direction
    } else {
      wheel[v_scroll] = 1;
    }
    wheel[v_scroll_dir] = dir;
  });
  ksl.self[v_mouseover_time] = 0;
  const Value name = Value("snd_bunker_lock_scroll_") + ksl.Call(f_string, Value(1) + ksl.Call(f_irandom, 2));
  ksl.Call(ksl_Script_sound_play, ksl.Call(f_asset_get_index, name));
}
