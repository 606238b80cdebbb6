// get_challenge_mode_rarity(): the rarity (0-3) of a challenge run's loot, by the challenge level;
// undefined (no draw) outside levels 1-5.
#include "game/enemies/LootRarity.h"

KV_GLOBAL(get_challenge_mode_rarity);

KV_DECLARE_SCRIPT(get_challenge_mode_level);

namespace {

struct LevelWeights {
  enemies::RarityWeights boosted;
  enemies::RarityWeights normal;
};
// Row i belongs to level i + 1, so the order of the rows matters. Each set adds up to 100, as in
// level 3 boosted: 18 + 45 + 25 + 12. Floor 4 is level 3 and uses the third row.
constexpr LevelWeights kLevels[] = {
    {{62, 25, 9, 4}, {75, 18, 5, 2}},    {{45, 37, 13, 5}, {55, 30, 10, 5}}, {{18, 45, 25, 12}, {30, 40, 20, 10}},
    {{8, 50, 28, 14}, {10, 40, 35, 15}}, {{2, 25, 48, 25}, {5, 30, 45, 20}},
};

}  // namespace

KV_SCRIPT(get_challenge_mode_rarity) {
  const ksl::Value level = ksl.Call(ksl_Script_get_challenge_mode_level);
  for (int32_t i = 0; i < int32_t(std::size(kLevels)); ++i) {
    if (level == ksl::Value(i + 1)) return enemies::DrawLootRarity(ksl, kLevels[i].boosted, kLevels[i].normal);
  }
  // An undefined level equals no row number and ends here, and generate_enemy_drop then skips the
  // item.
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(get_challenge_mode_rarity) {
  ksl.self[v_get_challenge_mode_rarity] = ksl.Method(ksl_Script_get_challenge_mode_rarity, ksl.self.Object());
  return ksl::Value();
}
