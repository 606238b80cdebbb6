// The dice the end of a turn adds to the enemy's side beyond its base dice: a boss's rerolled
// extra die per nest, and the greed's voracity dice.
#pragma once
#include "runtime/Files/Code/KSL.h"

namespace battle {

// The value of the extra die in the nest of `stat`; `fallback` when no row of the table names
// one (a class outside the four in a late chapter).
ksl::Value BossExtraDieValue(ksl::Context& ksl, int32_t stat, const ksl::Value& fallback);

// The greed's nine voracity dice. They draw from a generator of their own, so that the run's
// generator (its seed and its place in the stream) is the same after a greed turn as before.
void SpawnVoracityDice(ksl::Context& ksl);

}  // namespace battle
