// The parts of the die's Step that stand apart from its per-step order: the release of a held
// die over the nests, and the flight along the pick curve with its landing.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace battle {

// The held die is let go: into the nearest nest that takes it, or back home.
void ReleaseDie(ksl::Context& ksl);

// One step of the die's flight (AI_anim above 0); lands it when the flight is over.
void FlyDie(ksl::Context& ksl);

}  // namespace battle
