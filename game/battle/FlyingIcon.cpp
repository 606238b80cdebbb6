// The item of a flying icon: the container and slot of the inventory button it flies from.
#include "game/battle/FlyingIcon.h"

KV_VARIABLE(parent_obj);
KV_VARIABLE(alignment);
KV_VARIABLE(type);

battle::ItemSlot battle::IconItemSlot(ksl::Context& ksl) {
  ItemSlot out;
  ksl.With(ksl.self[v_parent_obj].Get(), [&] {
    out.container = ksl.self[v_alignment].Get();
    out.slot = ksl.self[v_type].Get();
  });
  return out;
}
