// sort_source_inv(c, from, start, new): renumbers the slot buttons of container c after slot
// `from` was taken out: later slots move down one, each place takes the slot of the place after
// it, and the button at place `new` shows slot `new`.
#include "game/items/ItemRecord.h"

KV_GLOBAL(sort_source_inv);
KV_GLOBAL(g_inv_max_size);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(pos);

using ksl::Value;

KV_SCRIPT(sort_source_inv) {
  const Value c = args[0];
  if (items::ContainerIndex(c) < 0) return Value();
  const Value size = items::At(ksl.global[v_g_inv_max_size].Get(), items::ContainerIndex(c));
  auto ofContainer = [&] { return ksl.self[v_alignment].Get() == c; };
  ksl.With(items::kObjInvBtn, [&] {
    if (ofContainer() && ksl.self[v_type].Get() > args[1] && ksl.self[v_pos].Get() < size) {
      ksl.self[v_type] = ksl.self[v_type] - Value(1);
    }
  });
  for (Value i = args[2]; i < size; i = i + Value(1)) {
    Value next;
    ksl.With(items::kObjInvBtn, [&] {
      if (ofContainer() && ksl.self[v_pos].Get() == i + Value(1) && ksl.self[v_pos].Get() < size) next = ksl.self[v_type].Get();
    });
    if (next.IsUndefined()) continue;
    ksl.With(items::kObjInvBtn, [&] {
      if (ofContainer() && ksl.self[v_pos].Get() == i) ksl.self[v_type] = next;
    });
  }
  ksl.With(items::kObjInvBtn, [&] {
    if (ofContainer() && ksl.self[v_pos].Get() == args[3]) ksl.self[v_type] = args[3];
  });
  return Value();
}

KV_GLOBAL_SCRIPT(sort_source_inv) {
  ksl.self[v_sort_source_inv] = ksl.Method(ksl_Script_sort_source_inv, ksl.self.Object());
  return ksl::Value();
}
