// obj_dialog, Destroy: in the town the town track comes back when nothing else holds the music
// (at once when the closing track is about to end, queued behind it otherwise); the box's buttons
// go, the pad's map cursor returns to the hero, and the drawing's surface is freed.
#include "game/dialogue/Dialogue.h"
#include "game/ui/Buttons.h"

KV_VARIABLE(town_music);
KV_VARIABLE(player_c);
KV_VARIABLE(fade_text);
KV_VARIABLE(surf);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_length);
KV_FUNCTION(audio_sound_get_track_position);
KV_FUNCTION(surface_exists);
KV_FUNCTION(surface_free);

KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(bgm_queue);
KV_DECLARE_SCRIPT(destroy_dialog_button);
KV_DECLARE_SCRIPT(gp_map_reset_cursor_pos);

using ksl::Value;
using namespace dialogue;

namespace {

constexpr int32_t kClosingTrack = 180;
constexpr double kInstantWithin = 2;  // seconds left of the closing track

void TownMusic(ksl::Context& ksl) {
  if (!buttons::Exists(ksl, kObjMusic)) return;
  const Value town = buttons::Field(kObjMusic, v_town_music).Get();
  if (ksl.Call(f_audio_is_playing, town).Truth()) return;
  if (buttons::Field(kObjControl, v_fade_text).Get() != Value("")) return;
  if (!ksl.Call(f_audio_is_playing, kClosingTrack).Truth()) {
    ksl.Call(ksl_Script_bgm_play, town);
    return;
  }
  const Value player = buttons::Field(kObjMusic, v_player_c).Get();
  const Value left = ksl.Call(f_audio_sound_length, player) - ksl.Call(f_audio_sound_get_track_position, player);
  if (left < Value(kInstantWithin)) {
    ksl.Call(ksl_Script_bgm_play, town, 1);
  } else {
    ksl.Call(ksl_Script_bgm_queue, town);
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_dialog, Destroy, 0) {
  if (buttons::Room() == kRoomTown) TownMusic(ksl);
  ksl.Call(ksl_Script_destroy_dialog_button);
  if (buttons::GamepadMode(ksl) && buttons::Room() == kRoomMap) ksl.Call(ksl_Script_gp_map_reset_cursor_pos);
  const Value surf = ksl.self[v_surf].Get();
  if (ksl.Call(f_surface_exists, surf).Truth()) ksl.Call(f_surface_free, surf);
}
