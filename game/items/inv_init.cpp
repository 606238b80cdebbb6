// inv_init(c): lays container c out empty, its nominal size plus six spare slots, and sets its
// fill count to 0; an equipment container (6-9) also clears its ring counters.
#include "game/items/ItemRecord.h"

KV_GLOBAL(inv_init);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_ring_value);
KV_GLOBAL(g_ring_count);
KV_GLOBAL(g_power_rings);
KV_GLOBAL(g_common_ring_count);

using namespace items;

KV_SCRIPT(inv_init) {
  const int32_t c = ContainerIndex(args[0]);
  if (c < 0) return ksl::Value();
  const int32_t last = ksl.global[v_g_inv_max_size][c].Get().Int() + kSpareSlots - 1;
  for (int32_t i = 0; i <= last; ++i) {
    const ksl::Member slot = ksl.global[ContainerGlobal(c)][i];
    slot.SetInner(kItemId, 0);
    slot.SetInner(kItemName, "");
    slot.SetInner(kItemDesc, "");
    slot.SetInner(kItemFrame, -1);
    slot.SetInner(kItemTag, -1);
    for (int32_t p = kItemDur; p < kRecordSize; ++p) slot.SetInner(p, 0);
  }
  ksl.global[v_g_inv_size][c] = 0;
  if (c > 5) {
    for (int32_t k = 0; k < 4; ++k) {
      ksl.global[v_g_ring_value][c].SetInner(k, 0);
      ksl.global[v_g_ring_count][c].SetInner(k, 0);
    }
    ksl.global[v_g_power_rings][c] = 0;
    ksl.global[v_g_common_ring_count][c] = 0;
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(inv_init) {
  ksl.self[v_inv_init] = ksl.Method(ksl_Script_inv_init, ksl.self.Object());
  return ksl::Value();
}
