// die_get_y(nest): the y of the nest's row of dice.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(die_get_y);
KV_GLOBAL(g_die_row_ystart);
KV_GLOBAL(g_die_row_ystep);

KV_SCRIPT(die_get_y) { return ksl.global[v_g_die_row_ystart] + args[0] * ksl.global[v_g_die_row_ystep].Get(); }

KV_GLOBAL_SCRIPT(die_get_y) {
  ksl.self[v_die_get_y] = ksl.Method(ksl_Script_die_get_y, ksl.self.Object());
  return ksl::Value();
}
