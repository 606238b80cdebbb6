// obj_soundtest, User event 12: the reset of the screen's counters and list position; the
// stored unlocks join the table, or with saving off every track opens.
#include "game/soundtest/SoundTest.h"

KV_GLOBAL(mus_unlocked);
KV_VARIABLE(sound_save_enabled);
KV_VARIABLE(unlock_countdown);
KV_VARIABLE(welcome_countdown);
KV_VARIABLE(ticker_x);
KV_VARIABLE(track_select);
KV_VARIABLE(track_cur);
KV_VARIABLE(playlist_start_pos);
KV_VARIABLE(ticker_a);
KV_VARIABLE(intro_offset);
KV_VARIABLE(intro_offset_def);
KV_VARIABLE(locked_visible);
KV_DECLARE_SCRIPT(bgm_open_ini);

KV_OBJECT_EVENT(obj_soundtest, Other, 22) {
  using namespace soundtest;
  auto& s = ksl.self;
  for (const ksl::Name* counter : {&v_unlock_countdown, &v_welcome_countdown, &v_ticker_x, &v_track_select,
                                   &v_track_cur, &v_playlist_start_pos}) {
    s[*counter] = 0;
  }
  s[v_ticker_a] = 1;
  s[v_intro_offset] = s[v_intro_offset_def].Get();
  if (ksl::TargetMember(kObjMusic, v_sound_save_enabled.Id()).Get().Truth()) {
    ksl.Call(ksl_Script_bgm_open_ini);
    return;
  }
  ksl::Member rows = ksl.global[v_mus_unlocked];
  for (int32_t r = 0, n = Length(ksl, rows.Get()); r < n; ++r) {
    if (!At(rows[r].Get(), kColHeard).Truth()) rows[r].SetInner(kColHeard, s[v_locked_visible].Get());
  }
}
