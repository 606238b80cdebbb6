// save_inventory(buffer): the inventory block of a positional file: the purse, the keys, and the
// four heroes' bags and equipment (containers 2-9), each a count and its saved item numbers.
#include "game/save/Positional.h"
#include "game/save/Save.h"

KV_GLOBAL(g_gold);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_inv_size);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(write_items_data);

KV_SCRIPT(save_inventory) {
  save::FieldWriter out(ksl, args[0]);
  out.Put(save::Field::kU16, ksl.global[v_g_gold].Get());
  out.Put(save::Field::kU8, ksl.global[v_g_key_count].Get());
  for (int32_t c = save::kFirstBag; c < save::kFirstBag + save::kRecordedContainers; ++c) {
    const int32_t n = out.Count(save::At(ksl.global[v_g_inv_size].Get(), c).Int());
    const ksl::Value container = ksl.Call(ksl_Script_get_inv, c);
    for (int32_t j = 0; j < n; ++j) out.Text(ksl.Call(ksl_Script_write_items_data, j, container));
  }
  return ksl::Value();
}
