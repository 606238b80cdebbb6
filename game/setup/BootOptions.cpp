// The player's stored options at boot, from "options.ini" (section "options"): window, sound,
// colour scheme and flags; whether gamepad mode is on; and the language of the texts. The boot only
// reads the file. Values that size the window, pick the colour scheme or set a volume are brought
// into their ranges first, so a hand-edited file cannot give a zero-sized window or an unknown
// scheme.
#include <algorithm>
#include <cmath>

#include "game/setup/BootSteps.h"

KV_GLOBAL(g_window_scale);
KV_GLOBAL(g_fullscreen);
KV_GLOBAL(g_music_volume);
KV_GLOBAL(g_sfx_volume);
KV_GLOBAL(g_color_scheme);
KV_GLOBAL(g_first_boot_done);
KV_GLOBAL(g_show_stat_info);
KV_GLOBAL(gp_ab_override);
KV_GLOBAL(g_pause_setting);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_gamepad_mode_changed);
KV_GLOBAL(g_gamepad_auto);
KV_GLOBAL(g_on_steamdeck);
KV_GLOBAL(g_language);
KV_GLOBAL(arr_languages_enabled);
KV_GLOBAL(g_autosave_enabled);
KV_VARIABLE(os_type);
KV_FUNCTION(ini_open);
KV_FUNCTION(ini_read_real);
KV_FUNCTION(ini_close);
KV_FUNCTION(gamepad_get_device_count);
KV_FUNCTION(gamepad_is_connected);
KV_FUNCTION(os_get_language);
KV_FUNCTION(array_length);

namespace {

constexpr const char* kSection = "options";
constexpr int32_t kConsoleOs = 21;

// A stored number kept within [low, high]; whole numbers only where `whole` (a scale, a scheme).
struct Range {
  double low, high;
  bool whole;
};
constexpr Range kWindowScales = {1, 3, true};
constexpr Range kColourSchemes = {0, 4, true};
constexpr Range kVolumes = {0, 1, false};

ksl::Value InRange(const ksl::Value& read, const Range& range) {
  double v = read.Real();
  if (std::isnan(v)) v = range.low;
  if (range.whole) v = std::floor(v);
  return std::clamp(v, range.low, range.high);
}

ksl::Value Read(ksl::Context& ksl, const char* key, const ksl::Value& fallback) {
  return ksl.Call(f_ini_read_real, kSection, key, fallback);
}

bool GamepadDetection(ksl::Context& ksl) {
  const ksl::Value os = ksl::BuiltInVariable(v_os_type);
  for (int32_t code : {0, 1, 6, 3, 4}) {
    if (os == ksl::Value(code)) return true;
  }
  return ksl.global[v_g_on_steamdeck].Get().Truth();
}

void ReadGamepadMode(ksl::Context& ksl) {
  const bool deck = ksl.global[v_g_on_steamdeck].Get().Truth();
  bool present = deck;
  const int32_t devices = ksl.Call(f_gamepad_get_device_count).Int();
  for (int32_t i = 0; i < devices && !present; ++i) present = ksl.Call(f_gamepad_is_connected, i).Truth();
  ksl.global[v_g_gamepad_mode_enabled] = Read(ksl, "gamepad_mode", present ? 1 : 0);
  if (deck) ksl.global[v_g_gamepad_mode_enabled] = true;
}

bool LanguageEnabled(ksl::Context& ksl, const ksl::Value& language) {
  const ksl::Value enabled = ksl.global[v_arr_languages_enabled].Get();
  const int32_t count = ksl.Call(f_array_length, enabled).Int();
  for (int32_t i = 0; i < count; ++i) {
    if (ksl.global[v_arr_languages_enabled][i].Get() == language) return true;
  }
  return false;
}

// The system's language when the game offers it, else English.
ksl::Value SystemLanguage(ksl::Context& ksl) {
  // The console's desired language has no source on this build: its code stays empty there.
  const ksl::Value code = ksl::BuiltInVariable(v_os_type) == ksl::Value(kConsoleOs) ? ksl::Value("")
                                                                                    : ksl.Call(f_os_get_language);
  const char* const kCodes[] = {"ja", "ru", "fr", "es"};
  ksl::Value language = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (code == ksl::Value(kCodes[i])) {
      language = i + 1;
      break;
    }
  }
  return LanguageEnabled(ksl, language) ? language : ksl::Value(0);
}

// The stored language takes effect at start when the game offers it; otherwise the system's. The
// player's choice is kept across starts rather than reset to the first language at every boot.
void ReadLanguage(ksl::Context& ksl) {
  const ksl::Value fallback = SystemLanguage(ksl);
  const ksl::Value stored = Read(ksl, "language", fallback);
  ksl.global[v_g_language] = LanguageEnabled(ksl, stored) ? stored : fallback;
}

}  // namespace

void Boot_ReadOptions(ksl::Context& ksl) {
  Boot_SetAsideDamagedOptions(ksl);
  ksl.Call(f_ini_open, "options.ini");
  ksl.global[v_g_window_scale] = InRange(Read(ksl, "window_scale", 2), kWindowScales);
  ksl.global[v_g_fullscreen] = Read(ksl, "fullscreen", 1);
  ksl.global[v_g_music_volume] = InRange(Read(ksl, "music_volume", 1), kVolumes);
  ksl.global[v_g_sfx_volume] = InRange(Read(ksl, "sfx_volume", 1), kVolumes);
  ksl.global[v_g_color_scheme] = InRange(Read(ksl, "color_scheme", 0), kColourSchemes);
  ksl.global[v_g_first_boot_done] = Read(ksl, "first_boot_done", 0);
  ksl.global[v_g_show_stat_info] = Read(ksl, "info_setting", 1);
  ksl.global[v_gp_ab_override] = Read(ksl, "gp_ab_override", -1);
  ksl.global[v_g_pause_setting] = 0;
  ksl.global[v_g_gamepad_mode_enabled] = true;
  ksl.global[v_g_gamepad_mode_changed] = false;
  ksl.global[v_g_gamepad_auto] = false;
  if (GamepadDetection(ksl)) ReadGamepadMode(ksl);
  ReadLanguage(ksl);
  ksl.global[v_g_autosave_enabled] = true;
  ksl.Call(f_ini_close);
}
