// is_islands_zone(): whether the floor lies in one of the island zones, the oasis and the lava.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_current_zone);

KV_SCRIPT(is_islands_zone) {
  const int32_t zone = int32_t(ksl.global[v_g_current_zone].Get().Real());
  return zone == 1 || zone == 2;
}
