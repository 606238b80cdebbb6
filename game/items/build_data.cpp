// build_data([rebuild]): the item table g_data, the tag table g_tag and their name maps g_items_
// and g_tags_. A rebuild (after a change of language) empties the same maps and rereads only the
// texts, so every number, frame and id stays.
#include "game/items/ItemRecord.h"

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

// One item_add call: how many arguments it passes, and their values.
struct ItemArgs {
  int32_t count;
  double values[12];
};

const ItemArgs kItems[] = {
    {12, {30, 1, 2, 1, 99, 1, 0, 3, 0, 0, 0, 6}},  // 0
    {12, {40, 1, 3, 1, 99, 1, 1, 1, 2, 1, 2, 5}},  // 1
    {12, {20, 1, 1, 1, 99, 1, 1, 1, 3, 0, 2, 5}},  // 2
    {12, {30, 1, 2, 1, 99, 1, 0, 2, 1, 2, 3, 6}},  // 3
    {12, {40, 1, 3, 1, 99, 1, 0, 0, 0, 4, 2, 7}},  // 4
    {12, {40, 1, 3, 1, 99, 1, 0, 4, 0, 0, 3, 7}},  // 5
    {12, {20, 1, 1, 1, 99, 1, 1, 0, 3, 2, 2, 6}},  // 6
    {12, {30, 1, 2, 1, 99, 1, 0, 3, 1, 1, 1, 7}},  // 7
    {12, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 12}},  // 8
    {6, {12, 20, 1, 1, 99, 7}},  // 9
    {6, {25, 20, 3, 1, 99, 7}},  // 10
    {6, {10, 30, 0, 1, 99, 7}},  // 11
    {6, {15, 20, 2, 1, 99, 7}},  // 12
    {6, {12, 20, 1, 2, 99, 7}},  // 13
    {6, {10, 30, 0, 1, 3, 3}},  // 14
    {6, {10, 30, 0, 1, 3, 3}},  // 15
    {6, {10, 30, 0, 1, 3, 3}},  // 16
    {6, {10, 30, 0, 1, 3, 3}},  // 17
    {6, {15, 20, 0, 1, 3, 3}},  // 18
    {6, {0, 0, 3, 0, 0, 3}},  // 19
    {6, {15, 15, 1, 2, 99, 3}},  // 20
    {6, {15, 15, 1, 2, 99, 3}},  // 21
    {6, {15, 15, 1, 2, 99, 3}},  // 22
    {6, {15, 15, 1, 2, 99, 3}},  // 23
    {6, {20, 10, 2, 2, 99, 3}},  // 24
    {6, {100, 0, 0, 0, 0, 5}},  // 25
    {6, {150, 0, 0, 0, 0, 5}},  // 26
    {6, {150, 0, 0, 0, 0, 5}},  // 27
    {6, {150, 0, 3, 0, 0, 5}},  // 28
    {6, {150, 0, 3, 0, 0, 5}},  // 29
    {6, {150, 0, 2, 0, 0, 5}},  // 30
    {6, {150, 0, 2, 0, 0, 5}},  // 31
    {6, {150, 0, 2, 0, 0, 5}},  // 32
    {6, {150, 0, 3, 0, 0, 5}},  // 33
    {6, {20, 20, 1, 1, 99, 4}},  // 34
    {6, {25, 10, 2, 1, 99, 4}},  // 35
    {6, {25, 5, 3, 1, 99, 4}},  // 36
    {6, {15, 20, 1, 1, 99, 4}},  // 37
    {6, {0, 0, 0, 0, 0, 4}},  // 38
    {6, {25, 5, 3, 1, 99, 4}},  // 39
    {6, {15, 30, 1, 1, 99, 4}},  // 40
    {6, {25, 5, 3, 1, 99, 4}},  // 41
    {6, {20, 20, 1, 1, 99, 4}},  // 42
    {5, {20, 30, 1, 1, 99}},  // 43
    {5, {35, 20, 3, 1, 99}},  // 44
    {5, {70, 0, 3, 0, 0}},  // 45
    {6, {0, 0, 0, 0, 0, 8}},  // 46
    {2, {0, 0}},  // 47
    {2, {10, 0}},  // 48
    {2, {10, 0}},  // 49
    {2, {10, 0}},  // 50
    {2, {100, 0}},  // 51
    {2, {10, 0}},  // 52
    {5, {25, 10, 2, 1, 99}},  // 53
    {6, {30, 10, 1, 1, 99, 11}},  // 54
    {5, {20, 30, 1, 1, 99}},  // 55
    {5, {30, 10, 1, 1, 99}},  // 56
    {6, {70, 10, 3, 2, 99, 11}},  // 57
    {6, {40, 0, 1, 0, 0, 11}},  // 58
    {6, {50, 10, 2, 2, 99, 11}},  // 59
    {6, {50, 10, 2, 1, 99, 11}},  // 60
    {6, {70, 10, 3, 1, 99, 11}},  // 61
    {5, {20, 15, 1, 1, 99}},  // 62
    {6, {50, 5, 2, 3, 99, 11}},  // 63
    {6, {30, 10, 1, 1, 99, 11}},  // 64
    {6, {55, 10, 2, 3, 99, 11}},  // 65
    {2, {50, 0}},  // 66
    {6, {75, 0, 3, 0, 0, 11}},  // 67
    {6, {40, 10, 1, 1, 99, 11}},  // 68
    {5, {50, 5, 2, 2, 99}},  // 69
    {5, {10, 20, 0, 1, 99}},  // 70
    {5, {30, 5, 2, 1, 99}},  // 71
    {6, {55, 5, 2, 1, 99, 11}},  // 72
    // The game's gold, as every loot and spoils list pushes it: taken, it fills the purse.
    {6, {20, 5, 2, 1, 99, 8}},  // 73
    {6, {20, 5, 2, 1, 99, 3}},  // 74
    {6, {20, 5, 2, 1, 99, 3}},  // 75
    {6, {20, 5, 2, 1, 99, 3}},  // 76
    {6, {25, 5, 3, 2, 99, 3}},  // 77
    {6, {15, 5, 1, 2, 99, 3}},  // 78
    {5, {50, 10, 2, 1, 99}},  // 79
    {6, {50, 0, 3, 0, 0, 9}},  // 80
    {5, {0, 0, 0, 0, 0}},  // 81
    {6, {10, 0, 1, 0, 0, 10}},  // 82
    // The first quest's seal stays in the bag, where the shop's lesson asks the hero to sell it.
    {6, {0, 0, 2, 0, 0, 0}},  // 83
    {2, {50, 0}},  // 84
    {2, {50, 0}},  // 85
    {2, {50, 0}},  // 86
    {2, {50, 0}},  // 87
    {2, {3, 0}},  // 88
    {2, {3, 0}},  // 89
    {2, {3, 0}},  // 90
    {2, {3, 0}},  // 91
    {6, {6, 0, 0, 0, 0, 3}},  // 92
    {6, {6, 0, 0, 0, 0, 3}},  // 93
    {6, {6, 0, 0, 0, 0, 3}},  // 94
    {6, {6, 0, 0, 0, 0, 3}},  // 95
    {6, {0, 0, 0, 0, 0, 12}},  // 96
    {6, {0, 0, 0, 0, 0, 12}},  // 97
    {6, {0, 0, 0, 0, 0, 12}},  // 98
    {6, {30, 10, 1, 2, 5, 11}},  // 99
    {6, {40, 10, 2, 1, 4, 11}},  // 100
    {6, {40, 10, 2, 2, 99, 11}},  // 101
    {6, {50, 10, 2, 3, 99, 11}},  // 102
    {6, {55, 10, 2, 3, 99, 11}},  // 103
    {6, {50, 10, 2, 2, 99, 11}},  // 104
    {6, {100, 0, 2, 0, 0, 11}},  // 105
    {6, {60, 10, 3, 2, 99, 11}},  // 106
    {6, {55, 10, 2, 2, 99, 11}},  // 107
    {6, {40, 10, 1, 2, 99, 11}},  // 108
    {6, {55, 10, 2, 2, 99, 11}},  // 109
    {6, {70, 10, 3, 3, 99, 11}},  // 110
    {6, {45, 10, 1, 1, 99, 11}},  // 111
    {6, {45, 10, 2, 1, 99, 11}},  // 112
    {6, {55, 10, 1, 2, 99, 11}},  // 113
    {6, {40, 10, 1, 1, 4, 11}},  // 114
    {6, {60, 10, 2, 4, 99, 11}},  // 115
    {6, {100, 0, 2, 0, 0, 11}},  // 116
    {6, {40, 10, 1, 2, 99, 11}},  // 117
    {6, {100, 0, 2, 0, 0, 11}},  // 118
    // Authored rows: the ids that loot, zone and refill rules name beyond the catalogue above.
    {2, {0, 0}},  // 119 deletion refill
    {2, {0, 0}},  // 120 deletion refill
    {2, {0, 0}},  // 121 deletion refill
    {2, {0, 0}},  // 122 deletion refill
    {2, {0, 0}},  // 123 zone key
    {2, {0, 0}},  // 124 zone key
    {2, {0, 0}},  // 125 zone key
    {2, {0, 0}},  // 126
    {2, {0, 0}},  // 127
    {6, {50, 0, 1, 0, 0, 11}},  // 128 armour
    {2, {0, 0}},  // 129
    {6, {50, 0, 1, 0, 0, 11}},  // 130 armour
    {2, {20, 0}},  // 131 corrupted-digger drop
    {2, {0, 0}},  // 132
    {2, {0, 0}},  // 133
    {2, {20, 0}},  // 134 corrupted-digger drop
    {6, {50, 0, 1, 0, 0, 11}},  // 135 armour
    {2, {20, 0}},  // 136 corrupted-digger drop
    {6, {50, 0, 1, 0, 0, 11}},  // 137 armour
    {6, {50, 0, 1, 0, 0, 11}},  // 138 armour
    {2, {20, 0}},  // 139 corrupted-digger drop
    {2, {0, 0}},  // 140
    {2, {0, 0}},  // 141
    {2, {0, 0}},  // 142
    {6, {60, 0, 2, 0, 0, 11}},  // 143 armour
};

// Columns 0-3, 5-9 of a tag row (column 4 is its localised name).
struct TagRow {
  double columns[9];
};

const TagRow kTags[] = {
    {-10, -10, -10, -10, 0, -1, -1, 0, 0},  // 0
    {0, 0, 0, 0, 0, 40, 10, 0, 10},  // 1
    {1, 1, 1, 1, -2, 1, 1, 3, 100},  // 2
    {1, 0, 0, 0, -1, 10, 10, 1, 20},  // 3
    {0, 1, 0, 0, -1, 10, 10, 1, 20},  // 4
    {0, 0, 1, 0, -1, 10, 10, 0, 15},  // 5
    {0, 0, 0, 1, -1, 10, 10, 0, 15},  // 6
    {2, 0, 0, -1, -1, 10, 10, 1, 20},  // 7
    {-1, 0, 0, 2, -1, 10, 10, 1, 20},  // 8
    {0, 0, 0, 0, 0, 20, -1, 1, 10},  // 9
    {-1, 0, 0, 0, 0, 30, -1, 0, 5},  // 10
    {0, -1, 0, 0, 0, 30, -1, 0, 5},  // 11
    {1, 1, 0, 0, -2, 5, 5, 2, 50},  // 12
    {0, 0, 1, 1, -1, 5, 5, 2, 50},  // 13
};

constexpr int32_t kTagNameText = 800;
constexpr int32_t kTagNameColumn = 4;

}  // namespace

KV_SCRIPT(build_data) {
  ksl.global[v_data_rebuild] = false;
  if (args.Count() > 0) ksl.global[v_data_rebuild] = args[0];
  const bool rebuild = ksl.global[v_data_rebuild].Get().Truth();
  if (rebuild) {
    ksl.Call(f_ds_map_clear, ksl.global[v_g_items_].Get());
    ksl.Call(f_ds_map_clear, ksl.global[v_g_tags_].Get());
  } else {
    ksl.global[v_g_items_] = ksl.Call(f_ds_map_create);
    ksl.global[v_g_tags_] = ksl.Call(f_ds_map_create);
  }
  ksl.global[v_g_items_count] = 0;
  ksl.global[v_g_items_img_count] = 0;

  for (const ItemArgs& item : kItems) {
    ksl::Value values[12];
    RValue* pointers[12];
    for (int32_t i = 0; i < item.count; ++i) {
      values[i] = item.values[i];
      pointers[i] = values[i].Raw();
    }
    ksl::Value result;
    ksl_Script_item_add(ksl.self.Object(), ksl.other.Object(), result.Raw(), item.count, pointers);
  }

  int32_t id = 0;
  for (const TagRow& tag : kTags) {
    const ksl::Member row = ksl.global[v_g_tag][id];
    row.SetInner(kTagNameColumn, ksl.Call(ksl_Script_gtxt, kTagNameText + id));
    for (int32_t i = 0; i < 9; ++i) {
      const int32_t column = i < kTagNameColumn ? i : i + 1;
      row.SetInner(column, tag.columns[i]);
    }
    ++id;
  }

  const ksl::Value data = ksl.global[v_g_data];
  const ksl::Value items = ksl.global[v_g_items_];
  for (int32_t i = 0; i < ksl.Call(f_array_height_2d, data).Int(); ++i) {
    if (ksl.Call(f_array_length_2d, data, i).Truth()) ksl.Call(f_ds_map_set, items, At(data, i, kItemName), i);
  }
  const ksl::Value tags = ksl.global[v_g_tag];
  const ksl::Value tagMap = ksl.global[v_g_tags_];
  for (int32_t i = 0; i < ksl.Call(f_array_height_2d, tags).Int(); ++i) {
    ksl.Call(f_ds_map_set, tagMap, At(tags, i, kTagNameColumn), i);
  }
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(build_data) {
  ksl.self[v_build_data] = ksl.Method(ksl_Script_build_data, ksl.self.Object());
  return ksl::Value();
}
