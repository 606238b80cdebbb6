// set_lumeth_orb_price(): the witch's orb costs 10 coins less for each level of her building.
#include "game/town/Town.h"

KV_GLOBAL(g_lumeth_orb_price);
KV_GLOBAL(g_building_level);

KV_SCRIPT(set_lumeth_orb_price) {
  ksl.global[v_g_lumeth_orb_price] = ksl::Value(80) - ksl::Value(10) * ksl.global[v_g_building_level][town::kWitch].Get();
  return ksl::Value();
}
