// get_challenge_mode_level(): the challenge level of the dungeon floor (1..5 over floors 1..9),
// undefined for any other floor.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_dungeon_floor);

KV_SCRIPT(get_challenge_mode_level) {
  static constexpr int32_t kLevelByFloor[] = {1, 1, 2, 3, 3, 3, 4, 5, 5};
  const ksl::Value floor = ksl.global[v_g_dungeon_floor].Get();
  for (int32_t f = 1; f <= 9; ++f) {
    if (floor == ksl::Value(f)) return kLevelByFloor[f - 1];
  }
  return ksl::Value();
}
