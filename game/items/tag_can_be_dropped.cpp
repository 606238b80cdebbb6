// tag_can_be_dropped(tag, rarity): 1 when the tag belongs to the rarity, or any rarity (-1) is
// asked; else 0.
#include "game/items/ItemRecord.h"

KV_GLOBAL(tag_can_be_dropped);
KV_GLOBAL(g_tag);

namespace {
constexpr int32_t kTagRarityColumn = 8;
}

KV_SCRIPT(tag_can_be_dropped) {
  if (args[1] == ksl::Value(-1)) return 1;
  return items::At(ksl.global[v_g_tag].Get(), args[0].Int(), kTagRarityColumn) == args[1] ? 1 : 0;
}

KV_GLOBAL_SCRIPT(tag_can_be_dropped) {
  ksl.self[v_tag_can_be_dropped] = ksl.Method(ksl_Script_tag_can_be_dropped, ksl.self.Object());
  return ksl::Value();
}
