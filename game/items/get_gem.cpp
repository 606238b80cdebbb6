// get_gem([p]): position p (default 0) of the current character's equipped gem, slot 0 of its bag.
#include "game/items/ItemRecord.h"

KV_GLOBAL(get_gem);
KV_GLOBAL(g_character_class);

KV_DECLARE_SCRIPT(get_inv);

KV_SCRIPT(get_gem) {
  const int32_t p = args.Count() > 0 ? args[0].Int() : 0;
  const ksl::Value bag = ksl.Call(ksl_Script_get_inv, ksl.global[v_g_character_class] + ksl::Value(2));
  return items::At(bag, 0, p);
}

KV_GLOBAL_SCRIPT(get_gem) {
  ksl.self[v_get_gem] = ksl.Method(ksl_Script_get_gem, ksl.self.Object());
  return ksl::Value();
}
