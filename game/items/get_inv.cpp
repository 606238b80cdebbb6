// get_inv(c): the array of container c (0-9), undefined for any other value.
#include "game/items/ItemRecord.h"

KV_GLOBAL(get_inv);

using namespace items;

KV_SCRIPT(get_inv) {
  const int32_t c = ContainerIndex(args[0]);
  if (c < 0) return ksl::Value();
  return ksl.global[ContainerGlobal(c)].Get();
}

KV_GLOBAL_SCRIPT(get_inv) {
  ksl.self[v_get_inv] = ksl.Method(ksl_Script_get_inv, ksl.self.Object());
  return ksl::Value();
}
