// can_stash(): whether the calling slot button's item may go into the bank: not past the bank's
// usable cells, and never the socketed gem. Every refusal sounds.
#include "game/items/OwnContainers.h"

KV_GLOBAL(can_stash);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_bank_cells);
KV_VARIABLE(alignment);
KV_VARIABLE(type);

using namespace items;
using ksl::Value;

KV_SCRIPT(can_stash) {
  const bool bankFull =
      ksl.global[v_g_town_window].Get() == Value(1) && Value(FillCount(ksl, 1)) >= ksl.global[v_g_bank_cells].Get();
  const bool gemSlot = ksl.self[v_alignment].Get() == Value(OwnBag(ksl)) && ksl.self[v_type].Get() == Value(0);
  if (!bankFull && !gemSlot) return true;
  PlaySound(ksl, kSoundRefused);
  return false;
}

KV_GLOBAL_SCRIPT(can_stash) {
  ksl.self[v_can_stash] = ksl.Method(ksl_Script_can_stash, ksl.self.Object());
  return ksl::Value();
}
