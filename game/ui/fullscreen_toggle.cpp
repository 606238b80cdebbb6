// fullscreen_toggle(): full screen on when it was off and off when it was on, then the window
// sized and centred for the current scale again.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_fullscreen);
KV_GLOBAL(fullscreen_toggle);
KV_FUNCTION(window_set_fullscreen);

KV_DECLARE_SCRIPT(set_window_scale);

KV_SCRIPT(fullscreen_toggle) {
  ksl.global[v_g_fullscreen] = ksl.global[v_g_fullscreen].Get().Truth() ? 0 : 1;
  ksl.Call(f_window_set_fullscreen, ksl.global[v_g_fullscreen].Get());
  ksl.Call(ksl_Script_set_window_scale);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(fullscreen_toggle) {
  ksl.self[v_fullscreen_toggle] = ksl.Method(ksl_Script_fullscreen_toggle, ksl.self.Object());
  return ksl::Value();
}
