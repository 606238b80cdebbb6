// inv_push_starting_weapon([append]): gives the current character the starting gem (tag 1, a
// durability it never wears through). Without an argument it replaces whatever the gem slot
// holds; with one it is appended, as the first slot of a freshly emptied bag. The gem is named by
// its row, so it arrives in every language.
#include "game/items/OwnContainers.h"

KV_GLOBAL(inv_push_starting_weapon);

KV_DECLARE_SCRIPT(inv_push);

namespace {
constexpr double kEndlessDurability = 10000000000.0;
}

KV_SCRIPT(inv_push_starting_weapon) {
  const int32_t slot = args.Count() > 0 ? -1 : 0;
  ksl.Call(ksl_Script_inv_push, items::OwnBag(ksl), items::kStartingGem, 1, kEndlessDurability, slot);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(inv_push_starting_weapon) {
  ksl.self[v_inv_push_starting_weapon] = ksl.Method(ksl_Script_inv_push_starting_weapon, ksl.self.Object());
  return ksl::Value();
}
