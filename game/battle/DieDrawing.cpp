// The die's body through the dice palette shader and its pip faces, looked up by name.
#include "game/battle/DieDrawing.h"

#include <cmath>

#include "game/setup/AssetByName.h"
#include "game/setup/AssetIndices.h"

// Draws a die in two layers that share one frame number: the body, recoloured by a shader, then
// the face sprites, whose names are built from value and state. `DieFrameIndex` turns the die's
// running counter into such a frame number. Everything is read from the current instance, so the
// calls must run in the die's own scope. `DrawDieBody` also stores the body sprite on the die when
// none is set.
KV_GLOBAL(g_u_dice_color);
KV_GLOBAL(g_u_coord);
KV_GLOBAL(g_u_UVs);
KV_GLOBAL(g_u_sampler);
KV_GLOBAL(g_u_sprite);
KV_VARIABLE(frame);
KV_VARIABLE(anim_speed);
KV_VARIABLE(sprite);
KV_VARIABLE(state);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_VARIABLE(next_value);
KV_VARIABLE(slade_debuff_time);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(shader_reset);
KV_FUNCTION(texture_set_stage);
KV_FUNCTION(draw_sprite);
KV_FUNCTION(draw_sprite_ext);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(get_die_sprite);

using ksl::Value;

namespace {

using namespace assets;
constexpr int32_t kWhite = 16777215;

// The digits string() gives a whole number from 0 to 99, or false for any other value.
bool SmallWholeDigits(const Value& value, char (&digits)[3]) {
  if (!value.IsNumber()) return false;
  const double real = value.Real();
  // Written as a negated range so that NaN fails too. The limit of 100 keeps the text to two
  // digits and the terminator, which is all `digits` holds.
  if (!(real >= 0 && real < 100) || real != std::floor(real)) return false;
  const int32_t whole = static_cast<int32_t>(real);
  const int32_t tens = whole / 10;
  int32_t at = 0;
  if (tens > 0) digits[at++] = static_cast<char>('0' + tens);
  digits[at++] = static_cast<char>('0' + whole % 10);
  digits[at] = '\0';
  return true;
}

}  // namespace

Value battle::DieFaceSprite(ksl::Context& ksl, const Value& value, const char* middle, const Value& suffix) {
  char digits[3];
  if (suffix.Kind() == KIND_STRING && SmallWholeDigits(value, digits)) {
    // Value 4 with an empty middle and "_reroll" looks up "spr_die_4_reroll". A name not found
    // here still goes through the slower lookup below.
    if (auto sprite = assets::IndexOfJoinedName(ksl, {"spr_die_", digits, middle, suffix.Text()})) return *sprite;
  }
  return ksl.Call(f_asset_get_index, Value("spr_die_") + ksl.Call(f_string, value) + Value(middle) + suffix);
}

Value battle::DieFrameIndex(ksl::Context& ksl) {
  const int32_t speed = ksl.self[v_anim_speed].Get().Int();
  if (speed == 0) return 0;  // a die without a speed shows its first frame
  // Whole division: counter 7 at speed 3 shows frame 2.
  return ksl.self[v_frame].Get().Int() / speed;
}

void battle::DrawDieBody(ksl::Context& ksl, const Value& frame) {
  auto& d = ksl.self;
  auto& g = ksl.global;
  // -1 marks a die whose sprite is not chosen yet; the result is kept, so the script is not asked
  // again on the next draw.
  if (d[v_sprite].Get() == Value(-1)) d[v_sprite] = ksl.Call(ksl_Script_get_die_sprite);
  // A frozen die keeps its sprite's own colours.
  if (d[v_state].Get() != Value("_frozen")) {
    // The shader must be set before its uniforms, which apply to the current shader.
    ksl.Call(f_shader_set, kDicePaletteShader);
    ksl.Call(f_shader_set_uniform_f, g[v_g_u_dice_color].Get(), d[v_color].Get());
    ksl.Call(f_shader_set_uniform_f, g[v_g_u_coord].Get(), g[v_g_u_UVs][0].Get(), g[v_g_u_UVs][1].Get());
    ksl.Call(f_texture_set_stage, g[v_g_u_sampler].Get(), g[v_g_u_sprite].Get());
  }
  ksl.Call(f_draw_sprite, d[v_sprite].Get(), frame, d[v_x].Get(), d[v_y].Get());
  // Ends the palette before anything else, such as the face, is drawn.
  ksl.Call(f_shader_reset);
}

void battle::DrawDieFace(ksl::Context& ksl, const Value& frame) {
  auto& d = ksl.self;
  const Value state = d[v_state].Get();
  // Both reroll states share one set of face sprites.
  const Value suffix = state == Value("_reroll_no_update") ? Value("_reroll") : state;
  const Value alpha = d[v_slade_debuff_time].Get() != Value(0) ? 0.5 : 1;
  const Value x = d[v_x].Get(), y = d[v_y].Get();
  const Value value = d[v_value].Get();
  // A value of 0 has no face to draw.
  if (value != Value(0)) {
    ksl.Call(f_draw_sprite_ext, DieFaceSprite(ksl, value, "", suffix), frame, x, y, 1, 1, 0, kWhite, alpha);
  }
  const Value next = d[v_next_value].Get();
  // The rising face is drawn over the old one, at full opacity even when the old one is halved.
  // Next value 5 in state "_degrade" looks up "spr_die_5_degrade_appear"; a negative counter holds
  // it back.
  if (d[v_frame].Get() >= Value(0) && next >= Value(1)) {
    ksl.Call(f_draw_sprite, DieFaceSprite(ksl, next, "", suffix + Value("_appear")), frame, x, y);
  }
}
