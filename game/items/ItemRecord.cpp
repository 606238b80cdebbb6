// The ten container globals by number.
#include "game/items/ItemRecord.h"

#include <cmath>

KV_GLOBAL(g_l_inv);
KV_GLOBAL(g_e_inv);
KV_GLOBAL(g_inv_0);
KV_GLOBAL(g_inv_1);
KV_GLOBAL(g_inv_2);
KV_GLOBAL(g_inv_3);
KV_GLOBAL(g_inv_0eq);
KV_GLOBAL(g_inv_1eq);
KV_GLOBAL(g_inv_2eq);
KV_GLOBAL(g_inv_3eq);

namespace items {

const ksl::Name& ContainerGlobal(int32_t c) {
  static const ksl::Name* const kContainers[kContainerCount] = {&v_g_l_inv, &v_g_e_inv, &v_g_inv_0, &v_g_inv_1,
                                                                &v_g_inv_2, &v_g_inv_3, &v_g_inv_0eq, &v_g_inv_1eq,
                                                                &v_g_inv_2eq, &v_g_inv_3eq};
  return *kContainers[c];
}

int32_t ContainerIndex(const ksl::Value& c) {
  if (c.IsUndefined()) return -1;
  // A whole number in range is its own index, as the comparisons below find it.
  if (c.IsNumber() && c.Real() >= 0 && c.Real() < kContainerCount && c.Real() == std::floor(c.Real())) {
    return static_cast<int32_t>(c.Real());
  }
  for (int32_t i = 0; i < kContainerCount; ++i) {
    if (c == ksl::Value(i)) return i;
  }
  return -1;
}

}  // namespace items
