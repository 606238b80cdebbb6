// dfs(), for the room the player points at: the shortest route from it through lit rooms that
// bar no passage to a room beside the hero. Stores the route's length as the room's food_cost
// (the rooms the hero enters, this one included), flags the route with in_path and tells in
// locked whether the room can be reached at all. Answers 0 when the hero was reached.
#include "game/map/generation/RoomSearch.h"

KV_GLOBAL(g_hero_x);
KV_GLOBAL(g_hero_y);
KV_VARIABLE(id);
KV_VARIABLE(neighbours);
KV_VARIABLE(value);
KV_VARIABLE(parent);
KV_VARIABLE(lit);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_VARIABLE(food_cost);
KV_VARIABLE(locked);
KV_FUNCTION(ds_list_add);
KV_FUNCTION(event_user);

using ksl::Value;
using namespace floor_gen;
using map_tiles::FieldOf;

namespace {

constexpr int32_t kPathEvent = 3;  // the room's user event that flags the route back to the target

}  // namespace

KV_SCRIPT(dfs) {
  const Value target = ksl.self[v_id].Get();
  const Value heroX = ksl.global[v_g_hero_x].Get(), heroY = ksl.global[v_g_hero_y].Get();
  const Value queue = ResetSearch(ksl);
  ksl.self[v_value] = 1;
  ksl.Call(f_ds_list_add, queue, target);
  bool reached = false;
  WalkQueue(ksl, queue, [&](const Value& cur) {
    const Value value = FieldOf(cur, v_value).Get();
    ForNeighbours(ksl, FieldOf(cur, v_neighbours).Get(), [&](const Value& n) {
      if (FieldOf(n, v_xpos).Get() == heroX && FieldOf(n, v_ypos).Get() == heroY) {
        FieldOf(target, v_food_cost) = value;
        FieldOf(target, v_locked) = false;
        ksl.With(cur, [&] { ksl.Call(f_event_user, kPathEvent); });
        reached = true;
        return false;
      }
      // An enemy or a structure that stands in the way (types 8, 15, 16, 23) bars the room, as does
      // the dark; the target and the hero's room need neither.
      if (FieldOf(n, v_value).Get() > value && !map_tiles::IsOneOf(RoomCellType(ksl, n), {30, 8, 16, 15, 23}) &&
          FieldOf(n, v_lit).Get().Truth()) {
        FieldOf(n, v_value) = value + Value(1);
        FieldOf(n, v_parent) = cur;
        ksl.Call(f_ds_list_add, queue, n);
      }
      return true;
    });
    return !reached;
  });
  if (reached) return 0;
  ksl.self[v_locked] = true;
  return Value();
}
