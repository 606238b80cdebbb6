// save_map_state_to_buffer(): the map snapshot "map.hlm" in the save area, taken as the hero
// leaves the map for a battle or takes the elevator: the inventory record (not after the
// elevator) and the floor record, as one bare map text, or in the positional layout as its
// inventory and map blocks back to back. A later save away from the map merges it.
#include "game/save/Save.h"

KV_GLOBAL(save_content);
KV_GLOBAL(elevator_used);
KV_GLOBAL(DIP_new_saving);
KV_FUNCTION(buffer_create);
KV_FUNCTION(buffer_seek);
KV_FUNCTION(buffer_write);
KV_FUNCTION(buffer_save);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(ds_map_clear);
KV_FUNCTION(ds_map_write);
KV_DECLARE_SCRIPT(save_inventory_new);
KV_DECLARE_SCRIPT(save_map_state_new);
KV_DECLARE_SCRIPT(save_inventory);
KV_DECLARE_SCRIPT(save_map_state);

KV_SCRIPT(save_map_state_to_buffer) {
  const ksl::Value buffer = ksl.Call(f_buffer_create, 64, save::kBufferGrow, 1);
  ksl.Call(f_buffer_seek, buffer, 0, 0);
  const bool inventory = !ksl.global[v_elevator_used].Get().Truth();
  if (ksl.global[v_DIP_new_saving].Get().Truth()) {
    const ksl::Value map = ksl.global[v_save_content].Get();
    ksl.Call(f_ds_map_clear, map);
    if (inventory) ksl.Call(ksl_Script_save_inventory_new);
    ksl.Call(ksl_Script_save_map_state_new);
    ksl.Call(f_buffer_write, buffer, save::kBufferString, ksl.Call(f_ds_map_write, map));
  } else {
    if (inventory) ksl.Call(ksl_Script_save_inventory, buffer);
    ksl.Call(ksl_Script_save_map_state, buffer);
  }
  ksl.Call(f_buffer_save, buffer, save::kMapSnapshotFile);
  ksl.Call(f_buffer_delete, buffer);
  return ksl::Value();
}
