// obj_ingame_menu, Step: the panel's columns follow the menu, the music is ducked (or muted for
// the rest of the pause), the menu hides while the sound test runs, and with the development
// options on, action 12 on the first options page counts towards swapping the pad's A and B.
#include <cmath>

#include "game/menus/PauseMenu.h"
#include "game/setup/AssetIndices.h"

KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(visible);
KV_VARIABLE(pause_x);
KV_VARIABLE(pause_xs);
KV_VARIABLE(pause_y);
KV_VARIABLE(pause_ys);
KV_VARIABLE(pause_x_middle);
KV_VARIABLE(pause_x_center);
KV_VARIABLE(pause_x_right);
KV_VARIABLE(pause_extra_width);
KV_VARIABLE(temp_mute);
KV_VARIABLE(swap_ab_counter);
KV_VARIABLE(swap_ab);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_menu_current);
KV_GLOBAL(gp_ab_override);

KV_DECLARE_SCRIPT(input_pressed);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_suppress);

namespace {

using namespace pause_menu;
using ksl::Value;

constexpr int32_t kActionMute = 12;
using namespace assets;

void FollowTheMenu(ksl::Context& ksl) {
  auto& s = ksl.self;
  const Value x = s[v_pause_xs].Get() + s[v_x].Get();
  s[v_pause_x] = x;
  s[v_pause_y] = s[v_y].Get() + s[v_pause_ys].Get();
  s[v_pause_x_middle] = x + Value(54);
  s[v_pause_x_center] = std::floor(x.Real() + 54 + s[v_pause_extra_width].Get().Real() / 2);
  s[v_pause_x_right] = x + s[v_pause_extra_width].Get() + Value(136);
}

void SwitchTheSwap(ksl::Context& ksl) {
  ksl.global[v_gp_ab_override] = !ksl.global[v_gp_ab_override].Get().Truth();
  ksl.With(kObjGp, [&] { ksl.self[v_swap_ab] = !ksl.self[v_swap_ab].Get().Truth(); });
}

}  // namespace

KV_OBJECT_EVENT(obj_ingame_menu, Step, 0) {
  auto& s = ksl.self;
  FollowTheMenu(ksl);
  const bool soundTest = Exists(ksl, kObjSoundTest);
  bool pressed = false;  // action 12 read once a step
  auto mutePressed = [&] { return pressed = pressed || ksl.Call(ksl_Script_input_pressed, kActionMute).Truth(); };
  if (!soundTest) {
    if (Room() != kRoomMenu && !s[v_temp_mute].Get().Truth() && mutePressed()) {
      ksl.Call(ksl_Script_sound_play, kSoundSkip);
      s[v_temp_mute] = true;
    }
    if (s[v_temp_mute].Get().Truth()) {
      ksl.Call(ksl_Script_bgm_suppress, 0);
    } else {
      ksl.Call(ksl_Script_bgm_suppress);
    }
  }
  s[v_visible] = !soundTest;
  ksl.With(kObjCogOverlay, [&] { ksl.self[v_visible] = !soundTest; });
  if (ksl.global[v_g_debug_enabled].Get().Truth() && ksl.global[v_g_menu_current].Get() == Value(211) && mutePressed()) {
    if (ksl.global[v_gp_ab_override].Get().Truth()) {
      ksl.Call(ksl_Script_sound_play, kSoundMove);
      s[v_swap_ab_counter] = 0;
      SwitchTheSwap(ksl);
    } else {
      s[v_swap_ab_counter] += 1;
      if (s[v_swap_ab_counter].Get() >= Value(4)) {
        ksl.Call(ksl_Script_sound_play, kSoundLock);
        SwitchTheSwap(ksl);
      }
    }
  }
}
