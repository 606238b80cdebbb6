// can_equip(kind, [silent]): whether the calling slot button's item may move to the other
// container: a spare gem onto the gem slot, gear between bag and equipment; never in battle, never
// into a full container. A refusal sounds unless silent.
#include "game/items/OwnContainers.h"

KV_GLOBAL(can_equip);
KV_VARIABLE(type);
KV_VARIABLE(equipable);

using namespace items;

KV_SCRIPT(can_equip) {
  const bool battle = CurrentRoom() == ksl::Value(kRoomBattle);
  if (args[0] == ksl::Value(kKindGem) && ksl.self[v_type].Get() != ksl::Value(0) && !battle) return true;
  const int32_t target = ksl.self[v_equipable].Get().Truth() ? OwnBag(ksl) : OwnEquipment(ksl);
  if (!IsFull(ksl, target) && !battle) return true;
  if (!args[1].Truth()) PlaySound(ksl, kSoundRefused);
  return false;
}

KV_GLOBAL_SCRIPT(can_equip) {
  ksl.self[v_can_equip] = ksl.Method(ksl_Script_can_equip, ksl.self.Object());
  return ksl::Value();
}
