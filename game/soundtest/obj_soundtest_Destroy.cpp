// obj_soundtest, Destroy: the scene shows again, the options menu opens with its animation, the
// gamepad target goes and the music that played before the sound test comes back.
#include "game/soundtest/SoundTest.h"

KV_VARIABLE(visible);
KV_VARIABLE(bg_menu_dim);
KV_VARIABLE(just_created);
KV_VARIABLE(anim_counter);
KV_VARIABLE(exiting_st);
KV_VARIABLE(gp_btn);
KV_VARIABLE(prev_ingame_bgm);
KV_VARIABLE(surf_ticker);
KV_VARIABLE(surf_playlist);
KV_VARIABLE(room);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(instance_exists);
KV_FUNCTION(surface_free);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_play);

KV_OBJECT_EVENT(obj_soundtest, Destroy, 0) {
  using namespace soundtest;
  auto& s = ksl.self;
  ksl.With(kObjBg, [&] { ksl.self[v_visible] = true; });
  if (ksl::BuiltInVariable(v_room) == ksl::Value(kRoomMenu)) ksl::TargetMember(kObjBg, v_bg_menu_dim.Id()) = 0.5;
  ksl.With(kObjIngameMenu, [&] {
    ksl.self[v_just_created] = true;
    ksl.self[v_anim_counter] = 0;
    ksl.Call(f_event_user, 0);
    ksl.self[v_exiting_st] = true;
  });
  ksl.Call(ksl_Script_sound_play, kSoundPanel);
  const ksl::Value target = s[v_gp_btn].Get();
  if (ksl.Call(f_instance_exists, target).Truth()) ksl.With(target, [&] { ksl.Call(f_instance_destroy); });
  const ksl::Value previous = s[v_prev_ingame_bgm].Get();
  if (previous != ksl::Value(-1)) ksl.Call(ksl_Script_bgm_play, previous, 0);
  ksl.Call(f_surface_free, s[v_surf_ticker].Get());
  ksl.Call(f_surface_free, s[v_surf_playlist].Get());
}
