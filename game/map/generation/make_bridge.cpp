// make_bridge(x, y, target_x, target_y, parent_room, steps): a line of bridge tiles from tile
// (x, y) towards the target, one tile a step: sideways until level with the target's column,
// downwards or upwards wherever the next sideways tile is a wall. A tile already bridged is kept,
// never doubled. The line ends at the target or when its steps run out (none for a count of 0 or
// less), walked in a loop so that a line held up by a wall costs no stack.
#include "game/map/generation/Rooms.h"

KV_VARIABLE(parent_room);
KV_FUNCTION(instance_position);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace map_tiles;

namespace {

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

bool Holds(ksl::Context& ksl, int32_t object, int32_t x, int32_t y) {
  return Found(ksl.Call(f_instance_position, x * kCell, y * kCell, object));
}

}  // namespace

KV_SCRIPT(make_bridge) {
  int32_t x = args[0].Int(), y = args[1].Int();
  const int32_t tx = args[2].Int(), ty = args[3].Int();
  const Value room = args[4];
  for (int32_t steps = args[5].Int();; --steps) {
    if (!Holds(ksl, kObjBridge, x, y)) {
      FieldOf(ksl.Call(ksl_Script_instance_create, x * kCell, y * kCell, kObjBridge), v_parent_room) = room;
    }
    if ((x == tx && y == ty) || steps <= 0) return Value();
    const int32_t sx = Sign(tx - x), sy = Sign(ty - y);
    ksl.Call(ksl_Script_trace, "make_bridge", x, y, tx, ty);
    if (sx != 0 && !Holds(ksl, kObjWall, x + sx, y)) {
      x += sx;
    } else {
      y += sy;
    }
  }
}
