// check_reach(blocked, [from]): which of the stairs down (1) and the hero's start (2) a search of
// the room graph reaches. One argument bars the room and starts at its first neighbour; a from of
// -1 bars nothing and starts at the room; a from room starts there and only its first step into
// blocked is barred. Each reached room keeps its distance (1 at the start) and its parent.
#include "game/map/generation/RoomSearch.h"

KV_VARIABLE(neighbours);
KV_VARIABLE(value);
KV_VARIABLE(parent);
KV_FUNCTION(ds_list_add);

using ksl::Value;
using namespace floor_gen;
using map_tiles::FieldOf;
using map_tiles::Found;

KV_SCRIPT(check_reach) {
  const Value blocked = args[0];
  Value start = map_tiles::kNoone;
  bool edgeOnly = false;
  if (args.Count() > 1 && args[1] == Value(-1)) {
    start = blocked;
  } else if (args.Count() > 1) {
    start = args[1];
    edgeOnly = true;
  } else if (Found(blocked)) {
    start = ksl.Call(f_ds_list_find_value, FieldOf(blocked, v_neighbours).Get(), 0);
  }
  if (!Found(start)) return 0;

  const Value queue = ResetSearch(ksl);
  ksl.Call(f_ds_list_add, queue, start);
  FieldOf(start, v_value) = 1;
  bool stairs = false, heroStart = false;
  WalkQueue(ksl, queue, [&](const Value& cur) {
    const Value type = RoomCellType(ksl, cur);
    stairs |= type == Value(kStairsDown);
    heroStart |= type == Value(kHeroStart);
    const Value value = FieldOf(cur, v_value).Get();
    // From the start room, the passage into blocked is the one barred step of the from form.
    const bool fromStart = value == Value(1);
    ForNeighbours(ksl, FieldOf(cur, v_neighbours).Get(), [&](const Value& n) {
      const bool allowed = n != blocked || (edgeOnly && !fromStart);
      if (allowed && FieldOf(n, v_value).Get() > value) {
        FieldOf(n, v_value) = value + Value(1);
        FieldOf(n, v_parent) = cur;
        ksl.Call(f_ds_list_add, queue, n);
      }
      return true;
    });
    return true;
  });
  return int32_t(stairs) + 2 * int32_t(heroStart);
}
