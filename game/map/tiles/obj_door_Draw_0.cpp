// obj_door, Draw: a drawbridge shows its animation; a lock that is opening plays on (the Draw
// advances it, so it freezes on its last frame); a shut lock shows its first frame; otherwise,
// outside the islands, the zone's door frame with its pieces on the two wall cells beside the
// door; the islands zones then add their own single frame.
#include "game/map/tiles/Doors.h"
#include "game/map/tiles/MapTiles.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(vertical);
KV_VARIABLE(moveable);
KV_VARIABLE(locked);
KV_VARIABLE(bridge_sprite);
KV_VARIABLE(time);
KV_VARIABLE(anim_speed);
KV_VARIABLE(lock_sprite);
KV_VARIABLE(lock_opening);
KV_VARIABLE(lock_opening_max);
KV_VARIABLE(lock_opening_speed);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(floor);
KV_DECLARE_SCRIPT(is_islands_zone);

using ksl::Value;
using namespace map_tiles;

namespace {

Value FrameOf(ksl::Context& ksl, const ksl::Name& counter, const ksl::Name& speed) {
  return ksl.Call(f_floor, ksl.self[counter].Get() / ksl.self[speed].Get());
}

}  // namespace

KV_OBJECT_EVENT(obj_door, Draw, 0) {
  auto& self = ksl.self;
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  const auto draw = [&](const Value& sprite, const Value& frame, const Value& px, const Value& py) {
    ksl.Call(f_draw_sprite, sprite, frame, px, py);
  };
  const Value bridge = self[v_bridge_sprite].Get();
  if (self[v_moveable].Get().Truth() && bridge.Truth()) {
    draw(bridge, FrameOf(ksl, v_time, v_anim_speed), x, y);
    return;
  }
  const Value lock = self[v_lock_sprite].Get();
  if (self[v_lock_opening].Get().Truth()) {
    if (self[v_lock_opening].Get() < self[v_lock_opening_max].Get()) self[v_lock_opening] = self[v_lock_opening].Get() + Value(1);
    draw(lock, FrameOf(ksl, v_lock_opening, v_lock_opening_speed), x, y);
    return;
  }
  const bool locked = self[v_locked].Get().Truth();
  if (locked && lock.Truth() && lock != Value(kLockedFrame)) {
    draw(lock, 0, x, y);
    return;
  }
  const Value zone = ksl.global[v_g_current_zone].Get();
  const int32_t vertical = self[v_vertical].Get().Truth() ? 1 : 0;
  if (!ksl.Call(ksl_Script_is_islands_zone).Truth()) {
    const DoorLook* look = DoorLookOf(zone);
    const int32_t frame = locked ? kLockedFrame : look != nullptr ? look->frame : -1;
    // A plain door of a zone with no frame picture shows nothing.
    if (frame != -1) {
      draw(frame, vertical, x, y);
      if (vertical == 1) {
        draw(frame, 4, x - Value(kCell), y);
        draw(frame, 5, x + Value(kCell), y);
      } else {
        draw(frame, 2, x, y - Value(kCell));
        draw(frame, 3, x, y + Value(kCell));
      }
    }
  }
  if (zone == Value(1)) draw(kOasisFrame, vertical, x, y);
  if (zone == Value(2)) draw(kLavaFrame, vertical, x, y);
}
