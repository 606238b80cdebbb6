// set_gem_shader(flash, gem): sets the item shader with the flash amount and the tint of the
// gem's text colour (white past the eight gems); an unregistered colour leaves the shader alone.
// The shader stays set for the caller's draws.
#include "game/setup/AssetIndices.h"
#include "game/setup/SetupValues.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_gem_colors);
KV_GLOBAL(g_u_item_flash);
KV_GLOBAL(g_u_item_color);
KV_GLOBAL(__typeset_colours);
KV_GLOBAL(set_gem_shader);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(shader_set);
KV_FUNCTION(shader_set_uniform_f);
KV_FUNCTION(shader_set_uniform_f_array);
KV_FUNCTION(colour_get_red);
KV_FUNCTION(colour_get_green);
KV_FUNCTION(colour_get_blue);
KV_FUNCTION(array_create);



namespace {
using namespace assets;
constexpr int32_t kGems = 8;
constexpr double kWhite = 16777215;
}  // namespace

KV_SCRIPT(set_gem_shader) {
  ksl::Value tint = kWhite;
  if (args[1] < ksl::Value(kGems)) {
    const ksl::Value name = ksl.global[v_g_gem_colors][args[1].Int()].Get();
    tint = ksl.Call(f_ds_map_find_value, ksl.global[v___typeset_colours].Get(), name);
  }
  if (tint.IsUndefined()) return ksl::Value();
  ksl.Call(f_shader_set, kItemShader);
  ksl.Call(f_shader_set_uniform_f, ksl.global[v_g_u_item_flash].Get(), args[0]);
  const ksl::Value rgb = setup::NewArray(ksl, f_array_create,
                                         {ksl.Call(f_colour_get_red, tint) / ksl::Value(255),
                                          ksl.Call(f_colour_get_green, tint) / ksl::Value(255),
                                          ksl.Call(f_colour_get_blue, tint) / ksl::Value(255)});
  ksl.Call(f_shader_set_uniform_f_array, ksl.global[v_g_u_item_color].Get(), rgb);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(set_gem_shader) {
  ksl.self[v_set_gem_shader] = ksl.Method(ksl_Script_set_gem_shader, ksl.self.Object());
  return ksl::Value();
}
