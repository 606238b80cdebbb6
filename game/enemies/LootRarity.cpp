/*
 * Picks one of two weight sets and hands its four numbers to define_rarity, whose answer is
 * returned unchanged.
 */
#include "game/enemies/LootRarity.h"

KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(define_rarity);

namespace enemies {

namespace {
constexpr int32_t kLuckItem = 86;
constexpr double kBoostAbove = 75;
constexpr double kEpsilon = 0.00001;
}  // namespace

ksl::Value DrawLootRarity(ksl::Context& ksl, const RarityWeights& boosted, const RarityWeights& normal) {
  // The draw is made only when inv_count answers truthy. Draws 76 to 100 boost; 75 leaves a
  // difference of 0, below kEpsilon.
  const bool lucky = ksl.Call(ksl_Script_inv_count, kLuckItem).Truth() &&
                     (ksl.Call(f_irandom_range, 0, 100) - ksl::Value(kBoostAbove)) > ksl::Value(kEpsilon);
  const RarityWeights& w = lucky ? boosted : normal;
  return ksl.Call(ksl_Script_define_rarity, w[0], w[1], w[2], w[3]);
}

}  // namespace enemies
