// The element's animation and distance-field settings: read at draw time only, so none of them
// touches the model cache name. Missing arguments are stored as undefined.
#include "game/text/TypesetGlyphs.h"
#include "game/text/TypesetRecords.h"

// Stores drawing settings on the element and returns it, so calls can be chained. Eight effects
// share one flat parameter array, which the element's draw sends whole to the text shaders, while
// the clock, blink and distance-field settings have members of their own. Values are stored as
// given, without range checks.
KV_GLOBAL(__typeset_null_element);
KV_VARIABLE(animation_time);
KV_VARIABLE(animation_tick_speed__);
KV_VARIABLE(animation_array);
KV_VARIABLE(animation_blink_on_duration);
KV_VARIABLE(animation_blink_off_duration);
KV_VARIABLE(animation_blink_time_offset);
KV_VARIABLE(msdf_shadow_colour);
KV_VARIABLE(msdf_shadow_alpha);
KV_VARIABLE(msdf_shadow_xoffset);
KV_VARIABLE(msdf_shadow_yoffset);
KV_VARIABLE(msdf_border_colour);
KV_VARIABLE(msdf_border_thickness);
KV_VARIABLE(msdf_feather_thickness);
KV_FUNCTION(is_struct);

namespace {

// Writes the effect's run of the parameter array, in place.
ksl::Value Effect(ksl::Context& ksl, const ksl::Arguments& args, int32_t first, int32_t count) {
  const ksl::Value array = ksl.self[v_animation_array];
  // Arguments are counted from 0 within the run: shake's two land in entries 3 and 4.
  for (int32_t i = 0; i < count; ++i) typeset::SetElement(array, first + i, args[i]);
  return typeset::Self(ksl);
}

}  // namespace

KV_SCRIPT(__typeset_element_animation_tick_speed) {
  // The draw adds speed times delta_time / 16666 to the clock, so speed 2 over a 16666 microsecond
  // frame adds 2.
  ksl.self[v_animation_tick_speed__] = args[0];
  return typeset::Self(ksl);
}

// animation_sync(source): the source element's clock and its speed, once.
KV_SCRIPT(__typeset_element_animation_sync) {
  const ksl::Value source = args[0];
  // The null element is a struct as well, so it has to be ruled out by comparison; in either
  // rejected case the element keeps its own clock.
  if (ksl.Call(f_is_struct, source).Truth() && source != ksl.global[v___typeset_null_element].Get()) {
    ksl::Scope s(source.Object());
    ksl.self[v_animation_time] = s[v_animation_time].Get();
    ksl.self[v_animation_tick_speed__] = s[v_animation_tick_speed__].Get();
  }
  return typeset::Self(ksl);
}

// The runs adjoin without overlap, from entry 0 to 19. Widening one would overwrite the next and
// shift what the shaders read.
KV_SCRIPT(__typeset_element_animation_wave) { return Effect(ksl, args, 0, 3); }
KV_SCRIPT(__typeset_element_animation_shake) { return Effect(ksl, args, 3, 2); }
KV_SCRIPT(__typeset_element_animation_rainbow) { return Effect(ksl, args, 5, 2); }
KV_SCRIPT(__typeset_element_animation_wobble) { return Effect(ksl, args, 7, 2); }
KV_SCRIPT(__typeset_element_animation_pulse) { return Effect(ksl, args, 9, 2); }
KV_SCRIPT(__typeset_element_animation_wheel) { return Effect(ksl, args, 11, 3); }
KV_SCRIPT(__typeset_element_animation_cycle) { return Effect(ksl, args, 14, 3); }
KV_SCRIPT(__typeset_element_animation_jitter) { return Effect(ksl, args, 17, 3); }

// The text shows while (time + offset) modulo (on + off) is below on. With 50, 50 and 0, time 120
// gives 20 and shows; time 170 gives 70 and hides.
KV_SCRIPT(__typeset_element_animation_blink) {
  ksl.self[v_animation_blink_on_duration] = args[0];
  ksl.self[v_animation_blink_off_duration] = args[1];
  ksl.self[v_animation_blink_time_offset] = args[2];
  return typeset::Self(ksl);
}

// The draw splits the colour with red in the lowest byte, so 255 is pure red.
KV_SCRIPT(__typeset_element_msdf_shadow) {
  ksl.self[v_msdf_shadow_colour] = args[0];
  ksl.self[v_msdf_shadow_alpha] = args[1];
  ksl.self[v_msdf_shadow_xoffset] = args[2];
  ksl.self[v_msdf_shadow_yoffset] = args[3];
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_msdf_border) {
  ksl.self[v_msdf_border_colour] = args[0];
  ksl.self[v_msdf_border_thickness] = args[1];
  return typeset::Self(ksl);
}

KV_SCRIPT(__typeset_element_msdf_feather) {
  // Used as a factor on each record's range when the page is submitted.
  ksl.self[v_msdf_feather_thickness] = args[0];
  return typeset::Self(ksl);
}
