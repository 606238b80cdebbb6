// obj_water, Draw: the cell's 24-pixel piece of the zone's water sheet, one sheet frame per six
// draws; a cell under a wall shows nothing and does not advance.
#include "game/map/terrain/Terrain.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(time);
KV_VARIABLE(crop_x);
KV_VARIABLE(crop_y);
KV_FUNCTION(draw_sprite_part);

using ksl::Value;
using map_tiles::kCell;

KV_OBJECT_EVENT(obj_water, Draw, 0) {
  auto& self = ksl.self;
  const Value sheet = map_terrain::ZoneSprite(ksl, "spr_water");
  if (map_terrain::MeetsAt(ksl, 0, 0, map_tiles::kObjWall)) return;
  const int32_t time = self[v_time].Get().Int();
  ksl.Call(f_draw_sprite_part, sheet, time / 6, self[v_crop_x].Get() * Value(kCell), self[v_crop_y].Get() * Value(kCell),
           kCell, kCell, self[v_x].Get(), self[v_y].Get());
  self[v_time] = time + 1;
}
