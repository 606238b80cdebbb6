// spawn_cell(cell, distance): the cell x * 10 + y joins the floor with its walk distance, widens
// the floor's extent and is appended to the cell list (again when it is there already).
#include "game/map/generation/Floor.h"

KV_GLOBAL(g_rooms);
KV_GLOBAL(g_map_cells);
KV_GLOBAL(g_left_border);
KV_GLOBAL(g_right_border);
KV_GLOBAL(g_top_border);
KV_GLOBAL(g_bottom_border);
KV_FUNCTION(ds_list_add);

using ksl::Value;
using namespace floor_gen;

KV_SCRIPT(spawn_cell) {
  const int32_t cell = args[0].Int();
  const int32_t x = cell / 10, y = cell % 10;
  auto& g = ksl.global;
  SetCell(ksl, v_g_rooms, x, y, args[1]);
  if (Value(x) < g[v_g_left_border].Get()) g[v_g_left_border] = x;
  if (Value(x) > g[v_g_right_border].Get()) g[v_g_right_border] = x;
  if (Value(y) < g[v_g_top_border].Get()) g[v_g_top_border] = y;
  if (Value(y) > g[v_g_bottom_border].Get()) g[v_g_bottom_border] = y;
  ksl.Call(f_ds_list_add, g[v_g_map_cells].Get(), cell);
  return Value();
}
