// hicircle_reset([instant]): closes the battle's spotlight, widening the disc back to its full
// size; with instant true it is full at once and stops on the next frame.
#include "game/effects/Effects.h"

KV_VARIABLE(hicircle_state);
KV_VARIABLE(hicircle_width);
KV_VARIABLE(hicircle_width_max);

namespace {
constexpr int32_t kClosing = 2;
}  // namespace

KV_SCRIPT(hicircle_reset) {
  const bool instant = args.Count() > 0 && args[0] == ksl::Value(1);
  ksl.With(effects::kObjBattle, [&] {
    if (instant) ksl.self[v_hicircle_width] = ksl.self[v_hicircle_width_max].Get();
    ksl.self[v_hicircle_state] = kClosing;
  });
  return ksl::Value();
}
