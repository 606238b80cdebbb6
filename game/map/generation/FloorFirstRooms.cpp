// The floor's first room, placed at once in the first existing cell by columns (not the hero's
// start on a boss floor), and the extra first rooms some campaign floors place beside it.
#include "game/map/generation/Floor.h"
#include "game/map/generation/FloorStart.h"

KV_GLOBAL(g_rooms);
KV_GLOBAL(g_types);
KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_huge_room);
KV_GLOBAL(g_huge_room_x);
KV_GLOBAL(g_huge_room_y);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_dungeon_floor);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(is_boss_floor);
KV_DECLARE_SCRIPT(is_kohler_room);
KV_DECLARE_SCRIPT(is_amethor_room);
KV_DECLARE_SCRIPT(get_min_room_width);
KV_DECLARE_SCRIPT(get_min_room_height);
KV_DECLARE_SCRIPT(generate_parent_room);

using ksl::Value;

namespace floor_gen {

namespace {

// A fixed floor's extra rooms as x, y pairs. Unused pairs are zero-filled and would read as cell
// (0, 0), so loops must stop at count.
struct ExtraRooms {
  const char* layout;
  int32_t cells[3][2];
  int32_t count;
};
constexpr ExtraRooms kExtraRooms[] = {
    {"Q3F1", {{5, 2}}, 1},
    {"Q3F2", {{5, 3}}, 1},
    {"Q3F3", {{5, 2}, {1, 3}}, 2},
    {"Q8F1", {{0, 5}, {3, 2}, {5, 6}}, 3},
    {"Q8F2", {{0, 3}, {1, 0}, {4, 5}}, 3},
    {"Q8F3", {{0, 2}, {1, 2}}, 2},
};

// Returns after the first placement, so at most one room is made here; a grid with no eligible
// cell places nothing.
void PlaceFirstRoom(ksl::Context& ksl) {
  auto& g = ksl.global;
  const bool boss = ksl.Call(ksl_Script_is_boss_floor).Truth();
  for (int32_t x = 0; x < kGrid; ++x) {
    for (int32_t y = 0; y < kGrid; ++y) {
      if (Cell(ksl, v_g_rooms, x, y) == Value(-1)) continue;
      if (boss && Cell(ksl, v_g_types, x, y) == Value(kHeroStart)) continue;
      Value width = ksl.Call(f_irandom_range, ksl.Call(ksl_Script_get_min_room_width, x, y), 5);
      Value height = ksl.Call(f_irandom_range, ksl.Call(ksl_Script_get_min_room_height, x, y), 4);
      // The smallest roll, 3 x 3, is widened to 4 x 3.
      if (width == Value(3) && height == Value(3)) width = 4;
      // A fixed floor discards both rolls, but they are still drawn and so advance the random
      // sequence.
      if (g[v_g_generation_from_file].Get().Truth()) {
        width = 5;
        height = 4;
      }
      if (g[v_g_huge_room].Get().Truth()) {
        // The huge size overrides the fixed one as well. Both room scripts are asked without a
        // cell and so judge the floor alone; with a cell they would compare it to g_huge_room_x
        // and g_huge_room_y, which are set only below.
        const bool wide = ksl.Call(ksl_Script_is_kohler_room).Truth() || ksl.Call(ksl_Script_is_amethor_room).Truth() ||
                          (g[v_g_current_quest].Get() == Value(8) && g[v_g_dungeon_floor].Get() == Value(4));
        width = wide ? 11 : 9;
        height = 8;
        g[v_g_huge_room_x] = x;
        g[v_g_huge_room_y] = y;
      }
      ksl.Call(ksl_Script_generate_parent_room, x, y, width, height);
      return;
    }
  }
}

}  // namespace

void PlaceFirstRooms(ksl::Context& ksl, const std::string& layout) {
  PlaceFirstRoom(ksl);
  if (!ksl.global[v_g_generation_from_file].Get().Truth()) return;
  for (const ExtraRooms& extra : kExtraRooms) {
    if (layout != extra.layout) continue;
    for (int32_t i = 0; i < extra.count; ++i) {
      // Only the cell is passed, without a size. Q3F3, for example, asks for (5, 2) and then (1,
      // 3).
      ksl.Call(ksl_Script_generate_parent_room, extra.cells[i][0], extra.cells[i][1]);
    }
  }
}

}  // namespace floor_gen
