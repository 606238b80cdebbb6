// typeset_font_bake_outline(source, new, thickness, samples, colour, smooth): bakes the source
// through the outline shader (shader 4), whose uniforms are set here first and stay in the shader
// for the bake; every glyph gets the thickness as padding on each side and on its advance. A colour
// may be a name of the colour table.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_colours);
KV_FUNCTION(is_string);
KV_FUNCTION(ds_map_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_reset);
KV_FUNCTION(shader_current);
KV_FUNCTION(shader_get_uniform);
KV_FUNCTION(shader_set_uniform_i);
KV_FUNCTION(shader_set_uniform_f);

KV_DECLARE_SCRIPT(__typeset_error);
KV_DECLARE_SCRIPT(typeset_font_bake_shader);

namespace {

constexpr int32_t kOutlineShader = 4;
constexpr int32_t kOutlineBorder = 2;
constexpr int32_t kOutlineTextureSize = 2048;

}  // namespace

KV_SCRIPT(typeset_font_bake_outline) {
  const ksl::Value source = args[0], name = args[1], thickness = args[2], samples = args[3], smooth = args[5];
  ksl::Value colour = args[4];
  if (ksl.Call(f_is_string, colour).Truth()) {
    const ksl::Value colours = ksl.global[v___typeset_colours];
    if (!ksl.Call(f_ds_map_exists, colours, colour).Truth()) {
      ksl.Call(ksl_Script___typeset_error, "Colour \"", colour, "\" not recognised");
      return ksl::Value();
    }
    colour = ksl.Call(f_ds_map_find_value, colours, colour);
  }
  const int64_t rgb = int64_t(colour.Real());
  ksl.Call(f_shader_set, kOutlineShader);
  const ksl::Value current = ksl.Call(f_shader_current);
  ksl.Call(f_shader_set_uniform_i, ksl.Call(f_shader_get_uniform, current, "u_iOutlineSize"), thickness);
  ksl.Call(f_shader_set_uniform_i, ksl.Call(f_shader_get_uniform, current, "u_iOutlineSamples"), samples);
  ksl.Call(f_shader_set_uniform_f, ksl.Call(f_shader_get_uniform, current, "u_vOutlineColor"), double(rgb & 255) / 255,
           double((rgb >> 8) & 255) / 255, double((rgb >> 16) & 255) / 255);
  ksl.Call(f_shader_reset);
  ksl.Call(ksl_Script_typeset_font_bake_shader, source, name, kOutlineShader, kOutlineBorder, thickness, thickness,
           thickness, thickness, thickness, smooth, kOutlineTextureSize);
  return ksl::Value();
}
