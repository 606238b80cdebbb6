// scr_trigger_efficient_passive(): the hook that item use calls after each dice-granting item
// effect; it does nothing.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(scr_trigger_efficient_passive);

KV_SCRIPT(scr_trigger_efficient_passive) { return ksl::Value(); }

KV_GLOBAL_SCRIPT(scr_trigger_efficient_passive) {
  ksl.self[v_scr_trigger_efficient_passive] =
      ksl.Method(ksl_Script_scr_trigger_efficient_passive, ksl.self.Object());
  return ksl::Value();
}
