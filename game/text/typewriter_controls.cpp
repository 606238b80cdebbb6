// The element's typewriter controls: switching it on in either direction (the page restarts only
// when the mode changes, so calling one every frame goes on where the reveal is), off, reset,
// skip, pause and unpause, and the stored sound, callback and ease settings. Each returns the
// element, so calls chain; none checks its arguments.
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

KV_VARIABLE(tw_do);
KV_VARIABLE(tw_in);
KV_VARIABLE(tw_backwards);
KV_VARIABLE(tw_skip);
KV_VARIABLE(tw_paused);
KV_VARIABLE(tw_window);
KV_VARIABLE(tw_window_array);
KV_VARIABLE(tw_anim_speed);
KV_VARIABLE(tw_anim_smoothness);
KV_VARIABLE(tw_function);
KV_VARIABLE(tw_sound_array);
KV_VARIABLE(tw_sound_overlap);
KV_VARIABLE(tw_sound_pitch_min);
KV_VARIABLE(tw_sound_pitch_max);
KV_VARIABLE(tw_sound_per_char);
KV_VARIABLE(tw_anim_ease_method);
KV_VARIABLE(tw_anim_dx);
KV_VARIABLE(tw_anim_dy);
KV_VARIABLE(tw_anim_xscale);
KV_VARIABLE(tw_anim_yscale);
KV_VARIABLE(tw_anim_rotation);
KV_VARIABLE(tw_anim_alpha_duration);
KV_FUNCTION(is_array);
KV_FUNCTION(is_numeric);
KV_FUNCTION(array_get);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(__refresh_typewriter_for_page);
KV_DECLARE_SCRIPT(__typeset_element_typewriter_skip);

namespace {

constexpr double kSkippingSpeed = 99;

// Sets the mode and the speed; the page restarts when the typewriter was off or ran the other way.
ksl::Value SwitchOn(ksl::Context& ksl, bool in, const ksl::Value& backwards, const ksl::Value& speed,
                    const ksl::Value& smoothness) {
  ksl::Scope e = ksl.self;
  const bool changed = !e[v_tw_do].Get().Truth() || e[v_tw_in].Get().Truth() != in;
  e[v_tw_do] = true;
  e[v_tw_in] = in;
  e[v_tw_backwards] = backwards;
  e[v_tw_anim_speed] = speed;
  e[v_tw_anim_smoothness] = smoothness;
  if (changed) ksl.Call(ksl_Script___refresh_typewriter_for_page);
  if (ksl.Call(f_is_numeric, speed).Truth() && speed.Real() > kSkippingSpeed) {
    ksl.Call(ksl_Script___typeset_element_typewriter_skip);
  }
  return typeset::Self(ksl);
}

// A single sound is an array of one.
ksl::Value SoundArray(ksl::Context& ksl, const ksl::Value& sounds) {
  return ksl.Call(f_is_array, sounds).Truth() ? sounds : ksl.Call(f_array_create, 1, sounds);
}

}  // namespace

KV_SCRIPT(__typeset_element_typewriter_off) {
  if (ksl.self[v_tw_do].Get().Truth()) ksl.Call(ksl_Script___refresh_typewriter_for_page);
  ksl.self[v_tw_do] = false;
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_typewriter_reset) {
  ksl.Call(ksl_Script___refresh_typewriter_for_page);
  return typeset::Self(ksl);
}

// typewriter_in(speed, smoothness)
KV_SCRIPT(__typeset_element_typewriter_in) { return SwitchOn(ksl, true, false, args[0], args[1]); }

// typewriter_out(speed, smoothness, [backwards])
KV_SCRIPT(__typeset_element_typewriter_out) {
  const ksl::Value backwards = args.Count() > 2 && !args[2].IsUndefined() ? args[2] : ksl::Value(false);
  return SwitchOn(ksl, false, backwards, args[0], args[1]);
}

KV_SCRIPT(__typeset_element_typewriter_skip) {
  ksl.self[v_tw_skip] = true;
  return typeset::Self(ksl);
}

// typewriter_sound(sounds, overlap, pitch_min, pitch_max): a sound once the last one has ended.
KV_SCRIPT(__typeset_element_typewriter_sound) {
  ksl::Scope e = ksl.self;
  e[v_tw_sound_array] = SoundArray(ksl, args[0]);
  e[v_tw_sound_overlap] = args[1];
  e[v_tw_sound_pitch_min] = args[2];
  e[v_tw_sound_pitch_max] = args[3];
  e[v_tw_sound_per_char] = false;
  return typeset::Self(ksl);
}

// typewriter_sound_per_char(sounds, pitch_min, pitch_max): a sound in every frame that passes a
// character.
KV_SCRIPT(__typeset_element_typewriter_sound_per_char) {
  ksl::Scope e = ksl.self;
  e[v_tw_sound_array] = SoundArray(ksl, args[0]);
  e[v_tw_sound_pitch_min] = args[1];
  e[v_tw_sound_pitch_max] = args[2];
  e[v_tw_sound_per_char] = true;
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_typewriter_function) {
  ksl.self[v_tw_function] = args[0];
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_typewriter_pause) {
  ksl.self[v_tw_paused] = true;
  return typeset::Self(ksl);
}

// Unpausing opens a new window where the reveal stopped, as the end of a delay does.
KV_SCRIPT(__typeset_element_typewriter_unpause) {
  ksl::Scope e = ksl.self;
  if (e[v_tw_paused].Get().Truth()) {
    const ksl::Value windows = e[v_tw_window_array];
    const ksl::Value head = ksl.Call(f_array_get, windows, e[v_tw_window].Get());
    const int32_t window = (e[v_tw_window].Get().Int() + 2) % 8;
    e[v_tw_window] = window;
    typeset::SetElement(windows, window, head);
    typeset::SetElement(windows, window + 1, head.Real() - e[v_tw_anim_smoothness].Get().Real());
  }
  e[v_tw_paused] = false;
  return typeset::Self(ksl);
}

// typewriter_ease(method, dx, dy, xscale, yscale, rotation, alpha_duration): read by the shader.
KV_SCRIPT(__typeset_element_typewriter_ease) {
  ksl::Scope e = ksl.self;
  e[v_tw_anim_ease_method] = args[0];
  e[v_tw_anim_dx] = args[1];
  e[v_tw_anim_dy] = args[2];
  e[v_tw_anim_xscale] = args[3];
  e[v_tw_anim_yscale] = args[4];
  e[v_tw_anim_rotation] = args[5];
  e[v_tw_anim_alpha_duration] = args[6];
  return typeset::Self(ksl);
}
