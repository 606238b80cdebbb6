// save_map_state_new(): the floor record of a run in progress: the hero's place and run totals,
// the starting flags, the floor's loose items, and every locked door, moveable bridge and room
// cell with its structure's state.
#include <initializer_list>

#include "game/save/FloorRecords.h"
#include "game/save/Save.h"
#include "game/save/StructureFields.h"

// Scalars go straight into the keyed save map through `save_datapoint`, while items, doors,
// bridges and rooms are first gathered into script arrays and then stored under one key each. The
// door and room passes work on `self`, so their helpers must run while that instance is `self`.
// Every key used here is distinct, since a repeated key sounds a warning. Array lengths stand in
// for counts, so an empty floor list is still stored, as an empty array.
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_current_seed);
KV_GLOBAL(g_total_enemies);
KV_GLOBAL(g_gold_collected);
KV_GLOBAL(g_run_time);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_l_inv);
KV_GLOBAL(g_types);
KV_VARIABLE(id);
KV_VARIABLE(lock_opening);
KV_VARIABLE(moveable);
KV_VARIABLE(open);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(visited);
KV_VARIABLE(lit);
KV_VARIABLE(cleared);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);
KV_FUNCTION(variable_instance_exists);
KV_DECLARE_SCRIPT(save_datapoint);
KV_DECLARE_SCRIPT(save_map_items);
KV_DECLARE_SCRIPT(write_items_data);
KV_DECLARE_SCRIPT(find_current_room);

using ksl::Value;
using namespace save;

namespace {

Value NewArray(ksl::Context& ksl) { return ksl.Call(f_array_create, 0, 0); }
// Each value becomes one element, so an array passed here is nested rather than spread out.
void Push(ksl::Context& ksl, const Value& array, std::initializer_list<Value> values) {
  for (const Value& v : values) ksl.Call(f_array_push, array, v);
}
void Set(ksl::Context& ksl, const char* key, const Value& value) { ksl.Call(ksl_Script_save_datapoint, key, value); }

// Needs the door as `self`, because `DoorEnds` takes no instance.
void PushEnds(ksl::Context& ksl, const Value& entry) {
  const auto [x1, y1, x2, y2] = DoorEnds(ksl);
  Push(ksl, entry, {x1, y1, x2, y2});
}

// With the room instance as self: its record.
Value RoomRecord(ksl::Context& ksl, int32_t x, int32_t y) {
  // The room's own position picks its type and finds its structure; the record itself keeps the
  // `x` and `y` handed in by the cell walk.
  const Value xpos = ksl.self[v_xpos].Get();
  const Value ypos = ksl.self[v_ypos].Get();
  const Value t = At(ksl.global[v_g_types].Get(), xpos.Int(), ypos.Int());
  // These stay false for a room with no type, no structure, or a structure lacking the variable.
  Value cleared = false, open = false;
  Value structure;
  if (t != Value(-1)) {
    const Value found = ksl.Call(ksl_Script_find_current_room, t, xpos, ypos);
    if (found != Value(-1) && !found.IsUndefined()) {
      structure = found;
      // `self` is the structure only inside this block, so its flags are copied out to the locals
      // here; `visited` and `lit` are read from the room afterwards.
      ksl.With(structure, [&] {
        const Value me = ksl.self[v_id].Get();
        if (ksl.Call(f_variable_instance_exists, me, "cleared").Truth()) cleared = ksl.self[v_cleared].Get();
        if (ksl.Call(f_variable_instance_exists, me, "open").Truth()) open = ksl.self[v_open].Get();
      });
    }
  }
  // The type's fields, the structure's only where it stands.
  SavedValues values;
  // With no fallback given, only the first `n` values count, so the loop below goes by `n` and not
  // by the type's field list.
  const size_t n = GatherSavedValues(ksl, SavedFieldsOf(Value(t.Int())), structure, nullptr, values);
  const Value extras = NewArray(ksl);
  for (size_t i = 0; i < n; ++i) Push(ksl, extras, {values[i]});
  const Value record = NewArray(ksl);
  // Position carries the meaning: `extras` is always element 5, one nested array whatever its
  // length, so `cleared` and `open` stay at 6 and 7.
  Push(ksl, record, {x, y, ksl.self[v_visited].Get(), ksl.self[v_lit].Get(), t, extras, cleared, open});
  return record;
}

}  // namespace

KV_SCRIPT(save_map_state_new) {
  Set(ksl, "quick_save", true);
  Set(ksl, "map_wounds", At(ksl.global[v_g_wounds].Get(), 0));
  Set(ksl, "map_stat_value", At(ksl.global[v_g_stat_value].Get(), kStamina, 0));
  Set(ksl, "map_dungeon_floor", ksl.global[v_g_dungeon_floor].Get());
  Set(ksl, "map_current_zone", ksl.global[v_g_current_zone].Get());
  Set(ksl, "map_hero_x", ksl.global[v_g_hero_x].Get());
  Set(ksl, "map_hero_y", ksl.global[v_g_hero_y].Get());
  Set(ksl, "map_current_seed", ksl.global[v_g_current_seed].Get());
  Set(ksl, "map_total_enemies", ksl.global[v_g_total_enemies].Get());
  Set(ksl, "map_gold_collected", ksl.global[v_g_gold_collected].Get());
  Set(ksl, "map_run_time", ksl.global[v_g_run_time].Get());
  ksl.Call(ksl_Script_save_map_items);

  const Value loose = NewArray(ksl);
  const Value floorItems = ksl.global[v_g_l_inv].Get();
  const int32_t slots = At(ksl.global[v_g_inv_size].Get(), 0).Int();
  // One entry per slot in order, so with 3 slots, entry 2 is slot 2.
  for (int32_t s = 0; s < slots; ++s) Push(ksl, loose, {ksl.Call(ksl_Script_write_items_data, s, floorItems)});
  Set(ksl, "map_items2", loose);

  const Value doors = NewArray(ksl);
  const Value bridges = NewArray(ksl);
  ksl.With(kObjDoor, [&] {
    if (ksl.self[v_lock_opening].Get() > Value(0)) {
      const Value entry = NewArray(ksl);
      PushEnds(ksl, entry);
      Push(ksl, doors, {entry});
    }
    // Tested separately from the lock, so a door that is both locked and moveable lands in both
    // lists: four elements there, five here with `open` last.
    if (ksl.self[v_moveable].Get().Truth()) {
      const Value entry = NewArray(ksl);
      PushEnds(ksl, entry);
      Push(ksl, entry, {ksl.self[v_open].Get()});
      Push(ksl, bridges, {entry});
    }
  });

  const Value rooms = NewArray(ksl);
  ForEachRoomCell(ksl, [&](int32_t x, int32_t y) { Push(ksl, rooms, {RoomRecord(ksl, x, y)}); });
  Set(ksl, "map_door_data", doors);
  Set(ksl, "map_bridge_data", bridges);
  Set(ksl, "map_room_data", rooms);
  return ksl::Value();
}
