// define_room_size(x, y, cw, ch, cx, cy, horizontal, backwards, fixed = false): the rectangle of
// the room that cell (cx, cy) gets when stepped to from a room of cw x ch tiles, left in the
// caller's next_room_x, next_room_y, next_room_width and next_room_height. A fixed floor's room
// is 5 x 4 on its grid (phase 2 sizes it); otherwise candidates slide along the shared side with
// a drawn size (a preset size is kept) until one's inside meets no wall. Backwards rooms (left
// of or above the room stepped from) end at the given position. The 1,002nd candidate gives up:
// the build fails and the width and height go back to -1.
#include "game/map/generation/Rooms.h"

KV_GLOBAL(g_generation_from_file);
KV_GLOBAL(g_room_spacing);
KV_GLOBAL(g_map_generation_error);
KV_VARIABLE(next_room_x);
KV_VARIABLE(next_room_y);
KV_VARIABLE(next_room_width);
KV_VARIABLE(next_room_height);
KV_FUNCTION(irandom);
KV_FUNCTION(irandom_range);
KV_FUNCTION(collision_rectangle);
KV_DECLARE_SCRIPT(get_min_room_width);
KV_DECLARE_SCRIPT(get_min_room_height);
KV_DECLARE_SCRIPT(trace);

using ksl::Value;
using namespace floor_gen;
using namespace map_tiles;

namespace {

constexpr int32_t kCandidates = 1001;  // candidates drawn before the one that gives up

// Whether a wall overlaps the inside of the candidate, the probe's box: the room less its ring.
bool InsideMeetsWall(ksl::Context& ksl, const Value& x, const Value& y, const Value& w, const Value& h) {
  const Value left = (x + Value(1)) * Value(kCell), top = (y + Value(1)) * Value(kCell);
  const Value right = left + (w - Value(2)) * Value(kCell), bottom = top + (h - Value(2)) * Value(kCell);
  if (!(right > left) || !(bottom > top)) return false;  // no inside to meet anything
  // One pixel inside the box's edges, so a wall that only touches it is not met.
  return Found(ksl.Call(f_collision_rectangle, left + Value(1), top + Value(1), right - Value(1), bottom - Value(1),
                        kObjWall, false, true));
}

}  // namespace

KV_SCRIPT(define_room_size) {
  auto& self = ksl.self;
  const Value x = args[0], y = args[1], cw = args[2], ch = args[3], cx = args[4], cy = args[5];
  const bool horizontal = args[6].Truth(), backwards = args[7].Truth(), fixed = args[8].Truth();
  const Value s = ksl.global[v_g_room_spacing].Get();
  if (ksl.global[v_g_generation_from_file].Get().Truth()) {
    self[v_next_room_x] = backwards && horizontal ? x - (Value(5) - s) : x;
    self[v_next_room_y] = backwards && !horizontal ? y - (Value(4) - s) : y;
    self[v_next_room_width] = 5;
    self[v_next_room_height] = 4;
    return Value();
  }
  for (int32_t candidate = 0;; ++candidate) {
    Value nx = x, ny = y;
    if (!fixed) {
      if (horizontal) {
        ny += ksl.Call(f_irandom, ch - Value(3));
      } else {
        nx += ksl.Call(f_irandom, cw - Value(3));
      }
    }
    const Value presetWidth = self[v_next_room_width].Get(), presetHeight = self[v_next_room_height].Get();
    Value wd = presetWidth != Value(-1) ? presetWidth
                                        : ksl.Call(f_irandom_range, ksl.Call(ksl_Script_get_min_room_width, cx, cy), 5);
    const Value ht = presetHeight != Value(-1)
                         ? presetHeight
                         : ksl.Call(f_irandom_range, ksl.Call(ksl_Script_get_min_room_height, cx, cy), 4);
    if (wd == Value(3) && ht == Value(3)) wd = 4;
    if (backwards) (horizontal ? nx : ny) -= (horizontal ? wd : ht) - s;
    self[v_next_room_x] = nx;
    self[v_next_room_y] = ny;
    const bool accepted = fixed || !InsideMeetsWall(ksl, nx, ny, wd, ht);
    if (accepted) {
      self[v_next_room_width] = wd;
      self[v_next_room_height] = ht;
    }
    if (candidate >= kCandidates) {
      ksl.Call(ksl_Script_trace, "got stuck!");
      ksl.global[v_g_map_generation_error] = true;
      self[v_next_room_width] = -1;
      self[v_next_room_height] = -1;
      return Value();
    }
    if (accepted) return Value();
  }
}
