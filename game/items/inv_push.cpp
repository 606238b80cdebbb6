// inv_push(container, item, [tag], [durability], [pos], [stat0..stat3]): copies the item's row of
// the item table into a slot of the container (appended, or over slot pos), with the rules of
// gems, gold, rings, the torch, the armour, the smith's upgrades and a few text variants. An item
// that has no row, a container that does not exist and an append past the spare slots are
// refused with a debug line.
#include "game/items/ItemRecord.h"
#include "game/items/RingCounters.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(inv_push);
KV_GLOBAL(g_data);
KV_GLOBAL(g_items_);
KV_GLOBAL(g_tags_);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_max_dur);
KV_GLOBAL(g_total_gems_picked_up);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_rest_value);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(ind);
KV_VARIABLE(starting);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(elemental_time);
KV_VARIABLE(speech_bubble_item_type);
KV_VARIABLE(room);
KV_FUNCTION(ds_map_find_value);
KV_FUNCTION(is_string);
KV_FUNCTION(string);
KV_FUNCTION(string_replace);
KV_FUNCTION(floor);
KV_FUNCTION(ceil);
KV_FUNCTION(irandom);
KV_FUNCTION(irandom_range);
KV_FUNCTION(min);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(array_height_2d);
KV_FUNCTION(instance_exists);

KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(set_char_stats);
KV_DECLARE_SCRIPT(get_char_stats);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(toggle_torch);
KV_DECLARE_SCRIPT(toggle_armor);
KV_DECLARE_SCRIPT(get_chapter);

using namespace items;
using ksl::Value;

namespace {

using namespace assets;

// The description of the traded item 74 names what the trader wants.
Value WantedText(const Value& wanted) {
  if (wanted == Value(7)) return 5556;
  if (wanted == Value(3)) return 5557;
  if (wanted == Value(10) || wanted == Value(9)) return 5558;
  if (wanted == Value(100)) return 5559;
  return Value();
}

}  // namespace

KV_SCRIPT(inv_push) {
  // 1-2: the item, its tag and durability, and the slot.
  const int32_t c = ContainerIndex(args[0]);
  const Value q = ksl.Call(f_is_string, args[1]).Truth() ? ksl.Call(f_ds_map_find_value, ksl.global[v_g_items_].Get(), args[1])
                                                         : args[1];
  ksl.Call(ksl_Script_trace, "inv_push", args[0], q);
  const Value data = ksl.global[v_g_data];
  if (c < 0 || !q.IsNumber() || q < Value(0) || !(q < ksl.Call(f_array_height_2d, data))) {
    ksl.Call(f_show_debug_message, Value("inv_push: no such container or item: ") + ksl.Call(f_string, args[0]) +
                                       Value(", ") + ksl.Call(f_string, args[1]));
    return Value();
  }
  const int32_t id = q.Int();
  const Value record = At(data, id);
  Value tag = -1;
  Value durability = At(record, kItemDur);
  if (args.Count() > 2) {
    tag = ksl.Call(f_is_string, args[2]).Truth() ? ksl.Call(f_ds_map_find_value, ksl.global[v_g_tags_].Get(), args[2])
                                                 : args[2];
  }
  if (args.Count() > 3 && args[3] != Value(-1)) durability = args[3];
  const bool overwrite = args.Count() > 4 && args[4] != Value(-1);
  const int32_t p = overwrite ? args[4].Int() : ksl.global[v_g_inv_size][c].Get().Int();
  const int32_t slots = ksl.global[v_g_inv_max_size][c].Get().Int() + kSpareSlots;
  if (p < 0 || p >= slots) {
    ksl.Call(f_show_debug_message, Value("inv_push: container ") + ksl.Call(f_string, c) + Value(" has no slot ") +
                                       ksl.Call(f_string, p));
    return Value();
  }
  const ksl::Member slot = ksl.global[ContainerGlobal(c)][p];
  const int32_t k = ksl.global[v_g_character_class].Get().Int();

  // 3: the record's values, rewritten by the rules below.
  Value name = At(record, kItemName);
  Value desc = At(record, kItemDesc);
  Value frame = At(record, kItemFrame);
  Value price = At(record, kItemPrice);
  const Value rarity = At(record, kItemRarity);

  // 4: gems.
  if (At(record, kItemType) == Value(1)) {
    if (tag == Value(-1)) tag = 1;
    for (int32_t n = 0; n < 4; ++n) {
      if (args.Count() > 5) {
        slot.SetInner(kItemStat0 + n, args[5 + n]);
      } else if (id == 8 || c == 1) {
        slot.SetInner(kItemStat0 + n, 0);
      }
    }
    if (c > 1 && p == 0) {
      const Value word = ksl.Call(ksl_Script_gtxt, 5560 + k);
      name = ksl.Call(f_string_replace, name, ksl.Call(ksl_Script_gtxt, 216), word);
      price = ksl.Call(f_floor, price / Value(2));
      frame = 8 + k;
      ksl.global[v_g_max_dur] = At(record, kItemDur);
      ksl.Call(ksl_Script_set_char_stats);
      if (id != 8) {
        ksl.global[v_g_total_gems_picked_up] = true;
        ksl.With(kObjInvBtn, [&] {
          if (ksl.self[v_type].Get() == Value(0) && ksl.self[v_alignment].Get() == Value(c)) {
            ksl.self[v_mouseover_time] = 0;
            ksl.self[v_elemental_time] = 0;
          }
        });
      }
    }
    if (c == 1 && p == 0) {
      // The offered gem's stats as they would be on the current character.
      for (int32_t n = 0; n < 4; ++n) {
        const Value value = ksl.Call(f_min, 9, ksl.Call(ksl_Script_get_char_stats, k, n) +
                                                   At(ksl.global[v_g_smith_buff].Get(), k, n) + At(slot, kItemStat0 + n));
        ksl.global[v_g_stat_value][n].SetInner(1, value);
        ksl.global[v_g_base_value][n].SetInner(1, value);
      }
    }
  }

  // 5: gold; the third argument is the amount. A computed amount is at least 1.
  if (id == 73) {
    Value amount;
    if (args.Count() > 2) {
      amount = args[2];
    } else {
      amount = ksl.Call(f_irandom, 4) + Value(3) * ksl.Call(ksl_Script_get_chapter) -
               Value(3) * (ksl.global[v_g_inv_size][1] - Value(2));
      if (amount < Value(1)) amount = 1;
    }
    if (ksl.global[v_g_difficulty].Get() == Value(0)) amount = amount + ksl.Call(f_irandom_range, 5, 10);
    const int32_t multipliers = ksl.Call(ksl_Script_inv_count, 87).Int();
    for (int32_t i = 0; i < multipliers; ++i) amount = ksl.Call(f_ceil, amount * Value(1.3));
    price = amount;
    name = ksl.Call(f_string, amount) + Value(" ") + name;
  }

  // 6: the traded item says what the trader wants; greed's trade in battle has its own texts.
  if (id == 74) {
    if (ksl.Call(f_instance_exists, kObjControl).Truth()) {
      const Value text = WantedText(ksl.Instances(kObjControl)[v_speech_bubble_item_type].Get());
      if (!text.IsUndefined()) desc = ksl.Call(ksl_Script_gtxt, text);
    }
    if (ksl::BuiltInVariable(v_room) == Value(kRoomBattle) && At(ksl.global[v_g_character_name].Get(), 1) == Value("greed")) {
      name = ksl.Call(ksl_Script_gtxt, 492);
      desc = ksl.Call(ksl_Script_gtxt, 493);
    }
  }
  // 7: the rest item names how much it restores.
  if (id == 75) desc = ksl.Call(f_string_replace, desc, "%", ksl.Call(f_string, ksl.global[v_g_rest_value].Get()));
  // 8: the first torch carried lights it.
  const bool ownEquipment = c == k + 6;
  if (id == kTorchId && ownEquipment && ksl.Call(ksl_Script_inv_count, kTorchId) == Value(0)) {
    ksl.Call(ksl_Script_toggle_torch, true);
  }
  // 9: the smith's upgrades, by class.
  if (id >= 111 && id <= 114) {
    const int32_t m = id - 111 == 3 ? 2 : id - 111;
    const int32_t g = 3 * k + m;
    frame = 91 + g;
    name = ksl.Call(ksl_Script_gtxt, 500 + g);
    desc = ksl.Call(ksl_Script_gtxt, 512 + m);
    price = Value(50) + Value(15) * At(ksl.global[v_g_smith_buff].Get(), k, id - 111);
  }
  // 10: the four variants share the texts of 115.
  if (id >= 115 && id <= 118) {
    name = ksl.Call(ksl_Script_gtxt, 430);
    desc = ksl.Call(ksl_Script_gtxt, 431);
  }

  // 11: the slot.
  slot.SetInner(kItemId, id);
  slot.SetInner(kItemTag, tag);
  slot.SetInner(kItemName, name);
  slot.SetInner(kItemDesc, desc);
  slot.SetInner(kItemFrame, frame == Value(0) ? Value(id) : frame);
  slot.SetInner(kItemType, At(record, kItemType));
  slot.SetInner(kItemUses, At(record, kItemUses));
  slot.SetInner(kItemRarity, rarity);
  slot.SetInner(kItemPrice, price);
  slot.SetInner(kItemDur, durability);

  // 12-13: the fill count and the slot's buttons.
  if (!overwrite) ksl.global[v_g_inv_size][c] = ksl.global[v_g_inv_size][c] + Value(1);
  ksl.With(kObjInvBtn, [&] {
    if (ksl.self[v_alignment].Get() != Value(c) || ksl.self[v_type].Get() != Value(p)) return;
    if (overwrite) ksl.self[v_starting] = false;
    ksl.self[v_ind] = id;
  });

  // 14: rings; the armour adds its life point.
  RingCountersFollow(ksl, c, q, 1);
  if (id == kArmourId && ownEquipment) ksl.Call(ksl_Script_toggle_armor, true);
  return Value();
}

KV_GLOBAL_SCRIPT(inv_push) {
  ksl.self[v_inv_push] = ksl.Method(ksl_Script_inv_push, ksl.self.Object());
  return ksl::Value();
}
