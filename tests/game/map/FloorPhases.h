// The build driver's part that the tests and the benchmark stand in for, until the map
// controller's step runs it: with the controller as self, the room queue in order (phase 1), then
// the column-by-column scans of resizing (fixed floors without a room file), tiles, doors and
// shapes (zones 0-3), the deep floor's growth when the door scan ends (zones 0-2), the failure
// flag tested after every unit of phases 2-5, and on a failure the same floor started again with
// generate_floor(false), up to a cap of attempts. The filling phase (6) places a challenge
// floor's boss and its type 14 structure, or in order its start and stairs, a named digger, the
// key's enemy, one structure of every kind the zone allows, three enemies on the controller's
// count of tiers and a river; then the hero spot of every cell in the cell list's order.
#pragma once
#include "game/items/ItemRecord.h"
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(place_meeting);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_DECLARE_SCRIPT(deep_floor_create);
KV_GLOBAL(g_generation_stack);
KV_GLOBAL(g_generation_pointer);
KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_loading_level);
KV_GLOBAL(g_huge_room);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_rooms);
KV_GLOBAL(g_map_generation_error);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_delete);
KV_DECLARE_SCRIPT(generate_room);
KV_DECLARE_SCRIPT(generation_next_phase);
KV_DECLARE_SCRIPT(resize_room);
KV_DECLARE_SCRIPT(build_room);
KV_DECLARE_SCRIPT(connect_room);
KV_DECLARE_SCRIPT(curve_room);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(generate_floor);
KV_DECLARE_SCRIPT(occupy_cell);
KV_DECLARE_SCRIPT(is_boss_floor);
KV_GLOBAL(g_types);
KV_GLOBAL(g_map_cells);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_huge_room_x);
KV_GLOBAL(g_huge_room_y);
KV_GLOBAL(g_structure_zone);
KV_GLOBAL(g_max_whirpool_distance);
KV_GLOBAL(key);
KV_VARIABLE(enemy_tiers);
KV_VARIABLE(enemy_current);
KV_FUNCTION(array_create);

namespace floor_test {

// Phases 1-5 of one attempt, run for the map controller (self); false when the failure flag
// stopped them.
inline bool RunFloorPhases(ksl::Context& ksl) {
  using ksl::Value;
  auto& g = ksl.global;
  const auto failed = [&] { return g[v_g_map_generation_error].Get().Truth(); };
  const Value stack = g[v_g_generation_stack].Get();
  while (ksl.Call(f_ds_list_size, stack).Int() > 0) {
    Value e[6];
    for (int32_t i = 0; i < 6; ++i) e[i] = ksl.Call(f_ds_list_find_value, stack, i);
    for (int32_t i = 0; i < 6; ++i) ksl.Call(f_ds_list_delete, stack, 0);
    g[v_g_generation_pointer] = 0;
    ksl.Call(ksl_Script_generate_room, e[0], e[1], e[2], e[3], e[4], e[5]);
  }
  ksl.Call(ksl_Script_generation_next_phase);
  const bool resize = g[v_g_generation_from_file].Get().Truth() && !g[v_g_loading_level].Get().Truth();
  const bool huge = g[v_g_huge_room].Get().Truth();
  const bool chapterOne = ksl.Call(ksl_Script_get_chapter) == Value(1);
  const double zone = g[v_g_current_zone].Get().Real();
  // One phase's scan: the script for each cell of the floor, column by column.
  const auto scan = [&](CompiledScriptFunction script, bool skipHuge) {
    for (int32_t x = 0; x < 9; ++x) {
      for (int32_t y = 0; y < 9; ++y) {
        if (items::At(g[v_g_rooms].Get(), x, y) == Value(-1)) continue;
        const bool hugeCell = huge && x == 0 && (y == 0 || (chapterOne && y == 1));
        if (script != nullptr && !(skipHuge && hugeCell)) ksl.Call(script, x, y);
        if (failed()) return false;
      }
    }
    ksl.Call(ksl_Script_generation_next_phase);
    return true;
  };
  if (!scan(resize ? ksl_Script_resize_room : nullptr, true)) return false;
  if (!scan(ksl_Script_build_room, false) || !scan(ksl_Script_connect_room, false) || failed()) return false;
  if (zone != 3 && zone < 4) {
    constexpr int32_t kMapObject = 57, kDeepFloor = 48;
    ksl.With(kMapObject, [&] {
      if (!ksl.Call(f_place_meeting, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kDeepFloor).Truth()) {
        ksl.Call(ksl_Script_deep_floor_create);
      }
    });
  }
  if (zone < 4 && !scan(ksl_Script_curve_room, false)) return false;
  return !failed();
}

// The floor's start and its phases, started again with generate_floor(false) on a failure, up
// to `cap` attempts; the attempts made, negative when none succeeded. Run for the map controller.
inline int32_t BuildFloorPhases(ksl::Context& ksl, int32_t cap) {
  ksl.Call(ksl_Script_generate_floor);
  for (int32_t attempts = 1;; ++attempts) {
    if (RunFloorPhases(ksl)) return attempts;
    if (attempts >= cap) return -attempts;
    ksl.Call(ksl_Script_generate_floor, false);
  }
}

KV_LAMBDA(FloorBuildPhases) { return BuildFloorPhases(ksl, args[0].Int()); }

// A random floor's contents after its start and stairs, each placed where occupy_cell finds room.
inline void FillRandomFloor(ksl::Context& ksl) {
  using ksl::Value;
  auto& g = ksl.global;
  ksl.Call(ksl_Script_occupy_cell, 30, -1, -1, false, true, "corrupted_water_digger");
  g[v_key] = true;  // the next enemy carries the key, in a room on the start's side
  ksl.Call(ksl_Script_occupy_cell, 30, -1, -1, true);
  const Value zone = g[v_g_current_zone].Get();
  for (int32_t kind = 0; kind < 27; ++kind) {
    if (!items::At(g[v_g_structure_zone].Get(), kind, zone.Int()).Truth()) continue;
    g[v_g_max_whirpool_distance] = -1;
    ksl.Call(ksl_Script_occupy_cell, kind);
  }
  // The controller counts its enemies down; each takes the tier its count points at.
  ksl.self[v_enemy_tiers] = ksl.Call(f_array_create, 3, 0);
  for (int32_t i = 0; i < 3; ++i) ksl.self[v_enemy_tiers][i] = i + 1;
  for (int32_t left = 3; left > 0; --left) {
    ksl.self[v_enemy_current] = left;
    ksl.Call(ksl_Script_occupy_cell, 30);
  }
  ksl.self[v_enemy_current] = 0;
  ksl.Call(ksl_Script_occupy_cell, 7);
}

// Phase 6 of one attempt, run for the map controller; false when the failure flag stopped it.
inline bool RunFillingPhase(ksl::Context& ksl) {
  using ksl::Value;
  auto& g = ksl.global;
  if (g[v_g_challenge_mode].Get().Truth()) {
    if (ksl.Call(ksl_Script_is_boss_floor).Truth()) {
      ksl.Call(ksl_Script_occupy_cell, 34, g[v_g_huge_room_x].Get(), g[v_g_huge_room_y].Get());
      ksl.Call(ksl_Script_occupy_cell, 14);
    } else {
      // The start and the stairs go to the cells the floor start gave them.
      for (int32_t type : {31, 32}) {
        for (int32_t x = 0; x < 9; ++x) {
          for (int32_t y = 0; y < 9; ++y) {
            if (items::At(g[v_g_types].Get(), x, y) == Value(type)) ksl.Call(ksl_Script_occupy_cell, type, x, y);
          }
        }
      }
      FillRandomFloor(ksl);
    }
  }
  const Value cells = g[v_g_map_cells].Get();
  const int32_t count = ksl.Call(f_ds_list_size, cells).Int();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = ksl.Call(f_ds_list_find_value, cells, i).Int();
    ksl.Call(ksl_Script_occupy_cell, 33, n / 10, n % 10);
  }
  return !g[v_g_map_generation_error].Get().Truth();
}

// The floor's start and its phases 1-6, started again on a failure up to `cap` attempts; as
// BuildFloorPhases.
inline int32_t BuildFilledFloor(ksl::Context& ksl, int32_t cap) {
  ksl.Call(ksl_Script_generate_floor);
  for (int32_t attempts = 1;; ++attempts) {
    if (RunFloorPhases(ksl) && RunFillingPhase(ksl)) return attempts;
    if (attempts >= cap) return -attempts;
    ksl.Call(ksl_Script_generate_floor, false);
  }
}

}  // namespace floor_test
