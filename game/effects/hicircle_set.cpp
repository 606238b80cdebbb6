// hicircle_set(x, y, [width = 48]): opens the battle's spotlight onto (x, y); the lit disc closes in
// from its current size toward the width, as the battle object draws it.
#include "game/effects/Effects.h"

KV_VARIABLE(hicircle_state);
KV_VARIABLE(hicircle_x);
KV_VARIABLE(hicircle_y);
KV_VARIABLE(hicircle_width_dest);

namespace {
constexpr int32_t kOpening = 1;
constexpr int32_t kDefaultWidth = 48;
}  // namespace

KV_SCRIPT(hicircle_set) {
  const ksl::Value width = effects::Optional(args, 2, kDefaultWidth);
  ksl.With(effects::kObjBattle, [&] {
    ksl.self[v_hicircle_state] = kOpening;
    ksl.self[v_hicircle_x] = args[0];
    ksl.self[v_hicircle_y] = args[1];
    ksl.self[v_hicircle_width_dest] = width;
  });
  return ksl::Value();
}
