// inv_delete(container, pos): removes the item at an occupied slot: the slots behind it move
// forward, the fill count drops, the torch, the armour and the ring counters follow the removed
// item, and every slot button re-reads what it shows. A slot at or past the fill count is
// refused (removing nothing must not lower the count).
#include "game/items/ItemRecord.h"
#include "game/items/RingCounters.h"

KV_GLOBAL(inv_delete);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_character_class);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(ind);
KV_VARIABLE(starting);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(toggle_torch);
KV_DECLARE_SCRIPT(toggle_armor);

using namespace items;
using ksl::Value;

KV_SCRIPT(inv_delete) {
  const int32_t c = ContainerIndex(args[0]);
  const int32_t size = c < 0 ? 0 : ksl.global[v_g_inv_size][c].Get().Int();
  if (c < 0 || !args[1].IsNumber() || args[1] < Value(0) || !(args[1] < Value(size))) {
    ksl.Call(f_show_debug_message, Value("inv_delete: no item at that slot"));
    return Value();
  }
  const int32_t p = args[1].Int();
  const Value container = ksl.Call(ksl_Script_get_inv, c);
  const Value q = At(container, p, kItemId);

  // The slot after the last filled one holds an empty record, which the shift carries forward.
  for (int32_t i = p; i < size; ++i) {
    const Value next = At(ksl.global[ContainerGlobal(c)].Get(), i + 1);
    const ksl::Member slot = ksl.global[ContainerGlobal(c)][i];
    for (int32_t n = 0; n < kRecordSize; ++n) slot.SetInner(n, At(next, n));
  }
  ksl.global[v_g_inv_size][c] = size - 1;

  const bool ownEquipment = c == ksl.global[v_g_character_class].Get().Int() + 6;
  if (q == Value(kTorchId) && ownEquipment && ksl.Call(ksl_Script_inv_count, kTorchId) == Value(0)) {
    ksl.Call(ksl_Script_toggle_torch, false);
  }
  RingCountersFollow(ksl, c, q, -1);
  if (q == Value(kArmourId) && ownEquipment) ksl.Call(ksl_Script_toggle_armor, false);

  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() == Value(c) && ksl.self[v_type].Get() == Value(p)) ksl.self[v_starting] = false;
  });
  ksl.With(kObjInvBtn, [&] {
    const Value shown = ksl.Call(ksl_Script_get_inv, ksl.self[v_alignment].Get());
    ksl.self[v_ind] = At(shown, ksl.self[v_type].Get().Int(), kItemId);
  });
  return Value();
}

KV_GLOBAL_SCRIPT(inv_delete) {
  ksl.self[v_inv_delete] = ksl.Method(ksl_Script_inv_delete, ksl.self.Object());
  return ksl::Value();
}
