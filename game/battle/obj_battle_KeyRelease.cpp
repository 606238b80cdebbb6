// obj_battle, Key Release of keypad 0 and 1: development keys (gold, and item 72 into the hero's
// bag), inert unless the debug switch is on.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(inv_push);

KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_character_class);

KV_OBJECT_EVENT(obj_battle, KeyRelease, 96) {
  if (!ksl.global[v_g_debug_enabled].Get().Truth()) return;
  ksl.global[v_g_gold] = ksl.global[v_g_gold].Get() + ksl::Value(50);
}

KV_OBJECT_EVENT(obj_battle, KeyRelease, 97) {
  if (!ksl.global[v_g_debug_enabled].Get().Truth()) return;
  ksl.Call(ksl_Script_inv_push, ksl.global[v_g_character_class].Get() + ksl::Value(2), 72);
}
