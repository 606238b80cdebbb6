// The file `macros`: the game's first settings. Its body declares `macros`, sets the gamepad
// reticle's starting point and declares the pointer wrappers and `font_set` (their bodies belong
// to the cursor and UI areas); `macros`, called first by the boot, sets the offered languages, the
// platform flags and the slot counts of the ten inventory containers.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(macros);
KV_GLOBAL(arr_languages_enabled);
KV_GLOBAL(g_game_is_saving);
KV_GLOBAL(g_on_steamdeck);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_GLOBAL(gp_x);
KV_GLOBAL(gp_y);
KV_GLOBAL(get_mouse_x);
KV_GLOBAL(get_mouse_y);
KV_GLOBAL(mouse_btn);
KV_GLOBAL(mouse_btn_pressed);
KV_GLOBAL(mouse_btn_released);
KV_GLOBAL(font_set);
KV_VARIABLE(os_type);
KV_FUNCTION(array_create);
KV_FUNCTION(os_get_info);
KV_FUNCTION(ds_exists);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(ds_map_destroy);

KV_DECLARE_SCRIPT(get_mouse_x);
KV_DECLARE_SCRIPT(get_mouse_y);
KV_DECLARE_SCRIPT(mouse_btn);
KV_DECLARE_SCRIPT(mouse_btn_pressed);
KV_DECLARE_SCRIPT(mouse_btn_released);
KV_DECLARE_SCRIPT(font_set);

namespace {

constexpr int32_t kLinuxHandheldOs = 6;  // the platform code the Linux handheld runs the game under
constexpr int32_t kDsTypeMap = 1;

// Whether the graphics adapter is the handheld's. The device facts may lack the adapter, and
// the map may be missing altogether (-1, or an id that names no map): both answer false and
// nothing fails; a map that exists is destroyed.
bool OnSteamDeck(ksl::Context& ksl) {
  ksl::Value info = ksl.Call(f_os_get_info);
  if (info == ksl::Value(-1) || !ksl.Call(f_ds_exists, info, kDsTypeMap).Truth()) return false;
  ksl::Value adapter = ksl.Call(f_ds_map_find_value, info, "video_adapter_description");
  ksl.Call(f_ds_map_destroy, info);
  return !adapter.IsUndefined() && adapter == ksl::Value("AMD RADV VANGOGH");
}

}  // namespace

KV_SCRIPT(macros) {
  ksl::Value languages = ksl.Call(f_array_create, 2, 0);
  ksl.global[v_arr_languages_enabled] = languages;
  ksl.global[v_arr_languages_enabled][1] = 1;
  ksl.global[v_g_game_is_saving] = false;
  ksl.global[v_g_on_steamdeck] = false;
  if (ksl::BuiltInVariable(v_os_type) == ksl::Value(kLinuxHandheldOs)) {
    ksl.global[v_g_on_steamdeck] = OnSteamDeck(ksl);
  }
  for (int32_t i = 2; i < 10; ++i) ksl.global[v_g_inv_max_size][i] = i < 6 ? 7 : 3;
  ksl.global[v_g_inv_max_size][1] = 30;
  ksl.global[v_g_inv_max_size][0] = 30;
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(macros) {
  KVObjectBase* self = ksl.self.Object();
  ksl.self[v_macros] = ksl.Method(ksl_Script_macros, self);
  ksl.self[v_gp_x_real] = 240;
  ksl.self[v_gp_y_real] = 135;
  ksl.self[v_gp_x] = ksl.self[v_gp_x_real];
  ksl.self[v_gp_y] = ksl.self[v_gp_y_real];
  ksl.self[v_get_mouse_x] = ksl.Method(ksl_Script_get_mouse_x, self);
  ksl.self[v_get_mouse_y] = ksl.Method(ksl_Script_get_mouse_y, self);
  ksl.self[v_mouse_btn] = ksl.Method(ksl_Script_mouse_btn, self);
  ksl.self[v_mouse_btn_pressed] = ksl.Method(ksl_Script_mouse_btn_pressed, self);
  ksl.self[v_mouse_btn_released] = ksl.Method(ksl_Script_mouse_btn_released, self);
  ksl.self[v_font_set] = ksl.Method(ksl_Script_font_set, self);
  return ksl::Value();
}
