// What the die's Draw and Draw End share: the frame of its animation, the dice palette shader
// switched on for its colour, and its face.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace battle {

// `frame` div `anim_speed`: the frame of the running animation; 0 when the speed is 0.
ksl::Value DieFrameIndex(ksl::Context& ksl);

// The body and the face, the body through the dice palette shader unless the die is frozen.
void DrawDieBody(ksl::Context& ksl, const ksl::Value& frame);
// The pips of the die's value (and of the value rising while it animates).
void DrawDieFace(ksl::Context& ksl, const ksl::Value& frame);
// asset_get_index("spr_die_" + string(value) + middle + suffix): a face sprite, looked up by name
// every frame. For a whole value from 0 to 99 and a text suffix, the name is put together in a
// local buffer, not in text values; anything else goes the script's way.
ksl::Value DieFaceSprite(ksl::Context& ksl, const ksl::Value& value, const char* middle, const ksl::Value& suffix);

}  // namespace battle
