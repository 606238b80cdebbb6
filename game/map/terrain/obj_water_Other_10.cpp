// obj_water, user event 0, raised once a room's rivers are laid: the cell's piece of the water
// sheet from its river tile, and the waterfalls where the river leaves or enters a wall. Outside
// the islands zones a room keeps one full waterfall: after it, top pieces are cropped and no side
// pieces come. In the islands zones side pieces face the other way and bottom pieces appear.
#include "game/map/terrain/Terrain.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(tile);
KV_VARIABLE(crop_x);
KV_VARIABLE(crop_y);
KV_VARIABLE(parent_room);
KV_VARIABLE(has_waterfall);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_speed);
KV_VARIABLE(image_xscale);
KV_VARIABLE(depth);
KV_FUNCTION(instance_place);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(is_islands_zone);

using ksl::Value;
using namespace map_tiles;
using namespace map_terrain;

namespace {

// The piece of the water sheet (column, row) by river tile; other tiles keep (0, 0).
struct Crop {
  int32_t tile, column, row;
};
constexpr Crop kCrops[] = {{83, 1, 1}, {85, 0, 1}, {86, 0, 2}, {89, 1, 2}, {90, 1, 0}, {92, 0, 0}};

struct Cell {
  ksl::Context& ksl;
  Value x, y, room;
  bool islands;

  bool Wall(int32_t dx, int32_t dy) const { return MeetsAt(ksl, dx, dy, kObjWall); }
  // The river tile of the water at (dx, dy) from the cell; -1 where there is none.
  Value WaterTile(int32_t dx, int32_t dy) const {
    const Value water = ksl.Call(f_instance_place, x + Value(dx), y + Value(dy), kObjWater);
    return Found(water) ? FieldOf(water, v_tile).Get() : Value(-1);
  }
  Value Decoration(const Value& at, const char* sprite, const char* tail = "") const {
    const Value piece = ksl.Call(ksl_Script_instance_create, at, y, kObjMapDecoration);
    FieldOf(piece, v_sprite_index) = ZoneSprite(ksl, sprite, tail);
    FieldOf(piece, v_image_speed) = 1;
    return piece;
  }
  void MarkWaterfall() const { FieldOf(room, v_has_waterfall) = true; }
};

void TopWaterfall(const Cell& c, bool cropped) {
  if (!c.Wall(0, 0)) return;
  const Value below = c.WaterTile(0, kCell);
  if (!(below == Value(-1) || IsOneOf(below, {83, 85, 89})) || c.Wall(0, kCell)) return;
  const Value piece = c.Decoration(c.x, "spr_waterfall_top");
  const bool walled = !MeetsAt(c.ksl, kCell, 0, kObjMapNonSolid) && !MeetsAt(c.ksl, -kCell, 0, kObjMapNonSolid);
  if (walled && c.Wall(0, -kCell) && !cropped) {
    c.MarkWaterfall();
  } else if (!c.islands) {
    FieldOf(piece, v_sprite_index) = ZoneSprite(c.ksl, "spr_waterfall_crop");
  }
}

// The side piece towards i (-1 left, 1 right), where the river leaves the wall sideways.
void SideWaterfall(const Cell& c, int32_t i) {
  const int32_t d = -i;
  if (!c.Wall(0, 0)) return;
  if (!c.islands && !(c.Wall(0, -kCell) && c.Wall(kCell * d, 0) && c.Wall(kCell * d, -kCell))) return;
  const Value beside = c.WaterTile(kCell * i, 0);
  if (beside != Value(-1)) {
    const bool joins = beside == Value(86) || (i == 1 && IsOneOf(beside, {83, 90})) || (i == -1 && IsOneOf(beside, {85, 92}));
    if (!joins) return;
  }
  if (c.Wall(kCell * i, 0)) return;
  const int32_t s = c.islands ? -i : i;
  const Value piece = c.Decoration(s == 1 ? c.x : c.x + Value(kCell), "spr_waterfall_side");
  FieldOf(piece, v_image_xscale) = s;
  FieldOf(piece, v_depth) = c.islands ? 58 : 39;
  if (c.islands && MeetsAt(c.ksl, 0, kCell, kObjFloor)) {
    FieldOf(piece, v_sprite_index) = ZoneSprite(c.ksl, "spr_waterfall_side", "_cropped");
  }
  c.MarkWaterfall();
}

void BottomWaterfall(const Cell& c) {
  if (!c.Wall(0, 0)) return;
  const Value above = c.WaterTile(0, -kCell);
  if ((above == Value(-1) || IsOneOf(above, {89, 90, 92})) && !c.Wall(0, -kCell)) {
    c.Decoration(c.x, "spr_waterfall_bottom");
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_water, Other, 10) {
  auto& self = ksl.self;
  const Value tile = self[v_tile].Get();
  for (const Crop& crop : kCrops) {
    if (tile != Value(crop.tile)) continue;
    self[v_crop_x] = crop.column;
    self[v_crop_y] = crop.row;
  }
  const Cell c{ksl, self[v_x].Get(), self[v_y].Get(), self[v_parent_room].Get(),
               ksl.Call(ksl_Script_is_islands_zone).Truth()};
  const bool cropped = FieldOf(c.room, v_has_waterfall).Get().Truth() && !c.islands;  // read once, now
  TopWaterfall(c, cropped);
  if (!cropped) {
    SideWaterfall(c, -1);
    SideWaterfall(c, 1);
  }
  if (c.islands) BottomWaterfall(c);
}
