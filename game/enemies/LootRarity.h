// The rarity draw of enemy loot: four weights (rarities 0-3, adding up to 100), a boosted set
// taking their place when the hero holds item 86 and a 0-100 draw lands above 75.
#pragma once
#include <array>

#include "runtime/Files/Code/KSL.h"

namespace enemies {

using RarityWeights = std::array<int32_t, 4>;

// define_rarity of the boosted or the normal weights.
ksl::Value DrawLootRarity(ksl::Context& ksl, const RarityWeights& boosted, const RarityWeights& normal);

}  // namespace enemies
