// obj_coral, user event 1: the coral grows once, trying each direction from a random one onto a
// wall cell 12 pixels away that holds no coral, structure or water, at even odds. A new lower
// piece beside a floor (or, grown from a top piece, mostly even when bare) usually gets a top
// piece of its own. The draws are part of the floor's seed: each is made only where it is named.
#include "game/map/tiles/MapTiles.h"
#include "game/setup/ObjectIndices.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(init);
KV_VARIABLE(top);
KV_VARIABLE(color);
KV_FUNCTION(place_meeting);
KV_FUNCTION(irandom);
KV_FUNCTION(collision_rectangle);
KV_DECLARE_SCRIPT(coral_create);

using ksl::Value;
using namespace map_tiles;

namespace {

using namespace assets;

bool Free(ksl::Context& ksl, const Value& nx, const Value& ny) {
  const auto meets = [&](int32_t object) { return ksl.Call(f_place_meeting, nx, ny, object).Truth(); };
  return !meets(kObjCoral) && !meets(kObjMapInteractable) && !meets(kObjWater) && meets(kObjWall) &&
         ksl.Call(f_irandom, 10) < Value(5);
}

void Grow(ksl::Context& ksl, const Value& nx, const Value& ny) {
  const Value colour = ksl.self[v_color].Get();
  const Value piece = ksl.Call(ksl_Script_coral_create, nx, ny, false, colour);
  const Value px = FieldOf(piece, v_x).Get(), py = FieldOf(piece, v_y).Get();
  bool bare = !Found(ksl.Call(f_collision_rectangle, px - Value(kHalf), py - Value(kHalf), px + Value(kHalf),
                              py + Value(kHalf), kObjFloor, false, false));
  if (bare && ksl.self[v_top].Get().Truth() && ksl.Call(f_irandom, 10) < Value(8)) bare = false;
  if (!bare && ksl.Call(f_irandom, 10) > Value(2)) {
    ksl.Call(ksl_Script_coral_create, nx, ny, true, FieldOf(piece, v_color).Get());
  }
  FieldOf(piece, v_color) = colour;
}

}  // namespace

KV_OBJECT_EVENT(obj_coral, Other, 11) {
  const int32_t start = ksl.Call(f_irandom, 3).Int();
  for (int32_t i = 0; i < 4; ++i) {
    const Step d = kDirections[(start + i) % 4];
    const Value nx = ksl.self[v_x].Get() + Value(d.dx * kHalf), ny = ksl.self[v_y].Get() + Value(d.dy * kHalf);
    if (Free(ksl, nx, ny)) Grow(ksl, nx, ny);
  }
  ksl.self[v_init] = true;
}
