// deep_floor_create(chance = 3), run for a map tile: grows the deep floor. A tile with no deep
// neighbour seeds one with the chance in percent; beside deep floor the chance follows the count
// of deep neighbours, so the seeds grow into patches.
#include "game/map/tiles/MapTiles.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(place_meeting);
KV_FUNCTION(irandom);
KV_DECLARE_SCRIPT(instance_create);

using ksl::Value;
using namespace map_tiles;

KV_SCRIPT(deep_floor_create) {
  const Value chance = args.Count() > 0 ? args[0] : Value(3);
  const Value x = ksl.self[v_x].Get(), y = ksl.self[v_y].Get();
  constexpr Step kNeighbours[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
  int32_t deep = 0;
  for (const Step& d : kNeighbours) {
    deep += ksl.Call(f_place_meeting, x + Value(d.dx * kCell), y + Value(d.dy * kCell), kObjDeepFloor).Truth() ? 1 : 0;
  }
  const Value percent[5] = {chance, 60, 30, 50, 100};
  if (ksl.Call(f_irandom, 99) < percent[deep]) ksl.Call(ksl_Script_instance_create, x, y, kObjDeepFloor);
  return Value();
}
