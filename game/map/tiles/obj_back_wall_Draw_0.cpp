// obj_back_wall, Draw: the face of the wall behind a floor cell, from the walls that floor has
// above it and to its sides; the islands zones have no back walls to show.
#include "game/map/tiles/MapTiles.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_current_zone);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(index);
KV_FUNCTION(instance_place);

using ksl::Value;
using namespace map_tiles;

KV_OBJECT_EVENT(obj_back_wall, Draw, 0) {
  auto& self = ksl.self;
  const Value zone = ksl.global[v_g_current_zone].Get();
  const int32_t sprite = WallPieceSprite(zone);
  if (sprite == -1) return;
  const Value x = self[v_x].Get(), y = self[v_y].Get();
  const Value floor = ksl.Call(f_instance_place, x, y, kObjFloor);
  const Value index = Found(floor) ? FieldOf(floor, v_index).Get() : Value(kNoone);
  // The sheet, its frames and the position are plain numbers: the built-in's draw without its call.
  if (IsOneOf(index, {21, 23, 29})) ksl::DrawSprite(ksl, sprite, 7, x.Real() + kHalf, y.Real());
  if (IsOneOf(index, {19, 23, 27})) ksl::DrawSprite(ksl, sprite, 6, x.Real(), y.Real());
}
