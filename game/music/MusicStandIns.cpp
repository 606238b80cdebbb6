// Least stand-ins of the music and the sound test functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(sound_stop);
KV_STAND_IN(get_sec);
KV_STAND_IN(bgm_bookmark_clear);
KV_STAND_IN(bgm_bookmark_set);
KV_STAND_IN(bgm_fanfare_play);
KV_STAND_IN(bgm_get_pos);
KV_STAND_IN(bgm_play);
KV_STAND_IN(bgm_play_once);
KV_STAND_IN(bgm_queue);
KV_STAND_IN(bgm_set_fade);
KV_STAND_IN(bgm_set_volume);
KV_STAND_IN(bgm_stop);
KV_STAND_IN(bgm_suppress);
KV_STAND_IN(bgmh_audio_init);
KV_STAND_IN(bgmh_check_open_finished);
KV_STAND_IN(bgmh_exists);
KV_STAND_IN(bgmh_get_temp_volume);
KV_STAND_IN(bgmh_is_faded_out);
KV_STAND_IN(bgmh_is_playing);
KV_STAND_IN(bgmh_set_gain);
KV_STAND_IN(bgmh_sys_play);
KV_STAND_IN(bgmh_sys_play_once);
KV_STAND_IN(bgmh_sys_stop);
KV_STAND_IN(bgmh_get_mus_town);
KV_STAND_IN(modn);
KV_STAND_IN(stt_init);
KV_STAND_IN(bgm_save_ini);
KV_STAND_IN(bgm_open_ini);

// The hit sound of a side's combatant, and the end of the looping effects.
KV_STAND_IN(play_hit_sound);
KV_STAND_IN(stop_looping_sfx);

// Stand-in of the music object's Create event (object 56, made once by the boot).
KV_OBJECT_EVENT(obj_music, Create, 0) { ksl::LogCall("obj_music Create", ksl::Arguments(0, nullptr)); }
