// die_get_x(side, ind): the x of place `ind` in a nest row of the side. The base die's place (0)
// stands 9 pixels apart from the others; the hero's rows run leftwards in the battle room and
// rightwards elsewhere, the enemy's always rightwards.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_row_xstep);
KV_GLOBAL(g_die_xstep);
KV_VARIABLE(room);

using ksl::Value;
using namespace battle;

KV_SCRIPT(die_get_x) {
  const Value side = args[0];
  const Value ind = args[1];
  const Value gap = ind > Value(0) ? -9 : 0;
  int32_t dir = -1;
  if (side != Value(kEnemy)) dir = ksl::BuiltInVariable(v_room) == Value(kRoomBattle) ? 1 : -1;
  return ksl.global[v_g_die_row_xstart] + side * ksl.global[v_g_die_row_xstep].Get() -
         Value(dir) * ind * ksl.global[v_g_die_xstep].Get() + Value(dir) * gap;
}
