// inv_insert(button): shows the newest slot of the button's container at the button's position;
// the slots shown from that position on move one position later.
#include "game/items/OwnContainers.h"

KV_GLOBAL(inv_insert);
KV_VARIABLE(alignment);
KV_VARIABLE(pos);
KV_VARIABLE(type);

using namespace items;
using ksl::Value;

namespace {

// The slot shown by the first button of container a at position p; false when there is none.
bool TypeAt(ksl::Context& ksl, const Value& a, int32_t p, Value* type) {
  bool found = false;
  ksl.With(kObjInvBtn, [&] {
    if (found || ksl.self[v_alignment].Get() != a || ksl.self[v_pos].Get() != Value(p)) return;
    *type = ksl.self[v_type].Get();
    found = true;
  });
  return found;
}

}  // namespace

KV_SCRIPT(inv_insert) {
  Value a;
  Value p;
  ksl.With(args[0], [&] {
    a = ksl.self[v_alignment].Get();
    p = ksl.self[v_pos].Get();
  });
  const int32_t c = ContainerIndex(a);
  if (c < 0 || !p.IsNumber()) return Value();
  const int32_t newest = FillCount(ksl, c) - 1;
  for (int32_t i = newest; Value(i) >= p; --i) {
    Value previousType;
    const bool previous = TypeAt(ksl, a, i - 1, &previousType);
    bool placed = false;
    ksl.With(kObjInvBtn, [&] {
      if (placed || ksl.self[v_alignment].Get() != a || ksl.self[v_pos].Get() != Value(i)) return;
      if (Value(i) == p) {
        ksl.self[v_type] = newest;
        placed = true;
      } else if (previous) {
        ksl.self[v_type] = previousType;
      }
    });
  }
  return Value();
}

KV_GLOBAL_SCRIPT(inv_insert) {
  ksl.self[v_inv_insert] = ksl.Method(ksl_Script_inv_insert, ksl.self.Object());
  return ksl::Value();
}
