/*
 * Collects a run as key and value pairs by sending each through save_datapoint, and calls further
 * save scripts for the bank, inventory and map. WriteRunKeys is the entry: the common keys are
 * always written, then the room and a few flags decide whether inventory, live map state, a short
 * map set or the stored map snapshot is added. Nothing here writes a file.
 */
#include "game/save/SaveKeys.h"

#include "game/save/Save.h"

KV_GLOBAL(in_town);
KV_GLOBAL(g_wounds);
KV_GLOBAL(elevator_used);
KV_GLOBAL(in_building);
KV_GLOBAL(g_current_building);
KV_GLOBAL(current_bank_items);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(boss_slain);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_total_enemies);
KV_GLOBAL(g_gold_collected);
KV_GLOBAL(g_run_time);
KV_VARIABLE(room);
KV_FUNCTION(variable_global_get);
KV_FUNCTION(buffer_load);
KV_FUNCTION(buffer_read);
KV_FUNCTION(buffer_delete);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_read);
KV_FUNCTION(ds_map_keys_to_array);
KV_FUNCTION(ds_map_values_to_array);
KV_FUNCTION(ds_map_destroy);
KV_DECLARE_SCRIPT(save_datapoint);
KV_DECLARE_SCRIPT(date_current_filename);
KV_DECLARE_SCRIPT(save_bank_items);
KV_DECLARE_SCRIPT(save_inventory_new);
KV_DECLARE_SCRIPT(save_map_state_new);
KV_DECLARE_SCRIPT(save_map_items);
KV_DECLARE_SCRIPT(is_boss_floor);

using ksl::Value;

namespace save {
namespace {

constexpr int32_t kBankBuilding = 1;

void Set(ksl::Context& ksl, const Value& key, const Value& value) { ksl.Call(ksl_Script_save_datapoint, key, value); }
// The globals are looked up by their name as text at run time, so renaming a global means changing
// its table entry too; the compiler will not notice a mismatch. The table's length comes from its
// type.
template <size_t N>
void SetGlobals(ksl::Context& ksl, const GlobalKey (&keys)[N]) {
  for (const GlobalKey& k : keys) Set(ksl, k.key, ksl.Call(f_variable_global_get, k.global));
}
bool In(ksl::Context& ksl, const ksl::Name& flag) { return ksl.global[flag].Get().Truth(); }

void WriteCommonKeys(ksl::Context& ksl, const Value& room) {
  Set(ksl, "game_version", kGameVersion);
  Set(ksl, "filename", ksl.Call(ksl_Script_date_current_filename));
  Set(ksl, "in_town", ksl.global[v_in_town].Get());
  Set(ksl, "wounds", At(ksl.global[v_g_wounds].Get(), 0));
  Set(ksl, "in_battle", room == Value(kRoomBattle) || room == Value(kRoomSpoils) ? 1 : 0);
  SetGlobals(ksl, kProgressKeys);
  SetGlobals(ksl, kStoryKeys);
  // The script runs only inside building 1, and before current_bank_items is read for the bank
  // key, so a change it makes to that global is part of the save.
  if (In(ksl, v_in_building) && ksl.global[v_g_current_building].Get() == Value(kBankBuilding)) {
    ksl.Call(ksl_Script_save_bank_items);
  }
  Set(ksl, "bank", ksl.global[v_current_bank_items].Get());
  SetGlobals(ksl, kStockKeys);
  Set(ksl, "shop", ksl.Call(f_variable_global_get, "g_current_shop_items"));
  Set(ksl, "buyback_index", ksl.Call(f_variable_global_get, "g_buyback_index"));
}

// The short map set of a challenge run saved after its boss fell off a boss floor.
void WriteShortMapSet(ksl::Context& ksl) {
  Set(ksl, "quick_save", false);
  Set(ksl, "map_wounds", At(ksl.global[v_g_wounds].Get(), 0));
  // Only the hero's stamina, cell [4][0], goes under this key, not the whole stat table.
  Set(ksl, "map_stat_value", At(ksl.global[v_g_stat_value].Get(), kStamina, 0));
  Set(ksl, "map_dungeon_floor", ksl.global[v_g_dungeon_floor].Get());
  Set(ksl, "map_current_zone", ksl.global[v_g_current_zone].Get());
  Set(ksl, "map_current_seed", -1);
  Set(ksl, "map_total_enemies", ksl.global[v_g_total_enemies].Get());
  Set(ksl, "map_gold_collected", ksl.global[v_g_gold_collected].Get());
  Set(ksl, "map_run_time", ksl.global[v_g_run_time].Get());
  ksl.Call(ksl_Script_save_map_items);
}

// Every key of the map snapshot, when there is one.
void MergeMapSnapshot(ksl::Context& ksl) {
  const Value b = ksl.Call(f_buffer_load, kMapSnapshotFile);
  // A load result of -1 means there was no snapshot to read, and the save then simply gets no map
  // keys from here.
  if (b != Value(-1)) {
    const Value m = ksl.Call(f_ds_map_create);
    // The snapshot starts directly with its map text, so one read is enough; the keyed files read
    // by ReadContainer have a version text in front.
    ksl.Call(f_ds_map_read, m, ksl.Call(f_buffer_read, b, kBufferString));
    const Value keys = ksl.Call(f_ds_map_keys_to_array, m);
    const Value values = ksl.Call(f_ds_map_values_to_array, m);
    const int32_t n = LengthOf(ksl, values);
    // Keys and values are paired by index, which works because both arrays were taken from the
    // same map with no change in between.
    for (int32_t i = 0; i < n; ++i) Set(ksl, At(keys, i), At(values, i));
    // The temporary map and the buffer belong to this function and are released only after the
    // last pair has been handed on.
    ksl.Call(f_ds_map_destroy, m);
    ksl.Call(f_buffer_delete, b);
  }
}

}  // namespace

// On the map outside town this adds inventory and live map state. In town it adds the inventory,
// plus a map set if the elevator was used. In battle or spoils it adds only a map set, since the
// map room is not the current one there. In any other room outside town the common keys are all
// that is written.
void WriteRunKeys(ksl::Context& ksl) {
  const Value room = ksl::BuiltInVariable(v_room);
  const bool town = In(ksl, v_in_town);
  const bool battle = room == Value(kRoomBattle) || room == Value(kRoomSpoils);
  WriteCommonKeys(ksl, room);
  if (room == Value(kRoomMap) || town) ksl.Call(ksl_Script_save_inventory_new);
  if (!town && room == Value(kRoomMap)) ksl.Call(ksl_Script_save_map_state_new);
  if ((In(ksl, v_elevator_used) && town) || battle) {
    // The short set needs all three conditions: challenge mode, a slain boss and a floor that is
    // not a boss floor. If one fails, the snapshot is merged instead, so a save never gets both.
    if (In(ksl, v_g_challenge_mode) && In(ksl, v_boss_slain) && !ksl.Call(ksl_Script_is_boss_floor).Truth()) {
      WriteShortMapSet(ksl);
    } else {
      MergeMapSnapshot(ksl);
    }
  }
}

}  // namespace save
