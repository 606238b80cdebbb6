// town_was_upgraded(): true once any building has been raised above its first level.
#include "game/town/Town.h"

KV_GLOBAL(g_building_level);

KV_SCRIPT(town_was_upgraded) {
  for (int32_t building = 0; building < town::kBuildings; ++building) {
    if (ksl.global[v_g_building_level][building].Get() > ksl::Value(1)) return true;
  }
  return false;
}
