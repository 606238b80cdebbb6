// item_add(price, weight, [rarity], [quest_min], [quest_max], [type], [uses], [stat_0..stat_3],
// [dur]): fills the next row of the item table. A rebuild rewrites only the row's texts, so
// every number and picture frame stays as the full build left it.
#include "game/items/ItemRecord.h"

KV_GLOBAL(item_add);
KV_GLOBAL(g_data);
KV_GLOBAL(g_items_count);
KV_GLOBAL(g_items_img_count);
KV_GLOBAL(data_rebuild);

KV_DECLARE_SCRIPT(gtxt);

using namespace items;

KV_SCRIPT(item_add) {
  const bool rebuild = ksl.global[v_data_rebuild].Get().Truth();
  const int32_t n = ksl.global[v_g_items_count].Get().Int();
  ksl.global[v_g_items_count] = n + 1;
  const ksl::Member row = ksl.global[v_g_data][n];
  row.SetInner(kItemName, ksl.Call(ksl_Script_gtxt, 200 + 2 * n));
  row.SetInner(kItemDesc, ksl.Call(ksl_Script_gtxt, 201 + 2 * n));
  if (rebuild) return ksl::Value();

  // The positions the steps below skip read 0, as a grown row's do.
  row.SetInner(kItemId, 0);
  row.SetInner(kItemTag, 0);
  row.SetInner(kItemFrame, ksl.global[v_g_items_img_count]);
  ksl.global[v_g_items_img_count] += 1;
  row.SetInner(kItemPrice, args[0]);
  row.SetInner(kItemWeight, args[1]);
  row.SetInner(kItemRarity, args.Count() > 2 ? args[2] : ksl::Value(0));
  row.SetInner(kItemDur, 0);
  row.SetInner(kItemUses, 0);
  for (int32_t i = kItemStat0; i <= kItemQuestMax; ++i) row.SetInner(i, 0);
  // Quest bounds only for items that can drop at all.
  if (args[1].Truth()) {
    row.SetInner(kItemRarity, args[2]);
    row.SetInner(kItemQuestMin, args[3]);
    row.SetInner(kItemQuestMax, args[4]);
  }
  row.SetInner(kItemType, args.Count() > 5 ? args[5] : ksl::Value(0));
  if (args.Count() > 6) row.SetInner(kItemUses, args[6]);
  if (args.Count() > 7) {
    for (int32_t s = 0; s < 4; ++s) row.SetInner(kItemStat0 + s, args[7 + s]);
    row.SetInner(kItemDur, args[11]);
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(item_add) {
  ksl.self[v_item_add] = ksl.Method(ksl_Script_item_add, ksl.self.Object());
  return ksl::Value();
}
