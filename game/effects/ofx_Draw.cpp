// ofx, Draw: the sprite at its place in the scene, as its creator set it up.
#include "game/effects/SceneOffset.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_index);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(image_angle);
KV_VARIABLE(image_alpha);

KV_OBJECT_EVENT(ofx, Draw, 0) {
  const effects::Offset offset = effects::SceneOffset(ksl, false);
  const ksl::Scope& s = ksl.self;
  ksl::DrawSpriteExt(ksl, s[v_sprite_index].Get().Int(), s[v_image_index].Get().Real(),
                     (s[v_x] - offset.x).Real(), (s[v_y] - offset.y).Real(), s[v_image_xscale].Get().Real(),
                     s[v_image_yscale].Get().Real(), s[v_image_angle].Get().Real(), effects::kWhite,
                     s[v_image_alpha].Get().Real());
}
