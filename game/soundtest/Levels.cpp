// The visualiser's levels: no analysis of the audio, but each track's envelope texts read frame
// by frame up to the playing position, at most mus_seek_max frames a step, into bar levels with
// falling peaks. A jump further than that counts as a seek, during which the peaks hold.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "game/soundtest/Envelope.h"
#include "game/soundtest/SoundTest.h"

// PrepareLevels cuts a row's text into one text per channel and clears the bars; each LevelUpdate
// call then walks the enabled channels' readers from mus_frame_prev towards mus_frame_cur. Reader
// state lives in parallel arrays indexed by channel, is loaded into an EnvelopeReader for the walk
// and is stored back after it. Passing the loop start saves that state once, and LoopRestart
// copies it back into the live arrays. A position that moves backwards starts the readers over.
KV_VARIABLE(vis_soundchip);
KV_VARIABLE(vis_soundchip_def);
KV_VARIABLE(volmap_soundchip);
KV_VARIABLE(volmap_input);
KV_VARIABLE(arr_len);
KV_VARIABLE(vis_channel_count);
KV_VARIABLE(vis_fps);
KV_VARIABLE(vis_gravity);
KV_VARIABLE(arr_str_volmap);
KV_VARIABLE(arr_str_volmap_R);
KV_VARIABLE(arr_vis_channels_enabled);
KV_VARIABLE(arr_vis_main);
KV_VARIABLE(arr_vis_fade);
KV_VARIABLE(arr_vis_fade_spd);
KV_VARIABLE(arr_vis_hold);
KV_VARIABLE(mus_len_open);
KV_VARIABLE(mus_len_loop);
KV_VARIABLE(mus_frame_cur);
KV_VARIABLE(mus_frame_prev);
KV_VARIABLE(mus_frame);
KV_VARIABLE(mus_frame_hold);
KV_VARIABLE(mus_frame_hold_value);
KV_VARIABLE(mus_frame_loop);
KV_VARIABLE(mus_frame_loop_hold);
KV_VARIABLE(mus_frame_loop_hold_value);
KV_VARIABLE(mus_seek_max);
KV_VARIABLE(mus_seeking);
KV_VARIABLE(mus_is_playing);
KV_VARIABLE(should_start_track);
KV_VARIABLE(mus_sec);
KV_VARIABLE(mus_sec_prev);
KV_FUNCTION(event_user);
KV_FUNCTION(array_copy);

namespace soundtest {
namespace {

using ksl::Value;

// The -1 in mus_frame_loop means that no loop state has been saved yet; LevelUpdate saves one only
// while it finds that value.
void ResetReaders(ksl::Context& ksl, int32_t n) {
  auto& s = ksl.self;
  for (const ksl::Name* reader : {&v_mus_frame, &v_mus_frame_hold, &v_mus_frame_hold_value, &v_mus_frame_loop_hold,
                                  &v_mus_frame_loop_hold_value}) {
    s[*reader] = Filled(ksl, n, 0);
  }
  s[v_mus_frame_loop] = Filled(ksl, n, -1);
}

// A copy of the array in `from` into `to` (the saved loop state stays as it is).
void CopyInto(ksl::Context& ksl, const ksl::Name& from, const ksl::Name& to, int32_t n) {
  Value copy = Filled(ksl, n, 0);
  ksl.Call(f_array_copy, copy, 0, ksl.self[from].Get(), 0, n);
  ksl.self[to] = copy;
}

}  // namespace

void PrepareLevels(ksl::Context& ksl, int32_t row) {
  auto& s = ksl.self;
  const Value chip = s[v_volmap_soundchip][row].Get();
  // A row with chip -1 names none of its own and takes the default.
  s[v_vis_soundchip] = chip == Value(-1) ? s[v_vis_soundchip_def].Get() : chip;
  ksl.Call(f_event_user, 10);
  // Read after event 10, so a count changed by that event is the one that sizes the arrays below.
  const int32_t n = s[v_vis_channel_count].Get().Int();
  const Value lengths = s[v_arr_len][row].Get();
  // Entry 1 is the opening's length and entry 0 the loop's. Both must match the loaded track
  // exactly after Hundredths, or kAllOff replaces the stored text.
  const bool matches = Hundredths(s[v_mus_len_open].Get().Real()) == At(lengths, 1).Real() &&
                       Hundredths(s[v_mus_len_loop].Get().Real()) == At(lengths, 0).Real();
  const Value stored = s[v_volmap_input][row].Get();
  const std::string text = matches ? stored.Text() : kAllOff;
  // A channel the text doesn't reach keeps "#" in both arrays and is disabled by the last loop.
  s[v_arr_str_volmap] = Filled(ksl, n, "#");
  s[v_arr_str_volmap_R] = Filled(ksl, n, "#");
  size_t at = 0;
  for (int32_t c = 0; c < n && at <= text.size(); ++c) {
    // With "a|b:c" channel 0 gets "a" for both texts and channel 1 gets "b" and "c"; at is then 6,
    // past the size of 5, and the loop ends. Without the clamp, npos + 1 would wrap to 0 and the
    // first channel would be read again.
    const size_t bar = std::min(text.find('|', at), text.size());
    const std::string channel = text.substr(at, bar - at);
    at = bar + 1;
    const size_t colon = channel.find(':');
    const std::string main = colon == std::string::npos ? channel : channel.substr(0, colon);
    const std::string second = colon == std::string::npos ? channel : channel.substr(colon + 1);
    s[v_arr_str_volmap][c] = main.c_str();
    s[v_arr_str_volmap_R][c] = second.c_str();
  }
  for (const ksl::Name* levels : {&v_arr_vis_main, &v_arr_vis_fade, &v_arr_vis_fade_spd}) s[*levels] = Filled(ksl, n, 0);
  for (int32_t c = 0; c < n; ++c) {
    const Value main = s[v_arr_str_volmap][c].Get(), second = s[v_arr_str_volmap_R][c].Get();
    // One "#" isn't enough: the channel stays enabled if either text has content. Flags are only
    // cleared here, never set.
    if (main.Text()[0] == '#' && second.Text()[0] == '#') s[v_arr_vis_channels_enabled][c] = 0;
  }
}

void LoopRestart(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t n = s[v_vis_channel_count].Get().Int();
  CopyInto(ksl, v_mus_frame_loop, v_mus_frame, n);
  CopyInto(ksl, v_mus_frame_loop_hold, v_mus_frame_hold, n);
  CopyInto(ksl, v_mus_frame_loop_hold_value, v_mus_frame_hold_value, n);
  // An opening of 2.5 seconds at 60 fps gives 149. The next LevelUpdate must find mus_frame_cur at
  // 149 or later, or it takes the position for a rewind and throws the restored readers away.
  s[v_mus_frame_prev] = std::floor(s[v_mus_len_open].Get().Real() * s[v_vis_fps].Get().Real()) - 1;
}

void LevelUpdate(ksl::Context& ksl) {
  auto& s = ksl.self;
  const int32_t n = s[v_vis_channel_count].Get().Int();
  const double cur = s[v_mus_frame_cur].Get().Real();
  double p = s[v_mus_frame_prev].Get().Real();
  if (p == cur) p -= 1;
  // The readers restart from the beginning of their texts, with -1 as the frame before the first,
  // and catch up from there.
  if (p > cur) {
    s[v_mus_frame_prev] = -1;
    ResetReaders(ksl, n);
  }
  const double prev = s[v_mus_frame_prev].Get().Real();
  const double seekMax = s[v_mus_seek_max].Get().Real();
  const bool starting = s[v_should_start_track].Get().Truth();
  // With prev -1, cur 500 and a maximum of 100, five calls count as seeking and store 99, 199,
  // 299, 399 and 499; the sixth reads the last frame with seeking off.
  if (!starting && std::fabs(prev - cur) > seekMax) {
    if (!s[v_mus_seeking].Get().Truth()) {
      // Copied only on the first call of a seek, so the levels shown meanwhile are those from
      // before the jump.
      for (int32_t c = 0; c < n; ++c) s[v_arr_vis_hold][c] = s[v_arr_vis_main][c].Get();
    }
    s[v_mus_seeking] = true;
  } else {
    s[v_mus_seeking] = false;
  }
  const bool seeking = s[v_mus_seeking].Get().Truth();
  const bool playing = s[v_mus_is_playing].Get().Truth();
  // While playing, an unchanged mus_sec freezes the peaks. When stopped they go on falling.
  const bool still = playing && s[v_mus_sec_prev].Get() == s[v_mus_sec].Get();
  const double until = std::min(cur, prev + seekMax);
  const double loopStart = std::floor(s[v_mus_len_open].Get().Real() * s[v_vis_fps].Get().Real());
  const double gravity = s[v_vis_gravity].Get().Real();
  bool read = false;
  for (int32_t c = 0; c < n; ++c) {
    if (starting) {
      s[v_arr_vis_main][c] = 0;
      s[v_arr_vis_fade][c] = 0;
      continue;
    }
    double bar = s[v_arr_vis_main][c].Get().Real();
    if (!playing || !s[v_arr_vis_channels_enabled][c].Get().Truth()) {
      bar = 0;
    } else {
      read = true;
      const Value text = s[v_arr_str_volmap][c].Get();
      const std::string_view main = text.Text();
      EnvelopeReader r{s[v_mus_frame][c].Get().Real(), s[v_mus_frame_hold][c].Get().Real(),
                       s[v_mus_frame_hold_value][c].Get().Real()};
      for (double f = prev; f < until; ++f) {
        // loopStart is floored, so this equality needs f to run through whole numbers.
        if (f == loopStart && s[v_mus_frame_loop][c].Get() == Value(-1)) {
          s[v_mus_frame_loop][c] = r.pos;
          s[v_mus_frame_loop_hold][c] = r.hold;
          s[v_mus_frame_loop_hold_value][c] = r.holdSymbol;
        }
        bar = Smoothed(bar, ReadFrame(main, r));
      }
      s[v_mus_frame][c] = r.pos;
      s[v_mus_frame_hold][c] = r.hold;
      s[v_mus_frame_hold_value][c] = r.holdSymbol;
    }
    s[v_arr_vis_main][c] = bar;
    if (seeking || still) continue;
    const double peak = s[v_arr_vis_fade][c].Get().Real();
    // The fall speeds up: from 100 with gravity 0.5 the peak goes to 99.5, 98.5, 97. It stops at
    // 0, not at the bar, so a peak that drops below the bar is lifted to it on a later call.
    if (bar > peak) {
      s[v_arr_vis_fade][c] = bar;
      s[v_arr_vis_fade_spd][c] = 0;
    } else {
      const double speed = s[v_arr_vis_fade_spd][c].Get().Real() + gravity;
      s[v_arr_vis_fade_spd][c] = speed;
      s[v_arr_vis_fade][c] = std::max(0.0, peak - speed);
    }
  }
  // Stores the frame reached rather than cur, so a long catch-up continues on the next call. If no
  // channel was read, p is kept instead.
  s[v_mus_frame_prev] = read ? std::max(prev, until) : p;
}

}  // namespace soundtest
