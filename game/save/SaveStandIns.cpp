// Least stand-ins of the platform services functions that the collection file `tq_bgm_functions`
// declares, until this area is built: each records its call and answers undefined; the area's
// issue replaces each line with the function's body in place.
#include "runtime/Files/Code/KSL.h"

// The savers' Create events take their parameters through `instance_create_v`: until the
// positional saver is built, it records what it was handed (the count, then the argument array).
KV_GLOBAL(g_ct_argument);
KV_GLOBAL(g_ct_count);

KV_OBJECT_EVENT(obj_save_bak, Create, 0) {
  ksl::LogCall("obj_save_bak Create", ksl.global[v_g_ct_count].Get(), ksl.global[v_g_ct_argument].Get());
}

// The positional saver's Step starts reading the file named by load_filename, and its
// asynchronous save/load event applies what was read: until then both record what they saw.
KV_VARIABLE(load_filename);

KV_OBJECT_EVENT(obj_save_bak, Step, 0) { ksl::LogCall("obj_save_bak Step", ksl.self[v_load_filename].Get()); }
KV_OBJECT_EVENT(obj_save_bak, Other, 72) { ksl::LogCall("obj_save_bak Async", ksl::Arguments(0, nullptr)); }
