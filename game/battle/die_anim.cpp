// die_anim(name): on a die, starts one of its sprite animations and the face it takes when the
// animation ends; a name holding "_reverse" plays the animation before it backwards. The die's
// Step plays the frames.
#include "game/setup/AssetIndices.h"
#include "runtime/Files/Code/KSL.h"

KV_VARIABLE(state);
KV_VARIABLE(sprite);
KV_VARIABLE(anim_speed);
KV_VARIABLE(next_value);
KV_VARIABLE(frame);
KV_VARIABLE(max_frame);
KV_VARIABLE(reverse);
KV_VARIABLE(value);
KV_FUNCTION(string_pos);
KV_FUNCTION(string_copy);
KV_FUNCTION(sprite_get_number);

KV_DECLARE_SCRIPT(get_die_sprite);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;

namespace {

constexpr int32_t kStepsPerFrame = 2;
using namespace assets;

}  // namespace

KV_SCRIPT(die_anim) {
  auto& s = ksl.self;
  const Value name = args[0];
  const Value p = ksl.Call(f_string_pos, "_reverse", name);
  s[v_state] = p > Value(0) ? ksl.Call(f_string_copy, name, 1, p - Value(1)) : name;
  s[v_sprite] = ksl.Call(ksl_Script_get_die_sprite);
  s[v_anim_speed] = kStepsPerFrame;
  s[v_next_value] = -1;
  const Value n = ksl.Call(f_sprite_get_number, s[v_sprite].Get());
  if (p < Value(1)) {
    s[v_frame] = 0;
    s[v_max_frame] = n * Value(kStepsPerFrame);
    s[v_reverse] = 1;
  } else {
    s[v_frame] = n * Value(kStepsPerFrame) - Value(1);
    s[v_max_frame] = 0;
    s[v_reverse] = -1;
  }
  if (name == Value("_degrade")) {
    s[v_next_value] = s[v_value] - Value(1);
  } else if (name == Value("_despawn")) {
    ksl.Call(ksl_Script_sound_play, kSoundDespawn);
  } else if (name == Value("_reroll")) {
    s[v_next_value] = Value(7) - s[v_value];
  } else if (name == Value("_reroll_no_update")) {
    s[v_next_value] = s[v_value].Get();
  }
  return Value();
}
