// get_enemy_rarity(): the rarity (0-3) of a story run's loot.
#include "game/enemies/LootRarity.h"

KV_GLOBAL(get_enemy_rarity);

KV_SCRIPT(get_enemy_rarity) { return enemies::DrawLootRarity(ksl, {62, 25, 9, 4}, {75, 18, 5, 2}); }

KV_GLOBAL_SCRIPT(get_enemy_rarity) {
  ksl.self[v_get_enemy_rarity] = ksl.Method(ksl_Script_get_enemy_rarity, ksl.self.Object());
  return ksl::Value();
}
