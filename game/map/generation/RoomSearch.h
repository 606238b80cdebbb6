// The room graph's breadth-first searches: the shared queue walked by index while it grows, each
// room's cell type, and the reset that starts every search.
#pragma once
#include <cstdint>

#include "game/map/generation/Floor.h"
#include "game/map/tiles/MapTiles.h"

KV_FUNCTION(ds_list_size);
KV_FUNCTION(ds_list_find_value);

namespace floor_gen {

// Resets every room's distance, parent and path flag and empties the queue; answers the queue.
ksl::Value ResetSearch(ksl::Context& ksl);
// The g_types entry of a room's cell.
ksl::Value RoomCellType(ksl::Context& ksl, const ksl::Value& room);

// Walks the queue from its first entry, reading its size anew at each step so that rooms appended
// on the way are walked too; stops early when visit(room) answers false.
template <class Visit>
void WalkQueue(ksl::Context& ksl, const ksl::Value& queue, Visit&& visit) {
  for (int32_t i = 0; i < ksl.Call(f_ds_list_size, queue).Int(); ++i) {
    if (!visit(ksl.Call(f_ds_list_find_value, queue, i))) return;
  }
}

// Calls each(n) for every neighbour of the room, in the order the links were made.
template <class Each>
void ForNeighbours(ksl::Context& ksl, const ksl::Value& neighbours, Each&& each) {
  const int32_t count = ksl.Call(f_ds_list_size, neighbours).Int();
  for (int32_t j = 0; j < count; ++j) {
    if (!each(ksl.Call(f_ds_list_find_value, neighbours, j))) return;
  }
}

}  // namespace floor_gen
