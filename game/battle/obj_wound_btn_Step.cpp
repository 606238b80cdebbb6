// obj_wound_btn, Step: hidden during a challenge, active only in an unpaused battle and never for
// the cap; then the parent's hover and press, and the slot's flash and reach timers.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(challenge);
KV_GLOBAL(g_paused);
KV_VARIABLE(active);
KV_VARIABLE(visible);
KV_VARIABLE(type);
KV_VARIABLE(fill_time);
KV_VARIABLE(fill_delay);
KV_VARIABLE(fill_fade);
KV_VARIABLE(damage_time);
KV_VARIABLE(max_damage_time);
KV_VARIABLE(buff_time);
KV_VARIABLE(max_buff_time);
KV_VARIABLE(heal_time);
KV_VARIABLE(max_heal_time);
KV_FUNCTION(event_inherited);

using ksl::Value;

namespace {

// A flash that runs up to its end value and rests there until something resets it.
void RunUpTo(ksl::Context& ksl, const ksl::Name& time, const ksl::Name& end) {
  auto& s = ksl.self;
  if (s[time].Get() != Value(0) && s[time].Get() < s[end].Get()) s[time] += 1;
}

}  // namespace

KV_OBJECT_EVENT(obj_wound_btn, Step, 0) {
  auto& s = ksl.self;
  s[v_visible] = !ksl.global[v_challenge].Get().Truth();
  s[v_active] = s[v_visible].Get().Truth() && !ksl.global[v_g_paused].Get().Truth() && s[v_type].Get() != Value(0);
  ksl.Call(f_event_inherited);
  if (s[v_fill_delay].Get() != Value(0)) {
    s[v_fill_delay] -= 1;
    if (s[v_fill_delay].Get() == Value(0)) s[v_fill_time] = 8;  // joins in the middle of the fill
  }
  if (s[v_fill_fade].Get() != Value(0)) {
    s[v_fill_fade] -= 1;
    if (s[v_fill_fade].Get() == Value(0)) s[v_fill_time] = 0;
  }
  if (s[v_heal_time].Get() != Value(0)) {
    s[v_heal_time] += 1;
    if (s[v_heal_time].Get() == s[v_max_heal_time].Get()) s[v_heal_time] = 0;
  }
  RunUpTo(ksl, v_damage_time, v_max_damage_time);
  RunUpTo(ksl, v_buff_time, v_max_buff_time);
}
