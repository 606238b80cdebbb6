// get_enemy_number_of_attacks_in_set(): the enemy's slots 1..7 that hold an attack (a slot no
// loader has written yet holds none).
#include "game/enemies/AttackSlots.h"
#include "game/enemies/AttackTable.h"
#include "game/items/ItemRecord.h"

KV_GLOBAL(g_wound_id);

KV_SCRIPT(get_enemy_number_of_attacks_in_set) {
  const ksl::Value enemy = items::At(ksl.global[v_g_wound_id].Get(), 1);
  int32_t count = 0;
  for (int32_t slot = enemies::kFirstSlot; slot <= enemies::kLastSlot; ++slot) {
    const ksl::Value id = items::At(enemy, slot);
    if (!id.IsUndefined() && id != ksl::Value(enemies::kEmptyAttack)) ++count;
  }
  return count;
}
