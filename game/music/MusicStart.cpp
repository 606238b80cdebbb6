// Starting and stopping the music: a looping track with or without its intro (resuming from a
// bookmark), a track played once, and the unlock of a heard track for the sound test.
#include <cmath>
#include <initializer_list>

#include "game/music/Music.h"

KV_GLOBAL(mus_unlocked);
KV_VARIABLE(player);
KV_VARIABLE(player_b);
KV_VARIABLE(player_c);
KV_VARIABLE(player_fanfare);
KV_VARIABLE(player_id);
KV_VARIABLE(is_looping);
KV_VARIABLE(len_open);
KV_VARIABLE(len_loop);
KV_VARIABLE(len_full);
KV_VARIABLE(time_started);
KV_VARIABLE(bookmark_id);
KV_VARIABLE(bookmark_pos);
KV_FUNCTION(audio_play_sound);
KV_FUNCTION(audio_stop_sound);
KV_FUNCTION(audio_is_playing);
KV_FUNCTION(audio_sound_length);
KV_FUNCTION(audio_sound_set_track_position);
KV_FUNCTION(instance_exists);
KV_FUNCTION(array_length);

KV_DECLARE_SCRIPT(bgmh_audio_init);
KV_DECLARE_SCRIPT(bgmh_set_gain);
KV_DECLARE_SCRIPT(bgm_set_volume);
KV_DECLARE_SCRIPT(bgm_set_fade);
KV_DECLARE_SCRIPT(bgm_bookmark_clear);
KV_DECLARE_SCRIPT(get_sec);

using music::Var;
using ksl::Value;

namespace {

constexpr int32_t kUnlockAllTrack = 59;  // heard once outside the sound test, it opens every track
constexpr int32_t kUnlockedColumn = 2;

Value Play(ksl::Context& ksl, const Value& sound, bool loop) {
  return ksl.Call(f_audio_play_sound, sound, music::kPriority, loop);
}

Value Length(ksl::Context& ksl, const Value& voice) { return ksl.Call(f_audio_sound_length, voice); }

void SetGain(ksl::Context& ksl, const Value& voice, const Value& gain) {
  ksl.Call(ksl_Script_bgmh_set_gain, voice, gain, 0);
}

// The sound test's table of unlockable tracks: rows [sound, ..., unlocked]. Until the table is
// built (the sound test's set-up) nothing is marked.
class UnlockTable {
 public:
  explicit UnlockTable(ksl::Context& ksl) : ksl_(ksl), rows_(ksl.global[v_mus_unlocked]) {}
  bool Built() const { return rows_.Get().Kind() == KIND_ARRAY; }
  int32_t Count() const { return ksl_.Call(f_array_length, rows_.Get()).Int(); }
  Value Cell(int32_t row, int32_t column) const {
    Value r = rows_[row].Get();
    const RValue* cell = r.Kind() == KIND_ARRAY ? Array_TryElement(r.Raw(), column) : nullptr;
    return cell != nullptr ? Value(cell) : Value();
  }
  bool Locked(int32_t row) const { return Cell(row, kUnlockedColumn) == Value(0); }
  void Unlock(int32_t row) const { rows_[row].SetInner(kUnlockedColumn, 1); }
  // The first row of the track, or -1.
  int32_t RowOf(const Value& track) const {
    for (int32_t row = 0, n = Count(); row < n; ++row) {
      if (Cell(row, 0) == track) return row;
    }
    return -1;
  }

 private:
  ksl::Context& ksl_;
  ksl::Member rows_;
};

bool InSoundTest(ksl::Context& ksl) { return ksl.Call(f_instance_exists, music::kObjSoundTest).Truth(); }

// A track heard outside the sound test opens its row; the once-played track 59 opens them all.
void MarkHeard(ksl::Context& ksl, const Value& track, bool once) {
  const UnlockTable table(ksl);
  if (!table.Built()) return;
  const int32_t row = table.RowOf(track);
  if (row < 0 || !table.Locked(row) || InSoundTest(ksl)) return;
  table.Unlock(row);
  if (!once || track != Value(kUnlockAllTrack)) return;
  for (int32_t r = 0, n = table.Count(); r < n; ++r) {
    if (table.Locked(r) && !InSoundTest(ksl)) table.Unlock(r);
  }
}

}  // namespace

double music::LoopOffset(double loop, double intro) {
  double offset = loop - intro;
  if (offset < 0 && loop > 0) offset += loop * std::floor(intro / loop);
  return offset;
}

// Stops every music voice that plays; the variables keep their values.
KV_SCRIPT(bgmh_sys_stop) {
  for (const ksl::Name* name : {&v_player, &v_player_b, &v_player_c, &v_player_fanfare}) {
    const Value voice = Var(*name).Get();
    if (ksl.Call(f_audio_is_playing, voice).Truth()) ksl.Call(f_audio_stop_sound, voice);
  }
  return Value();
}

// bgmh_sys_play(loop, [intro]): stops all music and starts a looping track. With an intro the loop
// voice runs muted from an offset that brings it to its start exactly when the intro ends; a
// bookmarked track resumes in its loop part, fading in.
KV_SCRIPT(bgmh_sys_play) {
  const Value loop = args[0];
  ksl.Call(ksl_Script_bgmh_sys_stop);
  ksl.Call(ksl_Script_bgmh_audio_init, 1);
  const bool resume = Var(v_bookmark_id).Get() == loop;
  if (args.Count() < 2 || resume) {
    if (music::NameHolds(ksl, loop, "mus_amb_")) {
      ksl.Call(ksl_Script_bgm_set_volume, 0);
      ksl.Call(ksl_Script_bgm_set_fade, 1);
    }
    const Value voice = Play(ksl, loop, true);
    Var(v_player) = voice;
    Var(v_is_looping) = true;
    Value start = 0;
    if (resume) {
      start = Var(v_bookmark_pos).Get();
      ksl.Call(ksl_Script_bgm_set_volume, 0);
      ksl.Call(ksl_Script_bgm_set_fade, 1);
      ksl.Call(ksl_Script_bgm_bookmark_clear);
    } else {
      SetGain(ksl, voice, music::Gain(ksl));
    }
    ksl.Call(f_audio_sound_set_track_position, voice, start);
    const Value length = Length(ksl, voice);
    Var(v_len_loop) = length;
    Var(v_len_full) = length;
  } else {
    const Value voice = Play(ksl, loop, true);
    Var(v_player) = voice;
    SetGain(ksl, voice, 0);
    const Value introVoice = Play(ksl, args[1], false);
    Var(v_player_b) = introVoice;
    SetGain(ksl, introVoice, music::Gain(ksl));
    const double L = Length(ksl, voice).Real();
    const double I = Length(ksl, introVoice).Real();
    ksl.Call(f_audio_sound_set_track_position, voice, music::LoopOffset(L, I));
    Var(v_len_loop) = L;
    Var(v_len_open) = I;
    Var(v_len_full) = L + I;
  }
  Var(v_time_started) = ksl.Call(ksl_Script_get_sec);
  Var(v_player_id) = loop;
  MarkHeard(ksl, loop, false);
  return Value();
}

// bgmh_sys_play_once(track): stops all music and plays the track once.
KV_SCRIPT(bgmh_sys_play_once) {
  const Value track = args[0];
  ksl.Call(ksl_Script_bgmh_sys_stop);
  ksl.Call(ksl_Script_bgmh_audio_init, 1);
  const Value voice = Play(ksl, track, false);
  Var(v_player_c) = voice;
  SetGain(ksl, voice, music::Gain(ksl));
  const Value length = Length(ksl, voice);
  Var(v_len_loop) = length;
  Var(v_len_full) = length;
  Var(v_time_started) = ksl.Call(ksl_Script_get_sec);
  Var(v_player_id) = track;
  MarkHeard(ksl, track, true);
  return Value();
}
