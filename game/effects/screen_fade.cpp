// screen_fade(): starts the controller's fade through black at its darkening start, one step's
// worth in; the controller advances, draws and ends it.
#include "game/effects/Effects.h"

KV_GLOBAL(screen_fade);
KV_VARIABLE(fade_time);
KV_VARIABLE(fade_speed);
KV_VARIABLE(fade_inc);
KV_VARIABLE(fade_skip);

KV_SCRIPT(screen_fade) {
  ksl.With(effects::kObjControl, [&] {
    ksl.self[v_fade_time] = ksl.self[v_fade_speed].Get();
    ksl.self[v_fade_inc] = 1;
    ksl.self[v_fade_skip] = 0;
  });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(screen_fade) {
  ksl.self[v_screen_fade] = ksl.Method(ksl_Script_screen_fade, ksl.self.Object());
  return ksl::Value();
}
