// die_init(nest, side): on a die, its place at the end of the side's nest of that stat.
#include "game/battle/BattleState.h"

KV_GLOBAL(die_init);
KV_GLOBAL(g_stat);
KV_VARIABLE(nest);
KV_VARIABLE(ind);
KV_VARIABLE(alignment);
KV_VARIABLE(xnest);
KV_VARIABLE(ynest);
KV_FUNCTION(ds_list_size);

KV_DECLARE_SCRIPT(die_get_x);
KV_DECLARE_SCRIPT(die_get_y);

using namespace battle;

KV_SCRIPT(die_init) {
  const ksl::Value nest = args[0];
  const ksl::Value side = args[1];
  ksl.self[v_nest] = nest;
  ksl.self[v_ind] = ksl.Call(f_ds_list_size, Cell(ksl, v_g_stat, Index(nest), Index(side)));
  ksl.self[v_alignment] = side;
  ksl.self[v_xnest] = ksl.Call(ksl_Script_die_get_x, side, ksl.self[v_ind].Get());
  ksl.self[v_ynest] = ksl.Call(ksl_Script_die_get_y, nest);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(die_init) {
  ksl.self[v_die_init] = ksl.Method(ksl_Script_die_init, ksl.self.Object());
  return ksl::Value();
}
