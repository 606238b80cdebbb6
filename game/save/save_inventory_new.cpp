// save_inventory_new(): the inventory record of a save: the purse, the keys, the slot counts and
// the four heroes' bags and equipment (containers 2-9) as saved item numbers.
#include "game/save/Save.h"

KV_GLOBAL(g_gold);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_inv_size);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_DECLARE_SCRIPT(save_datapoint);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(write_items_data);

KV_SCRIPT(save_inventory_new) {
  ksl.Call(ksl_Script_save_datapoint, "inv_gold", ksl.global[v_g_gold].Get());
  ksl.Call(ksl_Script_save_datapoint, "inv_key_count", ksl.global[v_g_key_count].Get());
  const ksl::Value sizes = ksl.global[v_g_inv_size].Get();
  ksl.Call(ksl_Script_save_datapoint, "inv_size", sizes);
  const ksl::Value all = ksl.Call(f_array_create, save::kRecordedContainers, 0);
  for (int32_t i = 0; i < save::kRecordedContainers; ++i) {
    const int32_t k = i + save::kFirstBag;
    const ksl::Value container = ksl.Call(ksl_Script_get_inv, k);
    const int32_t slots = save::At(sizes, k).Int();
    const ksl::Value row = ksl.Call(f_array_create, slots, 0);
    for (int32_t s = 0; s < slots; ++s) ksl.Call(f_array_set, row, s, ksl.Call(ksl_Script_write_items_data, s, container));
    ksl.Call(f_array_set, all, i, row);
  }
  ksl.Call(ksl_Script_save_datapoint, "inv_array", all);
  return ksl::Value();
}
