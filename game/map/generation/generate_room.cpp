// generate_room(x, y, cx, cy, w, h): phase 1 of a floor build. Records the room of cell (cx, cy)
// at tile (x, y), w x h tiles, and queues a sized room for each neighbour cell of the plan that is
// joined to it and not queued yet, trying right, left, bottom and top. A room stepped to beside
// a room already placed borrows its rows from it, so their sides line up for a door. A room
// file's floor queues every room itself: its rooms are only recorded.
#include <algorithm>

#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_rooms);
KV_GLOBAL(g_room_pos);
KV_GLOBAL(g_room_spacing);
KV_GLOBAL(g_loading_level);
KV_GLOBAL(g_map_generation_error);
KV_VARIABLE(tile_x);
KV_VARIABLE(tile_y);
KV_VARIABLE(width);
KV_VARIABLE(height);
KV_VARIABLE(next_room_x);
KV_VARIABLE(next_room_y);
KV_VARIABLE(next_room_width);
KV_VARIABLE(next_room_height);
KV_FUNCTION(irandom_range);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(check_connection);
KV_DECLARE_SCRIPT(define_room_size);
KV_DECLARE_SCRIPT(generation_stack_add);
KV_DECLARE_SCRIPT(get_min_room_width);
KV_DECLARE_SCRIPT(get_min_room_height);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

namespace {

Value Larger(const Value& a, const Value& b) { return b > a ? b : a; }

bool Joined(ksl::Context& ksl, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return ksl.Call(ksl_Script_check_connection, x1, y1, x2, y2).Truth();
}

// The placed room of cell (x, y) when it is joined to cell t; noone otherwise.
Value JoinedRoom(ksl::Context& ksl, int32_t tx, int32_t ty, int32_t x, int32_t y) {
  const Value room = RoomOf(ksl, x, y);
  return Found(room) && Joined(ksl, tx, ty, x, y) ? room : Value(kNoone);
}

// The room being stepped from.
struct From {
  int32_t x, y, cx, cy, w, h, s;
};

// The right or left step's presets: a room above or below the target, joined to it, gives the
// new room its rows. Returns whether one was taken; ty is the new room's row.
bool SideRowPresets(ksl::Context& ksl, const From& f, int32_t tc, int32_t bound, Value& ty) {
  auto& self = ksl.self;
  bool taken = false;
  const auto sizes = [&](const TileRect& e, const Value& heightFloor) {
    const Value ex = e.x + e.width - f.s;
    self[v_next_room_width] =
        Larger(ksl.Call(f_irandom_range, ksl.Call(ksl_Script_get_min_room_width, tc, f.cy), 5), Value(f.x) - ex + Value(3));
    self[v_next_room_height] =
        Larger(ksl.Call(f_irandom_range, ksl.Call(ksl_Script_get_min_room_height, tc, f.cy), bound), heightFloor);
  };
  const Value upper = JoinedRoom(ksl, tc, f.cy, tc, f.cy - 1);
  if (Found(upper)) {
    const TileRect e = RectOf(upper);
    ty = e.y + e.height - f.s;
    sizes(e, Value(f.y) - ty + Value(3));
    taken = true;
    ksl.Call(ksl_Script_trace, "borrowed y from top tile", ty);
  }
  const Value lower = JoinedRoom(ksl, tc, f.cy, tc, f.cy + 1);
  if (Found(lower)) {
    const TileRect e = RectOf(lower);
    const int32_t m = std::min(e.y - 2, f.y + f.h - 1);
    sizes(e, Value(e.y - m + 2));
    ty = Value(e.y) - self[v_next_room_height].Get() + Value(f.s);
    taken = true;
    ksl.Call(ksl_Script_trace, "borrowed y from bottom tile", ty);
  }
  return taken;
}

// The bottom step's preset: rooms beside the target, below the room stepped from, set the
// least height.
void BottomPreset(ksl::Context& ksl, const From& f) {
  const int32_t tx = f.cx, ty = f.cy + 1;
  Value height = -1;
  for (const int32_t side : {f.cx + 1, f.cx - 1}) {
    const Value room = RoomOf(ksl, side, ty);
    if (!Found(room) || !Cell(ksl, v_g_rooms, side, ty).Truth() || !Joined(ksl, tx, ty, side, ty)) continue;
    const TileRect e = RectOf(room);
    height = Larger(Larger(Value(e.y + e.height + 2 - f.y), ksl.Call(ksl_Script_get_min_room_height, tx, ty)), height);
  }
  if (height != Value(-1)) height = ksl.Call(f_irandom_range, height, 4);
  ksl.self[v_next_room_height] = height;
}

// One step to cell (tx, ty): the new room's rectangle queued when its size could be chosen.
void StepTo(ksl::Context& ksl, const From& f, int32_t tx, int32_t ty, int32_t direction) {
  static const char* const kTraces[4] = {"step right", "step left", "step bottom", "step top"};
  auto& self = ksl.self;
  if (tx < 0 || tx >= kGrid || ty < 0 || ty >= kGrid) return;
  if (!Cell(ksl, v_g_rooms, tx, ty).Truth() || Cell(ksl, v_g_room_pos, tx, ty).Truth()) return;
  if (Found(RoomOf(ksl, tx, ty)) || !Joined(ksl, f.cx, f.cy, tx, ty)) return;
  self[v_next_room_width] = -1;
  self[v_next_room_height] = -1;
  switch (direction) {
    case 0:
    case 1: {
      Value row = f.y;
      const bool preset = SideRowPresets(ksl, f, tx, direction == 0 ? 4 : 5, row);
      const Value x = direction == 0 ? Value(f.x + f.w - f.s) : Value(f.x);
      ksl.Call(ksl_Script_define_room_size, x, row, f.w, f.h, tx, ty, true, direction == 1, preset);
      break;
    }
    case 2:
      BottomPreset(ksl, f);
      ksl.Call(ksl_Script_define_room_size, f.x, f.y + f.h - f.s, f.w, f.h, tx, ty, false, false);
      break;
    default:
      ksl.Call(ksl_Script_define_room_size, f.x, f.y, f.w, f.h, tx, ty, false, true);
      break;
  }
  if (!(self[v_next_room_width].Get() > Value(0))) return;
  ksl.Call(ksl_Script_trace, kTraces[direction], f.cx, f.cy);
  ksl.Call(ksl_Script_generation_stack_add, self[v_next_room_x].Get(), self[v_next_room_y].Get(), tx, ty,
           self[v_next_room_width].Get(), self[v_next_room_height].Get());
}

}  // namespace

KV_SCRIPT(generate_room) {
  auto& g = ksl.global;
  if (g[v_g_map_generation_error].Get().Truth()) return Value();
  From f{args[0].Int(), args[1].Int(), args[2].Int(), args[3].Int(), args[4].Int(), args[5].Int(),
         g[v_g_room_spacing].Get().Int()};
  if (Found(RoomOf(ksl, f.cx, f.cy))) return Value();
  const Value left = RoomOf(ksl, f.cx - 1, f.cy);
  if (Found(left)) {
    const TileRect l = RectOf(left);
    f.x = l.x + l.width - f.s;
  }
  ksl.Call(ksl_Script_trace, "generate_room", f.x, f.y, f.cx, f.cy, f.w, f.h);
  const Value room = ksl.Call(ksl_Script_instance_create, f.cx * kCell, f.cy * kCell, floor_gen::kObjRoom);
  FieldOf(room, v_tile_x) = f.x;
  FieldOf(room, v_tile_y) = f.y;
  FieldOf(room, v_width) = f.w;
  FieldOf(room, v_height) = f.h;
  if (g[v_g_loading_level].Get().Truth()) return Value();
  StepTo(ksl, f, f.cx + 1, f.cy, 0);
  StepTo(ksl, f, f.cx - 1, f.cy, 1);
  StepTo(ksl, f, f.cx, f.cy + 1, 2);
  StepTo(ksl, f, f.cx, f.cy - 1, 3);
  return Value();
}
