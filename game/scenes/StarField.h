// The rising, twinkling star field of the closing screens (the won run's summary and the credits'
// thank-you screen): the fields `star_count`, `star_x`, `star_y`, `star_vsp` and `star_a` of self.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/KSL.h"

namespace stars {

// `count` stars at random places on the 480 x 270 canvas.
void Make(ksl::Context& ksl, int32_t count);
// Star i gets a new speed, up 1 to 4 px a frame, and its brightness: the faster, the brighter.
void NewSpeed(ksl::Context& ksl, int32_t i);
// Draws every star at `visibility` of its brightness, twinkling by `phase` (seconds), then moves
// it up; one that leaves the top comes back below.
void DrawAndRise(ksl::Context& ksl, double visibility, double phase);

}  // namespace stars
