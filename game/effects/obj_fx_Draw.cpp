// obj_fx, Draw: the effect's current image at its place in the scene (a die through the dice
// palette, with its "+value" label rising over the second half of its flight). Effects drawn on
// screen-fixed places (the shop's and inventory's) and all effects on the map ignore the scene
// camera. While the battle UI is hidden only the looping leftover is drawn.
#include <cmath>

#include "game/effects/SceneOffset.h"
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_u_dice_color);
KV_GLOBAL(g_u_coord);
KV_GLOBAL(g_u_UVs);
KV_GLOBAL(g_u_sampler);
KV_GLOBAL(g_u_sprite);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(room);
KV_VARIABLE(sprite_index);
KV_VARIABLE(image_index);
KV_VARIABLE(image_xscale);
KV_VARIABLE(image_yscale);
KV_VARIABLE(image_angle);
KV_VARIABLE(image_blend);
KV_VARIABLE(image_alpha);
KV_VARIABLE(anim_speed);
KV_VARIABLE(frame);
KV_VARIABLE(last_frame);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(texture_set_stage);
KV_FUNCTION(sprite_get_number);
KV_FUNCTION(string);
KV_FUNCTION(is_array);

KV_DECLARE_SCRIPT(font_set);
KV_DECLARE_SCRIPT(draw_text_outline);

using ksl::Value;
using namespace effects;

namespace {

using namespace assets;
constexpr int32_t kLabelFont = 5;
constexpr double kLabelAbove = 50;
constexpr double kLabelRise = 20;
constexpr int32_t kBlack = 0;
// Sprites of effects drawn at screen-fixed places, never moved with the scene.
constexpr int32_t kFixedSprites[] = {914, 412, 970, 152, 795, 253, 588, 562, 109, 556};

// The image shown: frame div anim_speed while playing, the held image while still.
double ImageOf(const ksl::Context& ksl) {
  const double speed = ksl.self[v_anim_speed].Get().Real();
  if (speed == 0) return ksl.self[v_last_frame].Get().Real();
  return std::trunc(ksl.self[v_frame].Get().Real() / speed);
}

bool MovesWithScene(int32_t sprite) {
  for (int32_t fixed : kFixedSprites) {
    if (sprite == fixed) return false;
  }
  return true;
}

// The dice palette row of the die's colour. The palette's place comes with the colour scheme;
// before one is applied the die is drawn without the palette.
bool SetDicePalette(ksl::Context& ksl, const Value& colour) {
  const Value uvs = ksl.global[v_g_u_UVs].Get();
  if (!ksl.Call(f_is_array, uvs).Truth()) return false;
  ksl.Call(f_shader_set, kDicePaletteShader);
  ksl.Call(f_shader_set_uniform_f, ksl.global[v_g_u_dice_color].Get(), colour);
  ksl.Call(f_shader_set_uniform_f, ksl.global[v_g_u_coord].Get(), ksl.global[v_g_u_UVs][0].Get(),
           ksl.global[v_g_u_UVs][1].Get());
  ksl.Call(f_texture_set_stage, ksl.global[v_g_u_sampler].Get(), ksl.global[v_g_u_sprite].Get());
  return true;
}

void DrawValueLabel(ksl::Context& ksl, double image, const Value& x, const Value& y) {
  double t = image / ksl.Call(f_sprite_get_number, ksl.self[v_sprite_index].Get()).Real();
  if (!(t > 0.5)) return;
  t = (t - 0.5) * 2;
  const double rise = kLabelRise * (1 - t) * (1 - t);
  ksl::DrawSetHAlign(1);
  ksl.Call(ksl_Script_font_set, kLabelFont);
  ksl::DrawFloating(true);
  ksl.Call(ksl_Script_draw_text_outline, x, y - Value(kLabelAbove) + Value(rise), kBlack, int32_t(kWhite),
           Value("+") + ksl.Call(f_string, ksl.self[v_value].Get()));
  ksl::DrawFloating(false);
  ksl::DrawSetHAlign(0);
}

}  // namespace

KV_OBJECT_EVENT(obj_fx, Draw, 0) {
  const ksl::Scope& s = ksl.self;
  const int32_t sprite = s[v_sprite_index].Get().Int();
  if (sprite == kSprLeftover) {
    s[v_image_index] = ImageOf(ksl);
    s[v_frame] += 1;
    ksl::DrawSelf(ksl);
    return;
  }
  if (s[v_frame].Get() < Value(0) || !ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  const Value colour = s[v_color].Get();
  const bool palette = colour != Value(-1) && SetDicePalette(ksl, colour);
  const bool scene = ksl::BuiltInVariable(v_room) != Value(kRoomMap) && MovesWithScene(sprite);
  const Offset offset = scene ? SceneOffset(ksl, true) : Offset{};
  const double image = ImageOf(ksl);
  const Value x = s[v_x] - offset.x;
  const Value y = s[v_y] - offset.y;
  ksl::DrawSpriteExt(ksl, sprite, image, x.Real(), y.Real(), s[v_image_xscale].Get().Real(),
                     s[v_image_yscale].Get().Real(), s[v_image_angle].Get().Real(),
                     uint32_t(s[v_image_blend].Get().Real()), s[v_image_alpha].Get().Real());
  if (palette) ksl.Call(f_shader_reset);
  if (s[v_value].Get() > Value(0)) DrawValueLabel(ksl, image, x, y);
}
