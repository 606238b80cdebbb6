// obj_map_interactable, Draw: a structure draws the picture its kind chooses this frame at its
// place, a used one with a black shading copy over it; the hero figure first lays its room's
// quest picture, then its follower, and faces the pointer.
#include "game/map/structures/StructurePicture.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(type);
KV_VARIABLE(fleet);
KV_VARIABLE(teleporting);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);

using ksl::Value;
using namespace map_structures;

namespace {

// draw_sprite_ext(sprite, frame, x, y, xscale, 1, 0, colour, alpha), without the built-in's call
// where it can be (the place is the structure's, always a number).
void DrawPicture(ksl::Context& ksl, const Value& sprite, const Value& frame, const Value& x, const Value& y,
                 double xScale, int32_t colour, double alpha) {
  if (ksl::PlainSpriteFrame(sprite, frame)) {
    ksl::DrawSpriteExt(ksl, sprite.Int(), frame.Real(), x.Real(), y.Real(), xScale, 1, 0, uint32_t(colour), alpha);
  } else {
    ksl.Call(f_draw_sprite_ext, sprite, frame, x, y, xScale, 1, 0, colour, alpha);
  }
}

}  // namespace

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
    DrawPicture(ksl, p.sprite, p.frame, px, py, p.xScale, 16777215, 1);
    if (p.shadeAlpha > 0) DrawPicture(ksl, p.shade, p.frame, px, py, p.xScale, 0, p.shadeAlpha);
  }
  if (fleet && self[v_teleporting].Get().Truth()) ksl.Call(f_draw_sprite, kFleetFlash, p.frame, self[v_x].Get(), self[v_y].Get());
}
