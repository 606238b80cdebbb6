// end_battle(): a run that leaves while a battle is open clears the board and puts the battle
// controller's attack phase and delay back to rest; the game is no longer paused. Outside the
// battle room it does nothing.
#include "game/battle/BattleState.h"

KV_GLOBAL(end_battle);
KV_GLOBAL(g_paused);
KV_VARIABLE(room);
KV_VARIABLE(state);
KV_VARIABLE(wait);

KV_DECLARE_SCRIPT(clear_board);

using namespace battle;

KV_SCRIPT(end_battle) {
  if (ksl::BuiltInVariable(v_room) != ksl::Value(kRoomBattle)) return ksl::Value();
  // The attack phase and delay are the battle controller's own fields.
  ksl.With(kObjBattle, [&] {
    ksl.Call(ksl_Script_clear_board, ksl::Value());
    ksl.self[v_state] = 0;
    ksl.self[v_wait] = 0;
  });
  ksl.global[v_g_paused] = false;
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(end_battle) {
  ksl.self[v_end_battle] = ksl.Method(ksl_Script_end_battle, ksl.self.Object());
  return ksl::Value();
}
