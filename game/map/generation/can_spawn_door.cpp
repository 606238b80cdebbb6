// can_spawn_door(), for a door: whether a switch may open it, that is, whether exactly one of the
// hero's start and the stairs down lies beyond it. A door of the start room, or of a room beside
// it, never qualifies.
#include "game/map/generation/RoomSearch.h"

KV_VARIABLE(parent_room);
KV_VARIABLE(second_parent_room);
KV_VARIABLE(neighbours);
KV_VARIABLE(xpos);
KV_VARIABLE(ypos);
KV_DECLARE_SCRIPT(check_reach);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace floor_gen;
using map_tiles::FieldOf;

namespace {

bool BesideStart(ksl::Context& ksl, const Value& room) {
  bool beside = false;
  ForNeighbours(ksl, FieldOf(room, v_neighbours).Get(), [&](const Value& n) {
    beside = RoomCellType(ksl, n) == Value(kHeroStart);
    return !beside;
  });
  return beside;
}

}  // namespace

KV_SCRIPT(can_spawn_door) {
  const Value a = ksl.self[v_parent_room].Get(), b = ksl.self[v_second_parent_room].Get();
  const Value ax = FieldOf(a, v_xpos).Get(), ay = FieldOf(a, v_ypos).Get();
  ksl.Call(ksl_Script_trace, "can_spawn_door", ax, ay);
  if (BesideStart(ksl, a) || BesideStart(ksl, b)) return false;
  const Value reach = ksl.Call(ksl_Script_check_reach, a, b);
  ksl.Call(ksl_Script_trace, "check_reach", ax, ay, FieldOf(b, v_xpos).Get(), FieldOf(b, v_ypos).Get());
  ksl.Call(ksl_Script_trace, "return", reach);
  return reach == Value(1) || reach == Value(2);
}
