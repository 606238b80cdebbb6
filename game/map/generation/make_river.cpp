// make_river(x, y, segment, parent_room): lays a river of water tiles from tile (x, y), one tile
// a step, each step to the cheapest of its four neighbours (left, up, down, right on a tie): water
// and doors are dear, and so are other rooms' tiles outside the island zones; walls cost a
// little for the first three steps and nothing after, so the river runs into the room and then
// ends on the first wall it meets (the mouth, whose tile code stays 0). Each other tile's code
// holds the sides it joins. Walked in a loop, the tiles in the same order the step-by-step
// definition lays them; a river that meets no wall ends when it has as many tiles as the map.
#include "game/map/generation/Rooms.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(segment);
KV_VARIABLE(parent_room);
KV_VARIABLE(tile);
KV_FUNCTION(instance_position);
KV_FUNCTION(instance_number);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(is_islands_zone);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace map_tiles;

namespace {

using namespace assets;
constexpr int32_t kDear = 10;
// Left, up, down, right; the order breaks ties.
constexpr Step kFlow[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

Value Probe(ksl::Context& ksl, int32_t object, int32_t tx, int32_t ty) {
  return ksl.Call(f_instance_position, tx * kCell, ty * kCell, object);
}

}  // namespace

KV_SCRIPT(make_river) {
  int32_t x = args[0].Int(), y = args[1].Int(), segment = args[2].Int();
  const Value room = args[3];
  const bool islands = ksl.Call(ksl_Script_is_islands_zone).Truth();
  const int32_t last = segment + ksl.Call(f_instance_number, kObjMapObject).Int();
  for (;; ++segment) {
    ksl.Call(ksl_Script_trace, "make_river", x, y, segment, room);
    const Value water = ksl.Call(ksl_Script_instance_create, x * kCell, y * kCell, kObjWater);
    FieldOf(water, v_segment) = segment;
    FieldOf(water, v_parent_room) = room;
    if ((segment > 2 && Found(Probe(ksl, kObjWall, x, y))) || segment >= last) return Value();  // the mouth
    int32_t out = 0, in = -1, cheapest = 0;
    double best = 10000000000.0;
    for (int32_t d = 0; d < 4; ++d) {
      const int32_t nx = x + kFlow[d].dx, ny = y + kFlow[d].dy;
      const Value tileThere = Probe(ksl, kObjMapObject, nx, ny);
      const Value waterThere = Probe(ksl, kObjWater, nx, ny);
      if (Found(waterThere) && FieldOf(waterThere, v_segment).Get() == Value(segment - 1)) in = d;
      int32_t cost = 0;
      if (Found(waterThere) || Found(Probe(ksl, kObjDoor, nx, ny)) || !Found(tileThere)) {
        cost = kDear;
      } else if (FieldOf(tileThere, v_parent_room).Get() != room && !islands) {
        cost = kDear;
      } else if (Found(Probe(ksl, kObjWall, nx, ny))) {
        cost = segment < 4 ? 1 : 0;
      }
      if (cost < best) {
        best = cost;
        cheapest = d;
      }
    }
    out = cheapest;
    const auto joins = [&](int32_t dx, int32_t dy) {
      return (kFlow[out].dx == dx && kFlow[out].dy == dy) || (in >= 0 && kFlow[in].dx == dx && kFlow[in].dy == dy);
    };
    FieldOf(water, v_tile) = 80 + joins(0, -1) + 2 * joins(-1, 0) + 4 * joins(1, 0) + 8 * joins(0, 1);
    x += kFlow[out].dx;
    y += kFlow[out].dy;
  }
}
