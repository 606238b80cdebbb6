// can_spawn_bridge(room): whether the room may hold a bridge room or a web: a corridor between
// exactly two rooms, neither the stairs down, that every way from the hero's start to the stairs
// must pass.
#include "game/map/generation/RoomSearch.h"

KV_VARIABLE(neighbours);
KV_DECLARE_SCRIPT(check_reach);

using ksl::Value;
using namespace floor_gen;
using map_tiles::FieldOf;

KV_SCRIPT(can_spawn_bridge) {
  const Value room = args[0];
  const Value neighbours = FieldOf(room, v_neighbours).Get();
  if (ksl.Call(f_ds_list_size, neighbours) != Value(2)) return false;
  for (int32_t i = 0; i < 2; ++i) {
    if (RoomCellType(ksl, ksl.Call(f_ds_list_find_value, neighbours, i)) == Value(kStairsDown)) return false;
  }
  const Value reach = ksl.Call(ksl_Script_check_reach, room);
  return reach == Value(1) || reach == Value(2);
}
