// The random walk of a challenge floor: a start cell near the grid's middle, then 12 to 16 steps
// (one on a boss floor), each from a random cell of the floor to a free neighbour. The farthest
// cell by walk distance holds the stairs down; a boss floor gets one more cell opposite the step
// instead, so start, step and extra cell lie in a straight line through the start.
#include "game/map/generation/Floor.h"
#include "game/map/generation/FloorStart.h"

KV_GLOBAL(g_rooms);
KV_GLOBAL(g_types);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_GLOBAL(g_current_position);
KV_GLOBAL(g_current_distance);
KV_VARIABLE(ci);
KV_VARIABLE(cj);
KV_FUNCTION(irandom);
KV_FUNCTION(irandom_range);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(spawn_cell);
KV_DECLARE_SCRIPT(new_pos);
KV_DECLARE_SCRIPT(number_of_neighbors);
KV_DECLARE_SCRIPT(is_boss_floor);

using ksl::Value;

namespace floor_gen {

void LayRandomWalk(ksl::Context& ksl) {
  auto& g = ksl.global;
  const bool boss = ksl.Call(ksl_Script_is_boss_floor).Truth();
  int32_t steps = ksl.Call(f_irandom_range, 4, 8).Int() + 8;
  if (steps >= 81) steps = 81;
  if (boss) steps = 1;
  const int32_t sx = ksl.Call(f_irandom, 1).Int() == 1 ? 4 : 5;
  const int32_t sy = ksl.Call(f_irandom, 1).Int() == 1 ? 4 : 5;
  ksl.Call(ksl_Script_spawn_cell, sx * 10 + sy, 1);
  SetCell(ksl, v_g_types, sx, sy, kHeroStart);
  if (!g[v_g_quick_save].Get().Truth()) {
    g[v_g_hero_x] = sx;
    g[v_g_hero_y] = sy;
  }
  for (int32_t i = 0; i < steps; ++i) {
    ksl.Call(ksl_Script_new_pos);
    if (ksl.Call(ksl_Script_number_of_neighbors, g[v_g_current_position].Get()).Real() > 1) {
      ksl.Call(ksl_Script_new_pos, true);
    }
    ksl.Call(ksl_Script_spawn_cell, g[v_g_current_position].Get(), g[v_g_current_distance].Get());
  }
  // The first cell, column by column, with the largest distance.
  int32_t ci = 0, cj = 0;
  Value farthest = -1;
  for (int32_t x = 0; x < kGrid; ++x) {
    for (int32_t y = 0; y < kGrid; ++y) {
      const Value distance = Cell(ksl, v_g_rooms, x, y);
      if (distance > farthest) {
        farthest = distance;
        ci = x;
        cj = y;
      }
    }
  }
  ksl.self[v_ci] = ci;
  ksl.self[v_cj] = cj;
  if (!boss) {
    SetCell(ksl, v_g_types, ci, cj, kStairsDown);
    return;
  }
  // Opposite the walk's one step from the start, in both coordinates.
  const int32_t ex = 2 * sx - ci, ey = 2 * sy - cj;
  ksl.Call(f_show_debug_message, ("elevator! " + std::to_string(ex) + " " + std::to_string(ey)).c_str());
  ksl.Call(ksl_Script_spawn_cell, ex * 10 + ey, 1);
}

}  // namespace floor_gen
