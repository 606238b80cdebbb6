// The window at boot (caption with the version, size by the stored scale, full screen), and the
// platform flags the title sequence reads: the save warning of the console platforms and the
// console's logged-in flag.
#include "game/setup/BootSteps.h"

KV_GLOBAL(g_fullscreen);
KV_GLOBAL(save_warning);
KV_GLOBAL(switch_logged_in);
KV_VARIABLE(os_type);
KV_FUNCTION(string);
KV_FUNCTION(window_set_caption);
KV_FUNCTION(window_set_fullscreen);

KV_DECLARE_SCRIPT(set_window_scale);

namespace {
constexpr double kGameVersion = 1.09;
constexpr int32_t kSaveWarningOs[] = {21, 15, 23, 14, 22};
}  // namespace

void Boot_SetUpWindow(ksl::Context& ksl) {
  ksl.Call(f_window_set_caption, ksl::Value("Hollowry of Lumeth v") + ksl.Call(f_string, kGameVersion));
  ksl.Call(ksl_Script_set_window_scale);
  ksl.Call(f_window_set_fullscreen, ksl.global[v_g_fullscreen].Get());
}

void Boot_SaveWarning(ksl::Context& ksl) {
  ksl.global[v_save_warning] = false;
  const ksl::Value os = ksl::BuiltInVariable(v_os_type);
  for (int32_t code : kSaveWarningOs) {
    if (os == ksl::Value(code)) ksl.global[v_save_warning] = true;
  }
}

// The console's account and save-data mount run only on that console, which this build never is.
void Boot_ConsoleAccount(ksl::Context& ksl) { ksl.global[v_switch_logged_in] = false; }
