// screen_flash(): starts (or restarts) the controller's white flash; the controller runs it.
#include "game/effects/Effects.h"

KV_GLOBAL(screen_flash);
KV_VARIABLE(flash_time);
KV_VARIABLE(flash_speed);

KV_SCRIPT(screen_flash) {
  ksl.With(effects::kObjControl, [&] { ksl.self[v_flash_time] = ksl.self[v_flash_speed].Get(); });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(screen_flash) {
  ksl.self[v_screen_flash] = ksl.Method(ksl_Script_screen_flash, ksl.self.Object());
  return ksl::Value();
}
