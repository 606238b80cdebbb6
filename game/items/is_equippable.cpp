// is_equippable(kind): whether the calling slot button's item is gear it can equip: equipment, or
// a gem outside the gem slot.
#include "game/items/OwnContainers.h"

KV_GLOBAL(is_equippable);
KV_VARIABLE(type);

using namespace items;

KV_SCRIPT(is_equippable) {
  if (args[0] == ksl::Value(kKindEquipment)) return true;
  return args[0] == ksl::Value(kKindGem) && ksl.self[v_type].Get() != ksl::Value(0);
}

KV_GLOBAL_SCRIPT(is_equippable) {
  ksl.self[v_is_equippable] = ksl.Method(ksl_Script_is_equippable, ksl.self.Object());
  return ksl::Value();
}
