// obj_btn, user event 4 (pointer left): leaving the colour-scheme option takes its sample dice away.
#include "game/ui/Buttons.h"

KV_VARIABLE(type);
KV_VARIABLE(colorblind);
KV_FUNCTION(instance_destroy);

KV_OBJECT_EVENT(obj_btn, Other, 14) {
  if (ksl.self[v_type].Get() != ksl::Value(170)) return;
  ksl.With(buttons::kObjDie, [&] {
    if (ksl.self[v_colorblind].Get().Truth()) ksl.Call(f_instance_destroy);
  });
}
