// obj_soundtest, User event 10: the visualiser's channels for the current chip (16 for chip 0,
// none for any other), every level cleared and every channel switched on.
#include "game/soundtest/SoundTest.h"

KV_VARIABLE(vis_soundchip);
KV_VARIABLE(vis_channel_count);
KV_VARIABLE(arr_vis_main);
KV_VARIABLE(arr_vis_fade);
KV_VARIABLE(arr_vis_fade_spd);
KV_VARIABLE(arr_vis_hold);
KV_VARIABLE(arr_vis_channels_enabled);

KV_OBJECT_EVENT(obj_soundtest, Other, 20) {
  using namespace soundtest;
  auto& s = ksl.self;
  const int32_t n = s[v_vis_soundchip].Get() == ksl::Value(0) ? 16 : 0;
  s[v_vis_channel_count] = n;
  for (const ksl::Name* levels : {&v_arr_vis_main, &v_arr_vis_fade, &v_arr_vis_fade_spd, &v_arr_vis_hold}) {
    s[*levels] = Filled(ksl, n, 0);
  }
  s[v_arr_vis_channels_enabled] = Filled(ksl, n, 1);
}
