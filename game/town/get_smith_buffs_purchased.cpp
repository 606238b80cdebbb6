// get_smith_buffs_purchased(): how many smith buffs the current hero has bought, all four kinds.
#include "game/town/Town.h"

KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_character_class);

KV_SCRIPT(get_smith_buffs_purchased) {
  const ksl::Value bought = town::At(ksl.global[v_g_smith_buff].Get(), ksl.global[v_g_character_class].Get().Int());
  ksl::Value total = 0;
  for (int32_t kind = 0; kind < 4; ++kind) total += town::At(bought, kind);
  return total;
}
