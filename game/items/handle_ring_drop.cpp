// handle_ring_drop(kind, amount): the hero's ring dice of one nest lose the amount while a ring of
// that kind still gives value, and leave otherwise.
#include "game/items/ItemRecord.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(handle_ring_drop);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_ring_value);
KV_VARIABLE(nest);
KV_VARIABLE(ind);
KV_VARIABLE(alignment);
KV_VARIABLE(value);
KV_VARIABLE(next_value);

KV_DECLARE_SCRIPT(die_anim);

namespace {
using namespace assets;
}

KV_SCRIPT(handle_ring_drop) {
  const ksl::Value equipment = ksl.global[v_g_character_class] + ksl::Value(6);
  const ksl::Value ringValue = items::At(ksl.global[v_g_ring_value].Get(), equipment.Int(), args[0].Int());
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_nest].Get() != args[0] || ksl.self[v_ind].Get() != ksl::Value(1) ||
        ksl.self[v_alignment].Get() != ksl::Value(0)) {
      return;
    }
    if (ringValue > ksl::Value(0)) {
      ksl.Call(ksl_Script_die_anim, "_degrade");
      ksl.self[v_next_value] = ksl.self[v_value] - args[1];
    } else {
      ksl.Call(ksl_Script_die_anim, "_despawn");
    }
  });
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(handle_ring_drop) {
  ksl.self[v_handle_ring_drop] = ksl.Method(ksl_Script_handle_ring_drop, ksl.self.Object());
  return ksl::Value();
}
