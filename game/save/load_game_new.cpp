// load_game_new([preview]): the game's state back from the save map just read. Each key is read
// on its own and a missing one takes its default, so saves of any version load. A preview only
// fills what the slot list shows and answers true; a full load also rebuilds the heroes' bags,
// goes to the town or back into the run, and leaves the floor's doors, bridges and rooms as
// records on the stacks the map screen rebuilds the floor from.
#include <algorithm>
#include <initializer_list>

#include "game/save/Save.h"
#include "game/save/FloorRecords.h"
#include "game/save/SaveKeys.h"
#include "game/save/Savers.h"
#include "game/save/StructureFields.h"

// Pulls values by key through load_datapoint into globals, in an order where later steps lean on
// earlier ones: progress first, then hero choice, stock and bags, then the floor. Whether the save
// was in town, together with elevator_used, decides if the floor part is read at all. Globals are
// changed as the load goes, with no rollback; obj_save calls define_globals beforehand and turns a
// KVKSLException thrown from here into a refused load. Doors, bridges and rooms become record
// structs on three stacks, not live instances.
KV_GLOBAL(save_game_version);
KV_GLOBAL(filename);
KV_GLOBAL(in_town);
KV_GLOBAL(g_wounds);
KV_GLOBAL(checkpoint_save);
KV_GLOBAL(in_battle);
KV_GLOBAL(elevator_used);
KV_GLOBAL(g_ability_discovered);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(loading_challenge);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_starting_stamina);
KV_GLOBAL(current_bank_items);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(loading_checkpoint);
KV_GLOBAL(g_total_deaths);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(starting);
KV_VARIABLE(cleared);
KV_VARIABLE(open);
KV_FUNCTION(variable_global_set);
KV_FUNCTION(array_create);
KV_FUNCTION(instance_exists);
KV_DECLARE_SCRIPT(instance_create);
KV_FUNCTION(ds_stack_push);
KV_DECLARE_SCRIPT(load_datapoint);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(parce_quest_progression);
KV_DECLARE_SCRIPT(apply_town_upgrades);
KV_DECLARE_SCRIPT(return_to_town);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(read_items_data);
KV_DECLARE_SCRIPT(init_data);
KV_DECLARE_SCRIPT(run_start);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(define_structures_spawn_chance);
KV_DECLARE_SCRIPT(saved_door_record);
KV_DECLARE_SCRIPT(saved_bridge_record);
KV_DECLARE_SCRIPT(saved_room_record);

using ksl::Value;
using namespace save;

namespace {

constexpr int32_t kAbilities = 60;
constexpr int32_t kBuildings = 5;
constexpr int32_t kBags = 8;

// Read on a full load that reaches the floor part, never for a preview. A key the save lacks sets
// its global to 0, the fallback Read uses here.
constexpr GlobalKey kFloorKeys[] = {
    {"map_hero_x", "g_hero_x"},
    {"map_current_seed", "g_current_seed"},
    {"map_hero_y", "g_hero_y"},
    {"map_total_enemies", "g_total_enemies"},
    {"map_gold_collected", "g_gold_collected"},
    {"map_run_time", "g_run_time"},
};

Value Read(ksl::Context& ksl, const char* key, const Value& fallback = 0) {
  return ksl.Call(ksl_Script_load_datapoint, key, fallback);
}
template <size_t N>
void ReadGlobals(ksl::Context& ksl, const GlobalKey (&keys)[N]) {
  for (const GlobalKey& k : keys) ksl.Call(f_variable_global_set, k.global, Read(ksl, k.key));
}
bool Is(ksl::Context& ksl, const ksl::Name& flag) { return ksl.global[flag].Get().Truth(); }
void SetStamina(ksl::Context& ksl, const Value& stamina) { ksl.global[v_g_stat_value][kStamina].SetInner(0, stamina); }

// A new record struct made by its constructor from the entry's first `count` elements.
Value NewRecord(ksl::Context& ksl, CompiledScriptFunction constructor, const Value& entry, int32_t count) {
  // Five slots bound count: the callers pass 4 for a door and 5 for a bridge or room, after
  // checking that the entry is long enough.
  Value values[5];
  for (int32_t i = 0; i < count; ++i) values[i] = At(entry, i);
  return save::NewRecord(ksl, constructor, values, count);
}

// With the room record as self: the fields its structure type keeps, from its saved values.
void ApplyFields(ksl::Context& ksl, const Value& type, const Value& values) {
  const std::span<const SavedField> fields = SavedFieldsOf(type);
  // All or nothing: with fewer saved values than the type has fields, none is applied and the
  // record keeps what its constructor gave it. Surplus values are ignored.
  if (fields.empty() || LengthOf(ksl, values) < static_cast<int32_t>(fields.size())) return;
  for (size_t i = 0; i < fields.size(); ++i) SetSavedValue(ksl, fields[i], At(values, static_cast<int32_t>(i)));
}

void RestoreStartingFlags(ksl::Context& ksl) {
  const Value flags = Read(ksl, "map_items");
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  // At most two rows are used, and a missing or shorter list simply restores fewer flags.
  const int32_t kinds = std::min(LengthOf(ksl, flags), 2);
  for (int32_t k = 0; k < kinds; ++k) {
    // Row 0 is the hero's container in the first group of four, row 1 the one in the second: hero
    // 1 gives containers 3 and 7.
    const int32_t c = hero + 2 + 4 * k;
    const Value row = At(flags, k);
    // The smaller of the saved row and the container's present size, so neither is indexed past
    // its end.
    const int32_t slots = std::min(LengthOf(ksl, row), At(ksl.global[v_g_inv_max_size].Get(), c).Int());
    for (int32_t j = 0; j < slots; ++j) {
      ksl.With(kObjInvBtn, [&] {
        // A button is matched by slot in type and container in alignment; a slot without a
        // matching button drops its flag.
        if (ksl.self[v_type].Get() == Value(j) && ksl.self[v_alignment].Get() == Value(c)) ksl.self[v_starting] = At(row, j);
      });
    }
  }
}

void RestoreFloorRecords(ksl::Context& ksl) {
  const auto [rooms, doors, bridges] = BeginFloorRecords(ksl);
  const Value loose = Read(ksl, "map_items2");
  // Loose items go into container 0, which the bag loop in load_game_new never touches, as it
  // starts at 2.
  for (int32_t i = 0, n = LengthOf(ksl, loose); i < n; ++i) ksl.Call(ksl_Script_read_items_data, 0, At(loose, i));
  const Value doorData = Read(ksl, "map_door_data");
  for (int32_t i = 0, n = LengthOf(ksl, doorData); i < n; ++i) {
    const Value d = At(doorData, i);
    // A door entry with fewer than four elements is skipped, and the rest still load.
    if (LengthOf(ksl, d) >= 4) ksl.Call(f_ds_stack_push, doors, NewRecord(ksl, ksl_Script_saved_door_record, d, 4));
  }
  const Value bridgeData = Read(ksl, "map_bridge_data");
  for (int32_t i = 0, n = LengthOf(ksl, bridgeData); i < n; ++i) {
    const Value d = At(bridgeData, i);
    if (LengthOf(ksl, d) >= 5) ksl.Call(f_ds_stack_push, bridges, NewRecord(ksl, ksl_Script_saved_bridge_record, d, 5));
  }
  const Value roomData = Read(ksl, "map_room_data");
  for (int32_t i = 0, n = LengthOf(ksl, roomData); i < n; ++i) {
    const Value r = At(roomData, i);
    // Eight elements are needed: 0 to 4 feed the constructor, 4 serves again as the structure type
    // that selects the fields, 5 holds their values, 6 is cleared and 7 is open.
    if (LengthOf(ksl, r) < 8) continue;
    const Value record = NewRecord(ksl, ksl_Script_saved_room_record, r, 5);
    ksl.With(record, [&] {
      ApplyFields(ksl, At(r, 4), At(r, 5));
      ksl.self[v_cleared] = At(r, 6);
      ksl.self[v_open] = At(r, 7);
    });
    // Pushed once its fields and flags are set. A stack returns the last entry first, so rooms
    // come off in reverse of their saved order.
    ksl.Call(f_ds_stack_push, rooms, record);
  }
}

void FixUpStory(ksl::Context& ksl) {
  if (Is(ksl, v_loading_checkpoint)) {
    ksl.global[v_g_total_deaths] = true;
    // Cleared once used, so a later load does not repeat this branch unless the flag is set again.
    ksl.global[v_loading_checkpoint] = false;
  }
  if (!Is(ksl, v_g_challenge_mode)) FixUpQuestProgress(ksl, false);
}

}  // namespace

KV_SCRIPT(load_game_new) {
  // Unlike load_game, which takes any true second argument, this compares with 1: an argument of 2
  // means a full load.
  const bool preview = args.Count() > 0 && args[0] == Value(1);
  ksl.global[v_save_game_version] = Read(ksl, "game_version");
  ksl.global[v_filename] = Read(ksl, "filename");
  // A save without this key counts as in town, so it does not enter a run with no floor data
  // behind it.
  ksl.global[v_in_town] = Read(ksl, "in_town", 1);
  ksl.global[v_g_wounds][0] = Read(ksl, "wounds");
  if (!preview) ksl.global[v_checkpoint_save] = ksl.global[v_in_town].Get();
  ksl.global[v_in_battle] = 0;
  ReadGlobals(ksl, kProgressKeys);
  // Pads a shorter list from its end and leaves existing entries alone: 57 saved abilities gain
  // false at 57, 58 and 59.
  for (int32_t i = LengthOf(ksl, ksl.global[v_g_ability_discovered].Get()); i < kAbilities; ++i) {
    ksl.global[v_g_ability_discovered][i] = false;
  }
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  if (chapter == Value(2) || chapter == Value(3)) ksl.Call(ksl_Script_parce_quest_progression);
  // Read after the quest parsing, so a saved story value wins over anything that step put in the
  // same global.
  ReadGlobals(ksl, kStoryKeys);
  for (int32_t b = 0; b < kBuildings; ++b) ksl.Call(ksl_Script_apply_town_upgrades, b);
  ksl.global[v_current_bank_items] = Read(ksl, "bank");

  // Held in a local so that the branches below follow the saved place, even if a script called in
  // between changes the global.
  const bool town = Is(ksl, v_in_town);
  if (town && !preview) {
    ksl.Call(ksl_Script_return_to_town);
    if (Is(ksl, v_g_challenge_mode)) ksl.global[v_loading_challenge] = false;
  }
  if (!preview) ksl.Call(ksl_Script_select_character, ksl.global[v_g_character_class].Get(), Value());

  ReadGlobals(ksl, kStockKeys);
  // Set after select_character, so this value stands. It is the hero's starting stamina, replaced
  // by map_stat_value below when the floor part is read.
  SetStamina(ksl, At(ksl.global[v_g_starting_stamina].Get(), ksl.global[v_g_character_class].Get().Int()));
  ksl.Call(f_variable_global_set, "g_current_shop_items", Read(ksl, "shop"));
  // The fallback for buyback_index is an array of four 4s instead of the usual 0.
  const Value fours = ksl.Call(f_array_create, 4, 4);
  ksl.Call(f_variable_global_set, "g_buyback_index", Read(ksl, "buyback_index", fours));

  ksl.global[v_g_gold] = Read(ksl, "inv_gold");
  ksl.global[v_g_key_count] = Read(ksl, "inv_key_count");
  const Value bags = Read(ksl, "inv_array");
  for (int32_t i = 0, n = std::min(LengthOf(ksl, bags), kBags); i < n; ++i) {
    // Saved bag i belongs to container i + 2, so bags 0 to 7 fill containers 2 to 9. The container
    // is set up before its items are read; a preview skips that and passes its flag on to
    // read_items_data.
    if (!preview) ksl.Call(ksl_Script_inv_init, i + 2);
    const Value bag = At(bags, i);
    for (int32_t j = 0, m = LengthOf(ksl, bag); j < m; ++j) ksl.Call(ksl_Script_read_items_data, i + 2, At(bag, j), preview);
  }

  // A town save with elevator_used set also carries floor data: it gets init_data and the map
  // keys, but not run_start, the town object or the bottom bar.
  if (!town || Is(ksl, v_elevator_used)) {
    ksl.Call(ksl_Script_init_data);
    if (!town && !preview) ksl.Call(ksl_Script_run_start);
    if (!town) {
      if (!ksl.Call(f_instance_exists, kObjTown).Truth()) ksl.Call(ksl_Script_instance_create, 0, 0, kObjTown);
      ksl.Call(ksl_Script_toggle_bottom_bar, true);
    }
    ksl.Call(f_variable_global_set, "g_quick_save", Read(ksl, "quick_save", 1));
    // Replaces the wounds read at the top, which remain in force for a town save without the
    // elevator.
    ksl.global[v_g_wounds][0] = Read(ksl, "map_wounds");
    SetStamina(ksl, Read(ksl, "map_stat_value"));
    ksl.Call(f_variable_global_set, "g_dungeon_floor", Read(ksl, "map_dungeon_floor"));
    ksl.global[v_g_current_zone] = Read(ksl, "map_current_zone");
    // By now the floor number and zone are set; stopping here keeps a preview from building floor
    // records.
    if (preview) return true;
    ReadGlobals(ksl, kFloorKeys);
    RestoreStartingFlags(ksl);
    RestoreFloorRecords(ksl);
  } else if (preview) {
    return true;
  }
  FixUpStory(ksl);
  ksl.Call(ksl_Script_define_structures_spawn_chance);
  return Value();
}
