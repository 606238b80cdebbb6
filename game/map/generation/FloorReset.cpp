// The floor generation state back at its start values (the per-cell arrays, the passage
// matrices, the extent and scroll limits, the special cells and the floor's play state), as
// every floor start, full or restart, leaves it.
#include <initializer_list>

#include "game/map/generation/Floor.h"
#include "game/map/generation/FloorStart.h"

KV_GLOBAL(g_rooms);
KV_GLOBAL(g_room_pos);
KV_GLOBAL(g_types);
KV_GLOBAL(g_enemy_names);
KV_GLOBAL(g_journal_index);
KV_GLOBAL(g_bunker_hints);
KV_GLOBAL(g_bridges);
KV_GLOBAL(g_whirlpools);
KV_GLOBAL(g_volcano);
KV_GLOBAL(g_geodes);
KV_GLOBAL(g_keys);
KV_GLOBAL(g_doors);
KV_GLOBAL(g_fog);
KV_GLOBAL(g_connection);
KV_GLOBAL(g_connected);
KV_GLOBAL(g_left_border);
KV_GLOBAL(g_top_border);
KV_GLOBAL(g_right_border);
KV_GLOBAL(g_bottom_border);
KV_GLOBAL(g_max_scroll_left);
KV_GLOBAL(g_max_scroll_top);
KV_GLOBAL(g_max_scroll_right);
KV_GLOBAL(g_max_scroll_bottom);
KV_GLOBAL(g_pearl_x);
KV_GLOBAL(g_pearl_y);
KV_GLOBAL(g_max_bridge_distance);
KV_GLOBAL(g_max_whirpool_distance);
KV_GLOBAL(g_food);
KV_GLOBAL(g_enemies);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_rest_used);
KV_GLOBAL(g_witch_orb_purchased);
KV_GLOBAL(g_smith_buff_purchased);
KV_GLOBAL(g_last_hero_x);
KV_GLOBAL(g_last_hero_y);
KV_FUNCTION(int64);

using ksl::Value;

namespace floor_gen {

// Replaces the arrays with new ones instead of clearing them, so a reference kept to an old grid
// no longer shows the floor. g_quick_save must already be set, since it decides whether the
// per-class flags are kept.
void ResetFloorState(ksl::Context& ksl) {
  auto& g = ksl.global;
  struct Grid {
    const ksl::Name& name;
    Value reset;
  };
  const Grid grids[] = {{v_g_rooms, -1},        {v_g_room_pos, false},     {v_g_types, -1},   {v_g_enemy_names, -1},
                        {v_g_journal_index, -1}, {v_g_bunker_hints, -1},   {v_g_bridges, false}, {v_g_whirlpools, -1},
                        {v_g_volcano, -1},       {v_g_geodes, -1},          {v_g_keys, -1},    {v_g_doors, -1},
                        {v_g_fog, true}};  // a new floor lies under fog until the hero nears its cells
  // Each global gets a table of its own, even where reset values match, so writing to one grid
  // leaves the others alone.
  for (const Grid& grid : grids) g[grid.name] = Table(ksl, kGrid, kGrid, grid.reset);
  // Both matrices are indexed by cell number, [from][to]; cell (3, 4) is row 34.
  g[v_g_connection] = Table(ksl, kCellNumbers, kCellNumbers, false);
  g[v_g_connected] = Table(ksl, kCellNumbers, kCellNumbers, false);
  // The lows start above any grid coordinate and the highs below, so the extent begins empty. The
  // value exceeds the int32 range, hence int64.
  const Value none = ksl.Call(f_int64, kNoCell);
  for (const ksl::Name* low : {&v_g_left_border, &v_g_top_border, &v_g_max_scroll_left, &v_g_max_scroll_top}) g[*low] = none;
  for (const ksl::Name* high : {&v_g_right_border, &v_g_bottom_border, &v_g_max_scroll_right, &v_g_max_scroll_bottom}) {
    g[*high] = -1;
  }
  g[v_g_pearl_x] = -1;
  g[v_g_pearl_y] = -1;
  g[v_g_max_bridge_distance] = 0;
  g[v_g_max_whirpool_distance] = -1;
  g[v_g_food] = 0;
  g[v_g_enemies] = 0;
  if (!g[v_g_quick_save].Get().Truth()) {
    const int32_t hero = g[v_g_character_class].Get().Int();
    for (const ksl::Name* flags : {&v_g_rest_used, &v_g_witch_orb_purchased, &v_g_smith_buff_purchased}) {
      // Only the current class's entry is cleared; the entries of other classes stay, and with
      // g_quick_save set this one does too.
      g[*flags][hero] = false;
    }
  }
  // Two entries each, at -100, which lies far off the 0..8 grid and so equals no cell's
  // coordinate.
  g[v_g_last_hero_x] = Filled(ksl, 2, -100);
  g[v_g_last_hero_y] = Filled(ksl, 2, -100);
}

}  // namespace floor_gen
