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

}  // namespace battle
