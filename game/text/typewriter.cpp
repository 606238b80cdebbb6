// The typewriter's per-frame advance and its page refresh. The reveal of the current page moves in
// four windows (head, tail) of tw_window_array; only the current window's head advances, every
// tail follows its head. Passing characters runs the events the model recorded at them (pauses,
// delays, speed changes, sound playback, registered handlers), starts typing sounds and calls the
// per-character callback, each at most once a frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/text/TypesetElement.h"
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(__typeset_typewriter_events);
KV_VARIABLE(current_time);
KV_VARIABLE(delta_time);
KV_VARIABLE(__page);
KV_VARIABLE(tw_do);
KV_VARIABLE(tw_in);
KV_VARIABLE(tw_skip);
KV_VARIABLE(tw_window);
KV_VARIABLE(tw_window_array);
KV_VARIABLE(tw_anim_speed);
KV_VARIABLE(tw_anim_smoothness);
KV_VARIABLE(tw_inline_speed);
KV_VARIABLE(tw_paused);
KV_VARIABLE(tw_delay_paused);
KV_VARIABLE(tw_delay_end);
KV_VARIABLE(tw_event_previous);
KV_VARIABLE(tw_event_char_previous);
KV_VARIABLE(tw_event_visited_struct);
KV_VARIABLE(tw_function);
KV_VARIABLE(tw_sound_array);
KV_VARIABLE(tw_sound_overlap);
KV_VARIABLE(tw_sound_pitch_min);
KV_VARIABLE(tw_sound_pitch_max);
KV_VARIABLE(tw_sound_per_char);
KV_VARIABLE(tw_sound_finish_time);
KV_VARIABLE(start_char);
KV_VARIABLE(last_char);
KV_VARIABLE(start_event);
KV_VARIABLE(events_char_array);
KV_VARIABLE(events_name_array);
KV_VARIABLE(events_data_array);
KV_FUNCTION(is_struct);
KV_FUNCTION(is_string);
KV_FUNCTION(is_numeric);
KV_FUNCTION(is_method);
KV_FUNCTION(array_get);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(script_exists);
KV_FUNCTION(script_execute);
KV_FUNCTION(variable_struct_exists);
KV_FUNCTION(variable_struct_set);
KV_FUNCTION(audio_sound_pitch);
KV_FUNCTION(audio_sound_length);

KV_DECLARE_SCRIPT(__get_model);
KV_DECLARE_SCRIPT(__typeset_random);
KV_DECLARE_SCRIPT(__typeset_trace);
KV_DECLARE_SCRIPT(sound_play);

namespace {

constexpr double kFrameMicros = 16666;
constexpr double kSkipSpeed = 999999;
constexpr double kDefaultDelayMillis = 450;

double Now() { return ksl::BuiltInVariable(v_current_time).Real(); }

// The number a "delay" or "speed" parameter stands for, as `real` reads it; false for a value
// `real` would refuse.
bool NumberOf(ksl::Context& ksl, const ksl::Value& value, double* out) {
  if (ksl.Call(f_is_string, value).Truth()) return Value_ParseReal(value.Text(), out);
  if (!ksl.Call(f_is_numeric, value).Truth()) return false;
  *out = value.Real();
  return true;
}

// A method, or a number naming a script: what the typewriter calls.
bool Callable(ksl::Context& ksl, const ksl::Value& handler, bool* isMethod) {
  *isMethod = ksl.Call(f_is_method, handler).Truth();
  return *isMethod || (ksl.Call(f_is_numeric, handler).Truth() && ksl.Call(f_script_exists, handler).Truth());
}

// The state of one advance.
struct Advance {
  ksl::Context& ksl;
  ksl::Scope e;
  ksl::Value model;
  bool skipping;  // tw_skip as the advance began
  double step;    // the step speed
  double head;    // the current window's head

  // "delay" and "speed" take their first parameter; one that is no number leaves the event
  // without effect (traced) rather than ending the game.
  bool Parameter(const char* name, const ksl::Value& data, double* out) {
    if (typeset::Length(data) < 1) return false;
    const ksl::Value given = typeset::Element(data, 0);
    if (NumberOf(ksl, given, out)) return true;
    ksl.Call(ksl_Script___typeset_trace, "WARNING! Typewriter event \"", name, "\" ignored: parameter \"", given,
             "\" is not a number");
    return false;
  }

  void Execute(const std::string& name, const ksl::Value& data, double position) {
    if (name == "pause") {
      if (!skipping) e[v_tw_paused] = true;
    } else if (name == "delay") {
      if (skipping) return;
      double millis = kDefaultDelayMillis;
      if (typeset::Length(data) >= 1 && !Parameter("delay", data, &millis)) return;
      e[v_tw_delay_paused] = true;
      e[v_tw_delay_end] = Now() + millis;
    } else if (name == "speed") {
      double speed = 0;
      // A speed of 0 or less would halt the reveal for good; it reads as the base speed.
      if (Parameter("speed", data, &speed)) e[v_tw_inline_speed] = speed > 0 ? speed : 1;
    } else if (name == "/speed") {
      e[v_tw_inline_speed] = 1;
    } else if (name == "__typeset_audio_playback__") {
      ksl.Call(ksl_Script_sound_play, typeset::Element(data, 0));
    } else {
      const ksl::Value handler =
          ksl.Call(f_ds_map_find_value, ksl.global[v___typeset_typewriter_events].Get(), name.c_str());
      bool isMethod = false;
      if (!Callable(ksl, handler, &isMethod)) return;
      // Without a drawing instance the element itself stands in.
      ksl::Value target;
      RValue_FromObject(target.Raw(), ksl.other.Object() != nullptr ? ksl.other.Object() : ksl.self.Object());
      ksl.With(target, [&] {
        const ksl::Value instance = typeset::Self(ksl);
        if (isMethod) {
          ksl.CallMethod(handler, instance, data, position);
        } else {
          ksl.Call(f_script_execute, handler, instance, data, position);
        }
      });
    }
  }

  // Runs the events standing at the positions scanStart .. scanEnd - 1 that were not handled
  // yet; a pause or delay stops the scan, and the head, at its position.
  void Scan(double scanStart, double scanEnd) {
    ksl::Scope m(model.Object());
    const ksl::Value positions = m[v_events_char_array], names = m[v_events_name_array], datas = m[v_events_data_array];
    const ksl::Value visited = e[v_tw_event_visited_struct];
    int32_t next = e[v_tw_event_previous].Get().Int() + 1;
    const int32_t count = typeset::Length(positions);
    if (next >= count) {
      e[v_tw_event_char_previous] = scanEnd;
      return;
    }
    double at = typeset::Element(positions, next).Real();
    double position = scanStart;
    const int64_t passes = int64_t(scanEnd - scanStart);
    for (int64_t pass = 0; pass < passes; ++pass, position += 1) {
      while (next < count && at == position) {
        const std::string key = std::to_string(next);
        if (!ksl.Call(f_variable_struct_exists, visited, key.c_str()).Truth()) {
          ksl.Call(f_variable_struct_set, visited, key.c_str(), true);
          e[v_tw_event_previous] = next;
          Execute(typeset::Element(names, next).Text(), typeset::Element(datas, next), position);
          if (e[v_tw_paused].Get().Truth() || e[v_tw_delay_paused].Get().Truth()) {
            step = position - head;
            e[v_tw_event_char_previous] = position;
            return;
          }
        }
        if (++next < count) at = typeset::Element(positions, next).Real();
      }
    }
    e[v_tw_event_char_previous] = position;
  }

  // One typing sound at most: always with per-character sounds, else once the last one ended.
  void TypingSound() {
    const ksl::Value sounds = e[v_tw_sound_array];
    const int32_t n = typeset::IsArray(sounds) ? typeset::Length(sounds) : 0;
    if (n < 1) return;
    const double now = Now();
    if (!e[v_tw_sound_per_char].Get().Truth() && now < e[v_tw_sound_finish_time].Get().Real()) return;
    const int32_t pick = std::min(n - 1, int32_t(std::floor(ksl.Call(ksl_Script___typeset_random).Real() * n)));
    const ksl::Value voice = ksl.Call(ksl_Script_sound_play, typeset::Element(sounds, pick));
    const double low = e[v_tw_sound_pitch_min].Get().Real(), high = e[v_tw_sound_pitch_max].Get().Real();
    const double r = ksl.Call(ksl_Script___typeset_random).Real();
    ksl.Call(f_audio_sound_pitch, voice, low + (high - low) * r);
    // With audio off the length is unknown: the next sound may start at once.
    const ksl::Value length = ksl.Call(f_audio_sound_length, voice);
    const double seconds = length.IsNumber() ? length.Real() : -1;
    e[v_tw_sound_finish_time] = now + 1000 * seconds - e[v_tw_sound_overlap].Get().Real();
  }

  void Callback() {
    const ksl::Value function = e[v_tw_function];
    bool isMethod = false;
    if (!Callable(ksl, function, &isMethod)) return;
    const ksl::Value element = typeset::Self(ksl);
    if (isMethod) {
      ksl.CallMethod(function, element, head - 1);
    } else {
      ksl.Call(f_script_execute, function, element, head - 1);
    }
  }
};

}  // namespace

KV_SCRIPT(__update_typewriter) {
  ksl::Scope e = ksl.self;
  if (!e[v_tw_do].Get().Truth()) return ksl::Value();
  const bool skipping = e[v_tw_skip].Get().Truth();
  const double base = skipping ? kSkipSpeed
                               : e[v_tw_anim_speed].Get().Real() * e[v_tw_inline_speed].Get().Real() *
                                     ksl::BuiltInVariable(v_delta_time).Real() / kFrameMicros;
  const ksl::Value windows = e[v_tw_window_array];
  int32_t window = e[v_tw_window].Get().Int();
  Advance a{ksl, e, ksl.Call(ksl_Script___get_model, true), skipping, base, typeset::Element(windows, window).Real()};

  if (!ksl.Call(f_is_struct, a.model).Truth()) return ksl::Value();
  const ksl::Value pages = typeset::ModelPages(ksl, ksl.Call(ksl_Script___get_model, true));
  if (typeset::Length(pages) == 0) return ksl::Value();
  const ksl::Value page = ksl.Call(f_array_get, pages, e[v___page].Get());
  const double pageEnd = ksl::Scope(page.Object())[v_last_char].Get().Real() + 2;

  if (e[v_tw_paused].Get().Truth()) {
    a.step = 0;
  } else if (e[v_tw_delay_paused].Get().Truth()) {
    if (Now() > e[v_tw_delay_end].Get().Real()) {
      e[v_tw_delay_paused] = false;
      window = (window + 2) % 8;
      e[v_tw_window] = window;
      typeset::SetElement(windows, window, a.head);
      typeset::SetElement(windows, window + 1, a.head - e[v_tw_anim_smoothness].Get().Real());
    } else {
      a.step = 0;
    }
  }

  const bool fadingIn = e[v_tw_in].Get().Truth();
  double scanStart = 0, scanEnd = 0;
  if (a.step > 0) {
    if (fadingIn) {
      scanEnd = std::min(std::ceil(a.head + a.step), pageEnd);
      scanStart = e[v_tw_event_char_previous].Get().Real();
      if (scanEnd > scanStart) a.Scan(scanStart, scanEnd);
    }
    a.head = std::clamp(a.head + a.step, 0.0, pageEnd);
    typeset::SetElement(windows, window, a.head);
  }

  for (int32_t k = 0; k < 4; ++k) {
    const double head = typeset::Element(windows, 2 * k).Real();
    const double tail = typeset::Element(windows, 2 * k + 1).Real();
    typeset::SetElement(windows, 2 * k + 1, std::min(tail + base, head));
  }

  if (fadingIn && a.step > 0 && std::floor(scanEnd) > std::floor(scanStart)) {
    if (std::floor(scanEnd) < pageEnd) a.TypingSound();
    a.Callback();
  }
  return ksl::Value();
}

KV_SCRIPT(__refresh_typewriter_for_page) {
  ksl::Scope e = ksl.self;
  const ksl::Value pages = typeset::ModelPages(ksl, ksl.Call(ksl_Script___get_model, true));
  if (typeset::Length(pages) == 0) return ksl::Value();
  ksl::Scope page(ksl.Call(f_array_get, pages, e[v___page].Get()).Object());
  const double smoothness = e[v_tw_anim_smoothness].Get().Real();
  const double start = page[v_start_char].Get().Real();
  const ksl::Value windows = typeset::NewArray(ksl, 8, start - smoothness);
  typeset::SetElement(windows, 0, start);
  e[v_tw_window_array] = windows;
  e[v_tw_skip] = false;
  if (e[v_tw_in].Get().Truth()) {
    e[v_tw_event_previous] = page[v_start_event].Get().Real() - 1;
    e[v_tw_event_char_previous] = start - 1;
    e[v_tw_event_visited_struct] = ksl::NewStruct();
  }
  return ksl::Value();
}
