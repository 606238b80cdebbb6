// set_color_scheme(): applies the scheme in `g_color_scheme` (0..4): the dice palette texture,
// the eight interface colours, the text engine's named colours taken from them, and the hover
// colour of buttons that showed the old yellow. A scheme outside 0..4 changes no colour; a
// palette sprite that is missing leaves the dice palette as it was.
#include "game/setup/ObjectIndices.h"
#include "game/setup/SetupValues.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_color_scheme);
KV_GLOBAL(g_u_sprite);
KV_GLOBAL(g_u_UVs);
KV_GLOBAL(g_cc_yellow);
KV_GLOBAL(g_cc_blue);
KV_GLOBAL(g_cc_green);
KV_GLOBAL(g_cc_white);
KV_GLOBAL(g_cc_red);
KV_GLOBAL(g_cc_pink);
KV_GLOBAL(g_cc_lt_green);
KV_GLOBAL(g_cc_orange);
KV_GLOBAL(g_c_custom);
KV_GLOBAL(g_cc_connect_lt);
KV_GLOBAL(g_cc_tech_lt);
KV_GLOBAL(g_cc_trap_lt);
KV_GLOBAL(__typeset_colours);
KV_GLOBAL(set_color_scheme);
KV_VARIABLE(hover_color);
KV_FUNCTION(asset_get_index);
KV_FUNCTION(sprite_get_texture);
KV_FUNCTION(sprite_get_uvs);
KV_FUNCTION(make_colour_rgb);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(array_create);
KV_FUNCTION(string);

namespace {

using namespace assets;
constexpr int32_t kSchemes = 5;

struct Rgb {
  int32_t r, g, b;
};
// Per colour global, its value in schemes 0..4.
struct SchemeColour {
  const ksl::Name* global;
  Rgb schemes[kSchemes];
};
const SchemeColour kSchemeColours[] = {
    {&v_g_cc_yellow, {{255, 200, 33}, {255, 200, 33}, {245, 236, 128}, {255, 200, 33}, {246, 238, 141}}},
    {&v_g_cc_blue, {{97, 121, 207}, {42, 184, 238}, {211, 134, 216}, {125, 169, 211}, {63, 149, 197}}},
    {&v_g_cc_green, {{72, 196, 87}, {245, 236, 128}, {75, 186, 155}, {245, 236, 128}, {79, 188, 158}}},
    {&v_g_cc_white, {{214, 215, 244}, {170, 170, 170}, {170, 170, 170}, {189, 189, 189}, {229, 187, 210}}},
    {&v_g_cc_red, {{234, 96, 50}, {211, 105, 94}, {215, 122, 42}, {225, 135, 42}, {220, 124, 47}}},
    {&v_g_cc_pink, {{217, 135, 205}, {131, 90, 163}, {127, 105, 144}, {131, 90, 163}, {230, 159, 0}}},
    {&v_g_cc_lt_green, {{140, 222, 94}, {86, 180, 233}, {86, 180, 233}, {86, 180, 233}, {86, 180, 233}}},
    {&v_g_cc_orange, {{247, 136, 8}, {240, 228, 66}, {240, 228, 66}, {240, 228, 66}, {240, 228, 66}}},
};

// The light colours every scheme shares.
struct FixedColour {
  const ksl::Name* global;
  Rgb rgb;
};
const FixedColour kFixedColours[] = {
    {&v_g_cc_connect_lt, {217, 135, 205}},
    {&v_g_cc_tech_lt, {140, 222, 94}},
    {&v_g_cc_trap_lt, {247, 136, 8}},
};

// The text engine's colour names, each from a colour global.
struct TextColour {
  const char* name;
  const ksl::Name* global;
};
const TextColour kTextColours[] = {
    {"c_ATK", &v_g_cc_red},     {"c_DEF", &v_g_cc_white},     {"c_ACC", &v_g_cc_green},
    {"c_SPD", &v_g_cc_blue},    {"c_STA", &v_g_cc_yellow},    {"c_tech", &v_g_cc_lt_green},
    {"c_pink", &v_g_cc_pink},   {"c_orange", &v_g_cc_trap_lt},
    {"cc_yellow", &v_g_cc_yellow},  // the passives showcase's triggered descriptions
};

ksl::Value Colour(ksl::Context& ksl, const Rgb& c) { return ksl.Call(f_make_colour_rgb, c.r, c.g, c.b); }

}  // namespace

KV_SCRIPT(set_color_scheme) {
  auto& g = ksl.global;
  const ksl::Value scheme = g[v_g_color_scheme].Get();
  const ksl::Value palette = ksl.Call(f_asset_get_index, ksl::Value("spr_die_palette_") + ksl.Call(f_string, scheme));
  if (palette >= ksl::Value(0)) {
    g[v_g_u_sprite] = ksl.Call(f_sprite_get_texture, palette, 0);
    g[v_g_u_UVs] = ksl.Call(f_sprite_get_uvs, palette, 0);
  }
  const ksl::Value oldYellow = g[v_g_cc_yellow].Get();
  for (int32_t s = 0; s < kSchemes; ++s) {
    if (scheme != ksl::Value(s)) continue;
    for (const SchemeColour& c : kSchemeColours) g[*c.global] = Colour(ksl, c.schemes[s]);
  }
  g[v_g_c_custom] = setup::NewArray(ksl, f_array_create,
                                    {g[v_g_cc_red], g[v_g_cc_white], g[v_g_cc_green], g[v_g_cc_blue], g[v_g_cc_yellow]});
  for (const FixedColour& c : kFixedColours) g[*c.global] = Colour(ksl, c.rgb);
  const ksl::Value colours = g[v___typeset_colours].Get();
  for (const TextColour& c : kTextColours) ksl.Call(f_ds_map_set, colours, c.name, g[*c.global].Get());
  const ksl::Value newYellow = g[v_g_cc_yellow].Get();
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_hover_color].Get() == oldYellow) ksl.self[v_hover_color] = newYellow;
  });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(set_color_scheme) {
  ksl.self[v_set_color_scheme] = ksl.Method(ksl_Script_set_color_scheme, ksl.self.Object());
  return ksl::Value();
}
