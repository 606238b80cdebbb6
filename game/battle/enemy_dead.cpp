// enemy_dead(): the battle has been won exactly when the run stands in the room after a won
// battle.
#include "game/battle/BattleState.h"

KV_GLOBAL(enemy_dead);
KV_VARIABLE(room);

KV_SCRIPT(enemy_dead) { return ksl::BuiltInVariable(v_room) == ksl::Value(battle::kRoomSpoils); }

KV_GLOBAL_SCRIPT(enemy_dead) {
  ksl.self[v_enemy_dead] = ksl.Method(ksl_Script_enemy_dead, ksl.self.Object());
  return ksl::Value();
}
