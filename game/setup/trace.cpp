// trace(values...): the game's progress and warning lines. Compiled game code (this whole game)
// returns at once; otherwise the values' text forms, joined by ", ", go to the debug console and
// to the front of g_log, which keeps the newest 50 lines.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(trace);
KV_GLOBAL(g_log);
KV_FUNCTION(code_is_compiled);
KV_FUNCTION(string);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(ds_list_insert);
KV_FUNCTION(ds_list_delete);

namespace {
constexpr int32_t kLogLines = 50;
}

KV_SCRIPT(trace) {
  if (ksl.Call(f_code_is_compiled).Truth()) return ksl::Value();
  ksl::Value line = "";
  for (int32_t i = 0; i < args.Count(); ++i) {
    if (i > 0) line += ", ";
    line += ksl.Call(f_string, args[i]);
  }
  ksl.Call(f_show_debug_message, line);
  ksl::Value log = ksl.global[v_g_log];
  ksl.Call(f_ds_list_insert, log, 0, line);
  ksl.Call(f_ds_list_delete, log, kLogLines);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(trace) {
  ksl.self[v_trace] = ksl.Method(ksl_Script_trace, ksl.self.Object());
  return ksl::Value();
}
