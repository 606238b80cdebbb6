// inv_count_type(kind, pick, [container]): a slot of the container (default: the equipment for
// equipment, else the bag) whose button shows an item of the kind, drawn at random among them;
// -1 when there is none. The socketed gem (bag slot 0) is never among the gems. Without pick the
// first match answers.
#include <vector>

#include "game/items/OwnContainers.h"

KV_GLOBAL(inv_count_type);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(get_inv);

using namespace items;

KV_SCRIPT(inv_count_type) {
  const ksl::Value kind = args[0];
  int32_t c = kind == ksl::Value(kKindEquipment) ? OwnEquipment(ksl) : OwnBag(ksl);
  if (args.Count() > 2) c = ContainerIndex(args[2]);
  if (c < 0) return -1;
  const ksl::Value container = ksl.Call(ksl_Script_get_inv, c);
  const bool gems = kind == ksl::Value(kKindGem);
  std::vector<int32_t> matches;
  FindShownSlot(ksl, c, [&](int32_t slot) {
    if (gems && slot == 0) return false;
    if (At(container, slot, kItemType) == kind) matches.push_back(slot);
    return false;
  });
  if (matches.empty()) return -1;
  if (!args[1].Truth()) return matches.front();
  const int32_t last = static_cast<int32_t>(matches.size()) - 1;
  const int32_t pick = ksl.Call(f_irandom_range, 0, last).Int();
  return matches[pick < 0 ? 0 : (pick > last ? last : pick)];
}

KV_GLOBAL_SCRIPT(inv_count_type) {
  ksl.self[v_inv_count_type] = ksl.Method(ksl_Script_inv_count_type, ksl.self.Object());
  return ksl::Value();
}
