/*
 * Prepares the room records for a breadth-first search and looks up the cell type of a room from
 * its xpos and ypos.
 */
#include "game/map/generation/RoomSearch.h"

KV_GLOBAL(g_types);
KV_GLOBAL(g_taken_positions);
KV_VARIABLE(value);
KV_VARIABLE(in_path);
KV_VARIABLE(parent);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_FUNCTION(int64);
KV_FUNCTION(ds_list_clear);

using ksl::Value;
using map_tiles::FieldOf;

namespace floor_gen {

Value ResetSearch(ksl::Context& ksl) {
  const Value unreached = ksl.Call(f_int64, map_tiles::kUnreached);
  ksl.With(kObjRoom, [&] {
    ksl.self[v_value] = unreached;
    ksl.self[v_in_path] = false;
    ksl.self[v_parent] = -1;
  });
  // PlaceBridgeCrossing clears and fills this same global list, so one search must be finished
  // with it before another starts.
  const Value queue = ksl.global[v_g_taken_positions].Get();
  ksl.Call(f_ds_list_clear, queue);
  return queue;
}

Value RoomCellType(ksl::Context& ksl, const Value& room) {
  return Cell(ksl, v_g_types, FieldOf(room, v_xpos).Get().Int(), FieldOf(room, v_ypos).Get().Int());
}

}  // namespace floor_gen
