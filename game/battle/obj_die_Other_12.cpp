// obj_die, User event 2 (show drop targets): one target die in every nest that would take the
// held die, on the side that receives it.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(relocate);
KV_VARIABLE(color);
KV_VARIABLE(target);

KV_DECLARE_SCRIPT(die_in_nest);
KV_DECLARE_SCRIPT(die_spawn);

KV_OBJECT_EVENT(obj_die, Other, 12) {
  for (int32_t n = 0; n <= 3; ++n) {
    if (!ksl.Call(ksl_Script_die_in_nest, n).Truth()) continue;
    const ksl::Value drop =
        ksl.Call(ksl_Script_die_spawn, ksl.global[v_relocate].Get(), ksl.self[v_color].Get(), 0, false, false, n);
    ksl.With(drop, [&] { ksl.self[v_target] = true; });
  }
}
