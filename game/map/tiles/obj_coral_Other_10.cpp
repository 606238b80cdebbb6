// obj_coral, user event 0: the coral's tile in its colour's row (top pieces in rows 0-2, lower
// pieces in rows 3-5), joined on each side 12 pixels away to a coral of its very kind or a floor.
#include "game/map/tiles/MapTiles.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(top);
KV_VARIABLE(color);
KV_VARIABLE(object_index);
KV_FUNCTION(place_meeting);

using ksl::Value;
using namespace map_tiles;

KV_OBJECT_EVENT(obj_coral, Other, 10) {
  auto& self = ksl.self;
  const Value x = self[v_x].Get(), y = self[v_y].Get(), kind = self[v_object_index].Get();
  const auto joins = [&](int32_t dx, int32_t dy) {
    const Value px = x + Value(dx), py = y + Value(dy);
    return ksl.Call(f_place_meeting, px, py, kind).Truth() || ksl.Call(f_place_meeting, px, py, kObjFloor).Truth() ? 1 : 0;
  };
  const int32_t mask = joins(0, -kHalf) + 2 * joins(-kHalf, 0) + 4 * joins(kHalf, 0) + 8 * joins(0, kHalf);
  const int32_t row = self[v_color].Get().Int() + (self[v_top].Get().Truth() ? 0 : 3);
  self[v_tile] = mask + 16 * row;
}
