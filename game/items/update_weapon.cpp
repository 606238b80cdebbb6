// update_weapon(): pushes the equipped gem back into its own slot, so that the gem-slot rules run
// again for the current class while its tag, durability and stats stay.
#include "game/items/ItemRecord.h"

KV_GLOBAL(update_weapon);
KV_GLOBAL(g_character_class);

KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(inv_push);

using namespace items;

KV_SCRIPT(update_weapon) {
  const ksl::Value bag = ksl.global[v_g_character_class] + ksl::Value(2);
  const ksl::Value gem = At(ksl.Call(ksl_Script_get_inv, bag), 0);
  ksl.Call(ksl_Script_inv_push, bag, At(gem, kItemId), At(gem, kItemTag), At(gem, kItemDur), 0, At(gem, kItemStat0),
           At(gem, kItemStat0 + 1), At(gem, kItemStat0 + 2), At(gem, kItemStat0 + 3));
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(update_weapon) {
  ksl.self[v_update_weapon] = ksl.Method(ksl_Script_update_weapon, ksl.self.Object());
  return ksl::Value();
}
