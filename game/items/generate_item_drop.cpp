// generate_item_drop([kind_filter], [rarity], [chapter]): draws an item row by drop weight among
// the rows item_can_be_dropped accepts, walking the item map twice in one order; undefined when
// no row is accepted. Defaults: every kind (100), any rarity (-1), the current chapter.
#include "game/items/OwnContainers.h"

KV_GLOBAL(generate_item_drop);
KV_GLOBAL(g_current_rarity);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_items_);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(irandom);
KV_FUNCTION(ds_map_find_first);
KV_FUNCTION(ds_map_find_next);
KV_FUNCTION(ds_map_find_value);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(item_can_be_dropped);

using namespace items;
using ksl::Value;

namespace {

// Runs `body` with each item row of the item map, in the map's order, until it answers true.
template <typename Body>
void ForEachItemRow(ksl::Context& ksl, Body&& body) {
  const Value map = ksl.global[v_g_items_].Get();
  for (Value key = ksl.Call(f_ds_map_find_first, map); !key.IsUndefined(); key = ksl.Call(f_ds_map_find_next, map, key)) {
    if (body(ksl.Call(f_ds_map_find_value, map, key))) return;
  }
}

}  // namespace

KV_SCRIPT(generate_item_drop) {
  const Value filter = args.Count() > 0 ? args[0] : Value(100);
  Value rarity = args.Count() > 1 ? args[1] : Value(-1);
  const Value chapter = args.Count() > 2 ? args[2] : ksl.Call(ksl_Script_get_chapter);
  ksl.global[v_g_current_rarity] = rarity;
  ksl.Call(f_show_debug_message, Value("CURRENT RARITY---") + ksl.Call(f_string, rarity));
  ksl.Call(f_show_debug_message, Value("CURRENT TYPE---") + ksl.Call(f_string, filter));
  if (ksl.global[v_g_challenge_mode].Get().Truth()) {
    if ((filter == Value(1) || filter == Value(11) || filter == Value(4)) && rarity == Value(0)) rarity = 1;
    if (filter == Value(3) && rarity == Value(3)) rarity = 2;
  }

  auto accepted = [&](const Value& row) {
    return ksl.Call(ksl_Script_item_can_be_dropped, row, filter, rarity, chapter).Truth();
  };
  Value total = 0;
  ForEachItemRow(ksl, [&](const Value& row) {
    if (accepted(row)) total = total + ItemColumn(ksl, row, kItemWeight);
    return false;
  });
  Value r = ksl.Call(f_irandom, total - Value(1));
  Value drawn;
  ForEachItemRow(ksl, [&](const Value& row) {
    if (!accepted(row)) return false;
    const Value weight = ItemColumn(ksl, row, kItemWeight);
    if (r < weight) {
      drawn = row;
      return true;
    }
    r = r - weight;
    return false;
  });
  return drawn;
}

KV_GLOBAL_SCRIPT(generate_item_drop) {
  ksl.self[v_generate_item_drop] = ksl.Method(ksl_Script_generate_item_drop, ksl.self.Object());
  return ksl::Value();
}
