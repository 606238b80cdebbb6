// scr_pick_greeds_passive_ability(): one of the greed's six passive abilities at random, never
// the one it has now.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(scr_pick_greeds_passive_ability);
KV_GLOBAL(greeds_current_ability);
KV_FUNCTION(choose);

KV_SCRIPT(scr_pick_greeds_passive_ability) {
  const ksl::Value current = ksl.global[v_greeds_current_ability].Get();
  ksl::Value pick;
  do {
    pick = ksl.Call(f_choose, 8, 3, 10, 6, 9, 4);
  } while (pick == current);
  return pick;
}

KV_GLOBAL_SCRIPT(scr_pick_greeds_passive_ability) {
  ksl.self[v_scr_pick_greeds_passive_ability] = ksl.Method(ksl_Script_scr_pick_greeds_passive_ability, ksl.self.Object());
  return ksl::Value();
}
