// set_window_scale(): the window becomes the 480 x 270 screen times `g_window_scale`, centred
// on the display (halved toward minus infinity, so a window larger than the display starts left
// of and above it).
#include <cmath>
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_window_scale);
KV_GLOBAL(set_window_scale);
KV_FUNCTION(window_set_size);
KV_FUNCTION(window_set_position);
KV_FUNCTION(display_get_width);
KV_FUNCTION(display_get_height);

namespace {
constexpr double kBaseWidth = 480;
constexpr double kBaseHeight = 270;

int64_t Centred(double display, double size) { return static_cast<int64_t>(std::trunc(display - size)) >> 1; }
}  // namespace

KV_SCRIPT(set_window_scale) {
  const double s = ksl.global[v_g_window_scale].Get().Real();
  const double w = kBaseWidth * s, h = kBaseHeight * s;
  ksl.Call(f_window_set_size, w, h);
  const double x = double(Centred(ksl.Call(f_display_get_width).Real(), w));
  const double y = double(Centred(ksl.Call(f_display_get_height).Real(), h));
  ksl.Call(f_window_set_position, x, y);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(set_window_scale) {
  ksl.self[v_set_window_scale] = ksl.Method(ksl_Script_set_window_scale, ksl.self.Object());
  return ksl::Value();
}
