// What the game needs to draw text and tinted sprites: the six fonts of the text engine, the
// uniform handles of the item tint and dice palette shaders, the colour scheme, and the two
// colour tables (gem colour names, dark dice colours).
#include "game/setup/AssetIndices.h"
#include "game/setup/BootSteps.h"
#include "game/setup/SetupValues.h"

KV_GLOBAL(g_u_item_color);
KV_GLOBAL(g_u_item_flash);
KV_GLOBAL(g_u_dice_color);
KV_GLOBAL(g_u_coord);
KV_GLOBAL(g_u_sampler);
KV_GLOBAL(g_gem_colors);
KV_GLOBAL(g_dk_dice_colors);
KV_FUNCTION(array_create);
KV_FUNCTION(shader_get_uniform);
KV_FUNCTION(shader_get_sampler_index);
KV_FUNCTION(make_colour_rgb);

KV_DECLARE_SCRIPT(typeset_font_add);
KV_DECLARE_SCRIPT(set_color_scheme);

namespace {

// "fnt_main" first: the text engine makes the first font it is given its default.
const char* const kBootFonts[] = {"fnt_main", "fnt_huge", "fnt_dialog", "fnt_cutscene", "fnt_main_jp", "fnt_dialog_jp"};

using namespace assets;

constexpr int32_t kDarkDiceColours[][3] = {{159, 40, 50}, {120, 121, 161}, {53, 115, 89}, {45, 59, 119}, {191, 86, 34}};

}  // namespace

void Boot_RegisterFonts(ksl::Context& ksl) {
  for (const char* font : kBootFonts) ksl.Call(ksl_Script_typeset_font_add, font);
}

void Boot_ShaderUniforms(ksl::Context& ksl) {
  ksl.global[v_g_u_item_color] = ksl.Call(f_shader_get_uniform, kItemShader, "u_color");
  ksl.global[v_g_u_item_flash] = ksl.Call(f_shader_get_uniform, kItemShader, "u_flash");
  ksl.global[v_g_u_dice_color] = ksl.Call(f_shader_get_uniform, kDicePaletteShader, "u_row");
  ksl.global[v_g_u_coord] = ksl.Call(f_shader_get_uniform, kDicePaletteShader, "u_coord");
  ksl.global[v_g_u_sampler] = ksl.Call(f_shader_get_sampler_index, kDicePaletteShader, "u_palette");
  ksl.Call(ksl_Script_set_color_scheme);
}

void Boot_ColourTables(ksl::Context& ksl) {
  ksl.global[v_g_gem_colors] = setup::NewArray(
      ksl, f_array_create, {"c_poison", "c_frost", "c_lightning", "c_wind", "c_thorns", "c_growth", "c_embers", "c_smoke"});
  ksl.global[v_g_dk_dice_colors] = ksl.Call(f_array_create, 5, 0);
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t* c = kDarkDiceColours[i];
    ksl.global[v_g_dk_dice_colors][i] = ksl.Call(f_make_colour_rgb, c[0], c[1], c[2]);
  }
}
