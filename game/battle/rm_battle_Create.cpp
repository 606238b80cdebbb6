// rm_battle, creation code: the battle's three controllers: the battle controller, the overlay of
// buffs and debuffs over its stats, and the attack particle controller.
#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(instance_create);

using namespace battle;

KV_ROOM_CREATE(rm_battle) {
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjBattle);
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjBattleOverlay);
  ksl.Call(ksl_Script_instance_create, 327, 169, kObjFxController);
}
