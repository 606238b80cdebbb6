// new_pos(restrict = false): the random walk's next cell, one step from a random cell of the
// floor, onto a free cell of the grid. With restrict the source prefers cells with at most one
// neighbour (up to 101 picks). Leaves the cell in g_current_position and its walk distance in
// g_current_distance.
#include "game/map/generation/Floor.h"

KV_GLOBAL(g_rooms);
KV_GLOBAL(g_map_cells);
KV_GLOBAL(g_current_position);
KV_GLOBAL(g_current_distance);
KV_FUNCTION(irandom);
KV_FUNCTION(random);
KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);
KV_FUNCTION(ds_list_find_index);

KV_DECLARE_SCRIPT(number_of_neighbors);

using ksl::Value;
using namespace floor_gen;

KV_SCRIPT(new_pos) {
  const bool restrict = args[0].Truth();
  const Value cells = ksl.global[v_g_map_cells].Get();
  int32_t x = 0, y = 0;
  do {
    Value picked;
    int32_t attempts = 0;
    do {
      const Value size = ksl.Call(f_ds_list_size, cells);
      picked = ksl.Call(f_ds_list_find_value, cells, ksl.Call(f_irandom, size - Value(1)));
      ++attempts;
    } while (restrict && ksl.Call(ksl_Script_number_of_neighbors, picked).Real() > 1 && attempts <= 100);
    x = picked.Int() / 10;
    y = picked.Int() % 10;
    ksl.global[v_g_current_distance] = Cell(ksl, v_g_rooms, x, y) + Value(1);
    const bool vertical = ksl.Call(f_random, 1) < Value(0.5);
    const int32_t step = ksl.Call(f_random, 1) < Value(0.5) ? 1 : -1;
    (vertical ? y : x) += step;
    ksl.global[v_g_current_position] = x * 10 + y;
  } while (x < 0 || x >= kGrid || y < 0 || y >= kGrid ||
           ksl.Call(f_ds_list_find_index, cells, x * 10 + y) != Value(-1));
  return Value();
}
