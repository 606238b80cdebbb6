// parallax_init(), run by the scene background: fills each parallax layer with its first pieces
// across the backdrop's 480 pixels, one per spacing of the layer, and starts the scrolling.
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(layers);
KV_VARIABLE(parallax_size);
KV_VARIABLE(parallax_time);
KV_VARIABLE(parallax_speed);

KV_DECLARE_SCRIPT(parallax_spawn_object);

namespace {
constexpr double kBackdropWidth = 480;
}  // namespace

KV_SCRIPT(parallax_init) {
  auto& s = ksl.self;
  s[v_parallax_speed] = 1;
  for (int32_t layer = 0; ksl::Value(layer) < s[v_layers].Get(); ++layer) {
    const ksl::Value size = s[v_parallax_size][layer].Get();
    const ksl::Value pieces = ksl::Value(kBackdropWidth) / size;
    for (int32_t j = 0; ksl::Value(j) < pieces; ++j) {
      ksl.Call(ksl_Script_parallax_spawn_object, layer, ksl::Value(j) * size);
      s[v_parallax_time][layer] = 1;
    }
  }
  return ksl::Value();
}
