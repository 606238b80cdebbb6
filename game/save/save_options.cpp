// save_options(): the player's settings into "options.ini" (section "options"), at most once per
// cooldown of the controller, then the sound test's unlocked tracks. A call during the cooldown is
// not lost: the controller keeps one pending write and makes it when the cooldown ends.
#include "game/save/Save.h"

KV_GLOBAL(g_window_scale);
KV_GLOBAL(g_fullscreen);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_sfx_volume);
KV_GLOBAL(g_color_scheme);
KV_GLOBAL(g_show_stat_info);
KV_GLOBAL(g_pause_setting);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_language);
KV_GLOBAL(g_autosave_enabled);
KV_GLOBAL(g_first_boot_done);
KV_GLOBAL(gp_ab_override);
KV_GLOBAL(g_game_is_saving);
KV_VARIABLE(saving_cooldown);
KV_VARIABLE(saving_cooldown_def);
KV_VARIABLE(options_pending);
KV_FUNCTION(ini_open);
KV_FUNCTION(ini_write_real);
KV_FUNCTION(ini_close);
KV_DECLARE_SCRIPT(bgm_save_ini);

using ksl::Value;
using namespace save;

namespace {

constexpr const char* kSection = "options";

// The keys in the order they are written, with the globals they keep.
struct OptionKey {
  const char* key;
  const ksl::Name& global;
};
const OptionKey kOptionKeys[] = {
    {"window_scale", v_g_window_scale},
    {"fullscreen", v_g_fullscreen},
    {"music_volume", v_g_music_volume},
    {"sfx_volume", v_g_sfx_volume},
    {"color_scheme", v_g_color_scheme},
    {"info_setting", v_g_show_stat_info},
    {"pause_setting", v_g_pause_setting},
    {"gamepad_mode", v_g_gamepad_mode_enabled},
    {"language", v_g_language},
    {"autosave_enabled", v_g_autosave_enabled},
    {"first_boot_done", v_g_first_boot_done},
};

// Whether the controller's cooldown is running; if so the write waits for its end.
bool Deferred(ksl::Context& ksl) {
  bool cooling = false;
  ksl.With(kObjControl, [&] {
    if (ksl.self[v_saving_cooldown].Get() > Value(0)) {
      ksl.self[v_options_pending] = true;
      cooling = true;
    }
  });
  return cooling;
}

}  // namespace

KV_SCRIPT(save_options) {
  if (Deferred(ksl)) return Value();
  ksl.With(kObjControl, [&] {
    ksl.self[v_saving_cooldown] = ksl.self[v_saving_cooldown_def].Get();
    ksl.self[v_options_pending] = false;
  });
  ksl.global[v_g_game_is_saving] = true;
  ksl.Call(f_ini_open, "options.ini");
  for (const OptionKey& k : kOptionKeys) ksl.Call(f_ini_write_real, kSection, k.key, ksl.global[k.global].Get());
  const Value override = ksl.global[v_gp_ab_override].Get();
  if (override > Value(-1)) ksl.Call(f_ini_write_real, kSection, "gp_ab_override", override);
  ksl.Call(f_ini_close);
  ksl.Call(ksl_Script_bgm_save_ini);
  return Value();
}
