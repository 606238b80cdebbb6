// The settings every new text element starts with, through its own setters.
#include "game/text/TypesetRecords.h"

// Puts a starting format on the current self by calling the element setters one after another,
// each with fixed arguments. The element constructor runs it through typeset::On as its last step,
// so self is the new element and the numbers here follow, and can replace, those the constructor
// stored.
KV_GLOBAL(__typeset_default_font);

KV_DECLARE_SCRIPT(__typeset_element_starting_format);
KV_DECLARE_SCRIPT(__typeset_element_align);
KV_DECLARE_SCRIPT(__typeset_element_blend);
KV_DECLARE_SCRIPT(__typeset_element_transform);
KV_DECLARE_SCRIPT(__typeset_element_origin);
KV_DECLARE_SCRIPT(__typeset_element_wrap);
KV_DECLARE_SCRIPT(__typeset_element_line_height);
KV_DECLARE_SCRIPT(__typeset_element_typewriter_off);
KV_DECLARE_SCRIPT(__typeset_element_page);
KV_DECLARE_SCRIPT(__typeset_element_fog);
KV_DECLARE_SCRIPT(__typeset_element_ignore_command_tags);
KV_DECLARE_SCRIPT(__typeset_element_animation_wave);
KV_DECLARE_SCRIPT(__typeset_element_animation_shake);
KV_DECLARE_SCRIPT(__typeset_element_animation_rainbow);
KV_DECLARE_SCRIPT(__typeset_element_animation_wobble);
KV_DECLARE_SCRIPT(__typeset_element_animation_pulse);
KV_DECLARE_SCRIPT(__typeset_element_animation_wheel);
KV_DECLARE_SCRIPT(__typeset_element_animation_cycle);
KV_DECLARE_SCRIPT(__typeset_element_animation_jitter);

KV_SCRIPT(__typeset_config_default_template) {
  constexpr int32_t kWhite = 0xFFFFFF;
  // The font is read from the global at the time of the call, so an element gets whichever default
  // font is set when it is created.
  ksl.Call(ksl_Script___typeset_element_starting_format, ksl.global[v___typeset_default_font].Get(), kWhite);
  ksl.Call(ksl_Script___typeset_element_align, 0, 0);
  ksl.Call(ksl_Script___typeset_element_blend, kWhite, 1);
  ksl.Call(ksl_Script___typeset_element_transform, 1, 1, 0);
  ksl.Call(ksl_Script___typeset_element_origin, 0, 0);
  // The -1 limits match what the constructor stores in wrap_max_width and wrap_max_height, so the
  // two places should change together.
  ksl.Call(ksl_Script___typeset_element_wrap, -1, -1, false);
  ksl.Call(ksl_Script___typeset_element_line_height, -1, -1);
  ksl.Call(ksl_Script___typeset_element_typewriter_off);
  ksl.Call(ksl_Script___typeset_element_page, 0);
  ksl.Call(ksl_Script___typeset_element_fog, kWhite, 0);
  ksl.Call(ksl_Script___typeset_element_ignore_command_tags, false);
  // The constructor gives no amounts for these effects, only an animation_array of 20 zeros; their
  // starting numbers stand in this run of calls.
  ksl.Call(ksl_Script___typeset_element_animation_wave, 3, 50, 0.2);
  ksl.Call(ksl_Script___typeset_element_animation_shake, 1.5, 0.2);
  ksl.Call(ksl_Script___typeset_element_animation_rainbow, 0.5, 0.01);
  ksl.Call(ksl_Script___typeset_element_animation_wobble, 40, 0.15);
  ksl.Call(ksl_Script___typeset_element_animation_pulse, 0.4, 0.1);
  ksl.Call(ksl_Script___typeset_element_animation_wheel, 1, 0.5, 0.2);
  ksl.Call(ksl_Script___typeset_element_animation_cycle, 0.3, 180, 255);
  ksl.Call(ksl_Script___typeset_element_animation_jitter, 0.8, 1.2, 0.4);
  return ksl::Value();
}
