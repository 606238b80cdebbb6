// Least stand-in of set_window_scale(), until the window-scale code of this area is built: the
// window becomes 480 x 270 times g_window_scale, centred. The area's issue replaces it.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_window_scale);
KV_FUNCTION(window_set_size);
KV_FUNCTION(window_center);

KV_SCRIPT(set_window_scale) {
  ksl::LogCall("set_window_scale", args);
  const ksl::Value scale = ksl.global[v_g_window_scale].Get();
  ksl.Call(f_window_set_size, ksl::Value(480) * scale, ksl::Value(270) * scale);
  ksl.Call(f_window_center);
  return ksl::Value();
}
