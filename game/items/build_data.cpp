// build_data([rebuild]): the item table g_data, the tag table g_tag and their name maps g_items_
// and g_tags_. A rebuild (after a change of language) empties the same maps and rereads only the
// texts, so every number, frame and id stays.
#include "game/items/ItemRecord.h"
#include "game/items/ItemTable.h"

KV_GLOBAL(build_data);
KV_GLOBAL(g_data);
KV_GLOBAL(g_tag);
KV_GLOBAL(g_items_);
KV_GLOBAL(g_tags_);
KV_GLOBAL(g_items_count);
KV_GLOBAL(g_items_img_count);
KV_GLOBAL(data_rebuild);
KV_FUNCTION(ds_map_create);
KV_FUNCTION(ds_map_clear);
KV_FUNCTION(ds_map_set);
KV_FUNCTION(array_height_2d);
KV_FUNCTION(array_length_2d);

KV_DECLARE_SCRIPT(item_add);
KV_DECLARE_SCRIPT(gtxt);

using namespace items;

namespace {

// The name sits in the middle of the numeric columns, so the loop that writes the numbers has to
// step over it.
constexpr int32_t kTagNameColumn = 4;

}  // namespace

// Fills the tables first and the name maps last, because the maps' keys are read back from the
// finished rows. The rebuild flag goes into a global and is not reset at the end, so it keeps the
// value of the latest call.
KV_SCRIPT(build_data) {
  ksl.global[v_data_rebuild] = false;
  if (args.Count() > 0) ksl.global[v_data_rebuild] = args[0];
  const bool rebuild = ksl.global[v_data_rebuild].Get().Truth();
  if (rebuild) {
    // The keys are names in the current language, so the old ones must go or they would stay
    // beside the new. Clearing keeps the map's id valid for whoever holds it; creating another
    // would leave the old one allocated.
    ksl.Call(f_ds_map_clear, ksl.global[v_g_items_].Get());
    ksl.Call(f_ds_map_clear, ksl.global[v_g_tags_].Get());
  } else {
    ksl.global[v_g_items_] = ksl.Call(f_ds_map_create);
    ksl.global[v_g_tags_] = ksl.Call(f_ds_map_create);
  }
  // Both counters restart before the item loop; nothing in this function advances them.
  ksl.global[v_g_items_count] = 0;
  ksl.global[v_g_items_img_count] = 0;

  for (const ItemRow& item : kItems) {
    // item_add receives these by position, so their order here is part of the call.
    const double arguments[] = {double(item.price), double(item.weight), double(item.rarity), double(item.questMin),
                                double(item.questMax), double(item.type), double(item.uses), double(item.stats[0]),
                                double(item.stats[1]), double(item.stats[2]), double(item.stats[3]), double(item.dur)};
    ksl::Value values[std::size(arguments)];
    RValue* pointers[std::size(arguments)];
    for (size_t i = 0; i < std::size(arguments); ++i) {
      values[i] = arguments[i];
      // The pointers refer into values, which must therefore live until the call below has
      // returned.
      pointers[i] = values[i].Raw();
    }
    ksl::Value result;
    ksl_Script_item_add(ksl.self.Object(), ksl.other.Object(), result.Raw(), int32_t(std::size(arguments)), pointers);
  }

  int32_t id = 0;
  for (const TagRow& tag : kTags) {
    const ksl::Member row = ksl.global[v_g_tag][id];
    // The row's place in kTags is both its id and its text offset: row 3 is named by text
    // kTagNameText + 3. Moving a row changes both.
    row.SetInner(kTagNameColumn, ksl.Call(ksl_Script_gtxt, kTagNameText + id));
    const double columns[] = {tag.columns0to3[0], tag.columns0to3[1], tag.columns0to3[2], tag.columns0to3[3],
                              tag.column5, tag.weight, tag.weightAlt, tag.rarity, tag.column9};
    for (size_t i = 0; i < std::size(columns); ++i) {
      // Skips the name's column: index 3 goes to column 3, index 4 to column 5 and index 8 to
      // column 9.
      const int32_t column = int32_t(i) < kTagNameColumn ? int32_t(i) : int32_t(i) + 1;
      row.SetInner(column, columns[i]);
    }
    ++id;
  }

  const ksl::Value data = ksl.global[v_g_data];
  const ksl::Value items = ksl.global[v_g_items_];
  for (int32_t i = 0; i < ksl.Call(f_array_height_2d, data).Int(); ++i) {
    // An empty row has no name to read and is passed over. When two rows share a name the later
    // one replaces the earlier, and generate_item_drop, which walks this map, can then draw only
    // the later.
    if (ksl.Call(f_array_length_2d, data, i).Truth()) ksl.Call(f_ds_map_set, items, At(data, i, kItemName), i);
  }
  const ksl::Value tags = ksl.global[v_g_tag];
  const ksl::Value tagMap = ksl.global[v_g_tags_];
  for (int32_t i = 0; i < ksl.Call(f_array_height_2d, tags).Int(); ++i) {
    ksl.Call(f_ds_map_set, tagMap, At(tags, i, kTagNameColumn), i);
  }
  return ksl::Value();
}

// Only binds the method; the tables are filled when it is called.
KV_GLOBAL_SCRIPT(build_data) {
  ksl.self[v_build_data] = ksl.Method(ksl_Script_build_data, ksl.self.Object());
  return ksl::Value();
}
