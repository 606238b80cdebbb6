// generation_next_phase(): the build moves on to its next phase, whose scan starts afresh.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_fgeneration_phase);
KV_GLOBAL(g_generation_x);
KV_GLOBAL(g_generation_y);
KV_VARIABLE(first);

KV_SCRIPT(generation_next_phase) {
  ksl.global[v_g_fgeneration_phase] += 1;
  ksl.global[v_g_generation_x] = 0;
  ksl.global[v_g_generation_y] = 0;
  ksl.self[v_first] = false;
  return ksl::Value();
}
