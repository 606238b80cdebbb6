// draw_hero_gem(sprite, frame, x, y, xscale): draws the gem layer of the sprite (the sprite named
// like it with "_gem" after) over it, unless the hero carries gem 8. A sprite without a gem layer
// draws nothing.
#include "runtime/Files/Code/KSL.h"

KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_name);
KV_FUNCTION(draw_sprite_ext);

KV_DECLARE_SCRIPT(get_gem);

namespace {

constexpr int32_t kNoLayerGem = 8;
constexpr int32_t kWhite = 0xFFFFFF;

}  // namespace

KV_SCRIPT(draw_hero_gem) {
  if (ksl.Call(ksl_Script_get_gem) == ksl::Value(kNoLayerGem)) return ksl::Value();
  const ksl::Value layer = ksl.Call(f_asset_get_index, ksl.Call(f_sprite_get_name, args[0]) + ksl::Value("_gem"));
  if (layer == ksl::Value(-1)) return ksl::Value();
  ksl.Call(f_draw_sprite_ext, layer, args[1], args[2], args[3], args[4], 1, 0, kWhite, 1);
  return ksl::Value();
}
