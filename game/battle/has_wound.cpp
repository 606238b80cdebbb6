// has_wound(side, attack_id): the wound that the side's attack of that id has left on the opponent
// (its duration; 0 or false while none is on), read through the first attack button of the side
// that shows the attack; undefined when none does, false for the enemy outside a battle.
#include "game/battle/BattleState.h"

KV_GLOBAL(has_wound);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_body);
KV_VARIABLE(room);
KV_VARIABLE(alignment);
KV_VARIABLE(type);

using ksl::Value;
using namespace battle;

KV_SCRIPT(has_wound) {
  const int32_t side = Index(args[0]);
  if (side == kEnemy && ksl::BuiltInVariable(v_room) != Value(kRoomBattle)) return false;
  Value answer;
  bool found = false;
  ksl.With(kObjWoundBtn, [&] {
    if (found || ksl.self[v_alignment].Get() != Value(side)) return;
    const Value slot = ksl.self[v_type].Get();
    if (Cell(ksl, v_g_wound_id, side, slot.Int()) != args[1]) return;
    answer = Cell(ksl, v_g_body, slot.Int(), 1 - side);
    found = true;
  });
  return answer;
}

KV_GLOBAL_SCRIPT(has_wound) {
  ksl.self[v_has_wound] = ksl.Method(ksl_Script_has_wound, ksl.self.Object());
  return Value();
}
