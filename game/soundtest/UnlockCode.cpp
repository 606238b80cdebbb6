// The hidden code: ten input actions in a row. The first completion opens every locked track for
// the rest of the run; the second shows the visualiser's version in the ticker and ends the
// checking. Any other input the screen acts on starts the entry over.
#include "game/soundtest/SoundTest.h"

KV_GLOBAL(mus_unlocked);
KV_VARIABLE(code_array);
KV_VARIABLE(code_progress);
KV_VARIABLE(code_unlock);
KV_VARIABLE(unlock_hp);
KV_VARIABLE(ticker_a);
KV_VARIABLE(mus_is_playing);
KV_VARIABLE(arr_vis_channels_enabled);
KV_VARIABLE(vis_channel_count);
KV_VARIABLE(bg_next);
KV_VARIABLE(bg_def);
KV_VARIABLE(welcome_countdown);
KV_VARIABLE(welcome_countdown_def);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(bgm_stop);

namespace soundtest {
namespace {

int32_t Expected(ksl::Context& ksl) {
  return ksl.self[v_code_array][ksl.self[v_code_progress].Get().Int()].Get().Int();
}

void OpenEveryLock(ksl::Context& ksl) {
  ksl::Member rows = ksl.global[v_mus_unlocked];
  for (int32_t r = 0, n = Length(ksl, rows.Get()); r < n; ++r) {
    const ksl::Value row = rows[r].Get();
    const int32_t place = At(row, kColRow).Int();
    if (place <= -1 || At(row, kColHeard).Truth()) continue;
    rows[r].SetInner(kColOpened, true);
    ksl.self[v_unlock_hp][place] = 0;
  }
}

}  // namespace

bool CodeClaims(ksl::Context& ksl, int32_t action) {
  return ksl.self[v_code_unlock].Get().Real() < 2 && Expected(ksl) == action;
}

void UnlockCodeCheck(ksl::Context& ksl, StepInput& in) {
  auto& s = ksl.self;
  if (s[v_code_unlock].Get().Real() >= 2) return;
  for (int32_t d : {kUp, kDown, kLeft, kRight}) {
    if (Pressed(ksl, d)) in.handled = d;
  }
  if (Pressed(ksl, Expected(ksl))) {
    s[v_code_progress] = s[v_code_progress].Get() + ksl::Value(1);
  } else if (in.handled != -1) {
    s[v_code_progress] = 0;
  }
  if (s[v_code_progress].Get().Int() != Length(ksl, s[v_code_array].Get())) return;
  s[v_code_unlock] = s[v_code_unlock].Get() + ksl::Value(1);
  if (s[v_code_unlock].Get() == ksl::Value(1)) {
    OpenEveryLock(ksl);
    s[v_code_progress] = 0;
  }
  ksl.Call(ksl_Script_sound_play, kSoundLock);
  ksl.Call(ksl_Script_bgm_stop, 1);
  s[v_ticker_a] = 1;
  s[v_mus_is_playing] = false;
  s[v_arr_vis_channels_enabled] = Filled(ksl, s[v_vis_channel_count].Get().Int(), 1);
  s[v_bg_next] = s[v_bg_def].Get();
  s[v_welcome_countdown] = s[v_welcome_countdown_def].Get();
}

}  // namespace soundtest
