// obj_map_interactable, Draw: a structure draws the picture its kind chooses this frame at its
// place, a used one with a black shading copy over it; the hero figure first lays its room's
// quest picture, then its follower, and faces the pointer.
#include "game/map/structures/StructurePicture.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(fleet);
KV_VARIABLE(teleporting);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);

using ksl::Value;
using namespace map_structures;

KV_OBJECT_EVENT(obj_map_interactable, Draw, 0) {
  auto& self = ksl.self;
  const bool figure = self[v_type].Get() == Value(kHeroFigure);
  const bool fleet = self[v_fleet].Get().Truth();
  Picture p;
  p.looksAtCursor = figure;
  if (figure && !fleet) DrawQuestPicture(ksl);
  if (figure) {
    ChooseHeroFigure(ksl, p);
  } else {
    ChooseStructurePicture(ksl, p);
  }
  if (p.sprite != Value(-1)) {
    DrawFollower(ksl, p);
    if (figure) TurnToCursor(ksl, p);
    const Value px = self[v_x].Get() + Value(p.dx), py = self[v_y].Get() + Value(p.dy);
    ksl.Call(f_draw_sprite_ext, p.sprite, p.frame, px, py, p.xScale, 1, 0, 16777215, 1);
    if (p.shadeAlpha > 0) ksl.Call(f_draw_sprite_ext, p.shade, p.frame, px, py, p.xScale, 1, 0, 0, p.shadeAlpha);
  }
  if (fleet && self[v_teleporting].Get().Truth()) ksl.Call(f_draw_sprite, kFleetFlash, p.frame, self[v_x].Get(), self[v_y].Get());
}
