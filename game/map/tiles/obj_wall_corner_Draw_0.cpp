// obj_wall_corner, Draw (floor corners too): the piece's sprite shape, then its tile of the
// floor's tile set, each when it has one.
#include "runtime/Files/Code/KSL.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_current_tileset);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(spr);
KV_VARIABLE(img);
KV_VARIABLE(tile);
KV_FUNCTION(draw_set_colour);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_tile);

KV_OBJECT_EVENT(obj_wall_corner, Draw, 0) {
  auto& self = ksl.self;
  constexpr int32_t kWhite = 16777215;
  ksl.Call(f_draw_set_colour, kWhite);
  const ksl::Value x = self[v_x].Get(), y = self[v_y].Get();
  const ksl::Value spr = self[v_spr].Get(), tile = self[v_tile].Get();
  if (spr != ksl::Value(-1)) {
    // Some 270 corners a frame on the map: drawn without the built-in's call where they can be.
    const ksl::Value img = self[v_img].Get();
    if (ksl::PlainSpriteFrame(spr, img)) {
      ksl::DrawSprite(ksl, spr.Int(), img.Real(), x.Real(), y.Real());
    } else {
      ksl.Call(f_draw_sprite, spr, img, x, y);
    }
  }
  if (tile != ksl::Value(-1)) ksl.Call(f_draw_tile, ksl.global[v_g_current_tileset].Get(), tile, 0, x, y);
}
