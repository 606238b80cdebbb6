// The map's bottom bar shown or hidden: Space with the mouse; on the pad action 9 while following
// the hero, or action 5 while the bar is up and no item menu is open. Hiding it tells the slot
// buttons, and on the pad the map cursor goes back to where it was before the bar opened.
#include "game/map/MapStep.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(gp_x_real);
KV_GLOBAL(gp_y_real);
KV_VARIABLE(camera_scroll_mode);
KV_VARIABLE(camera_pan);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(gp_map_backup_x);
KV_VARIABLE(gp_map_backup_y);
KV_FUNCTION(keyboard_check_pressed);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;

namespace map_screen {

namespace {

constexpr int32_t kKeySpace = 32;
using namespace assets;

bool Requested(ksl::Context& ksl, bool gamepad) {
  if (!gamepad) return ksl.Call(f_keyboard_check_pressed, kKeySpace).Truth();
  if (ksl.Call(ksl_Script_input_pressed, 9).Truth() && ksl.self[v_camera_scroll_mode].Get() == Value(0)) return true;
  return ksl.global[v_g_bottom_bar_visible].Get().Truth() &&
         !ksl.Instances(kObjControl)[v_pc_item_menu].Get().Truth() && ksl.Call(ksl_Script_input_pressed, 5).Truth();
}

}  // namespace

void BottomBarToggle(ksl::Context& ksl) {
  const bool gamepad = ksl.global[v_g_gamepad_mode_enabled].Get().Truth();
  if (!Requested(ksl, gamepad)) return;
  ksl.Call(ksl_Script_toggle_bottom_bar);
  ksl.Call(ksl_Script_sound_play, kSoundClick);
  const bool hidden = !ksl.global[v_g_bottom_bar_visible].Get().Truth();
  if (hidden) ksl.With(kObjInvBtn, [&] { ksl.Call(f_event_user, 4); });
  if (!gamepad) return;
  ksl.self[v_camera_pan] = 0;
  if (hidden) {
    ksl.global[v_gp_x_real] = ksl.Instances(kObjControl)[v_gp_map_backup_x].Get();
    ksl.global[v_gp_y_real] = ksl.Instances(kObjControl)[v_gp_map_backup_y].Get();
  }
}

}  // namespace map_screen
