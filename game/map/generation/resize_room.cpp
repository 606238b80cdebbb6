// resize_room(cx, cy): phase 2 of a fixed floor. The cell's 5 x 4 room on its grid slot gets a
// drawn size that reaches past its slot and leaves its right and lower neighbours room for their
// smallest size; those neighbours then start right after it, wall beside wall.
#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_FUNCTION(irandom_range);
KV_DECLARE_SCRIPT(is_kohler_room);
KV_DECLARE_SCRIPT(is_islands_zone);
KV_DECLARE_SCRIPT(get_min_room_width);
KV_DECLARE_SCRIPT(get_min_room_height);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

namespace {
Value Larger(const Value& a, const Value& b) { return b > a ? b : a; }
}  // namespace

KV_SCRIPT(resize_room) {
  const int32_t cx = args[0].Int(), cy = args[1].Int();
  const Value room = RoomOf(ksl, cx, cy);
  if (!Found(room)) return Value();
  const int32_t slotColumn = ksl.Call(ksl_Script_is_kohler_room).Truth() ? 18 : 15;
  const TileRect r = RectOf(room);
  const int32_t dx = r.x - cx * 5 - slotColumn, dy = r.y - cy * 4 - 14;
  const Value rx = 5 - dx + 2, ry = 4 - dy + 2;
  const Value right = RoomOf(ksl, cx + 1, cy), below = RoomOf(ksl, cx, cy + 1);
  const Value mw = Found(right) ? ksl.Call(ksl_Script_get_min_room_width, cx + 1, cy) : Value(0);
  const Value mh = Found(below) ? ksl.Call(ksl_Script_get_min_room_height, cx, cy + 1) : Value(0);
  const Value tallest = Value(8 - dy) - mh;
  const Value hmax = ksl.Call(ksl_Script_is_islands_zone).Truth() ? Value(4) : tallest;
  const Value minHeight = ksl.Call(ksl_Script_get_min_room_height, cx, cy);
  const Value w = ksl.Call(f_irandom_range, Larger(rx, ksl.Call(ksl_Script_get_min_room_width, cx, cy)), Value(10 - dx) - mw);
  const Value hl = Larger(ry, minHeight);
  Value h = ksl.Call(f_irandom_range, hl, hmax);
  if (ksl.global[v_g_current_zone].Get() >= Value(4)) h = hl < hmax ? ksl.Call(f_irandom_range, hl, hmax) : minHeight;
  ksl.Call(ksl_Script_trace, "resized room", cx, cy, h, ry, minHeight, tallest);
  FieldOf(room, v_width) = w;
  FieldOf(room, v_height) = h;
  if (Found(right)) FieldOf(right, v_tile_x) = Value(r.x) + w;
  if (Found(below)) FieldOf(below, v_tile_y) = Value(r.y) + h;
  return Value();
}
