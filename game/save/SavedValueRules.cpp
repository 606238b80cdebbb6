#include "game/save/SavedValueRules.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "game/save/Save.h"

KV_GLOBAL(g_data);
KV_FUNCTION(ds_map_find_value);

using ksl::Value;

namespace save {
namespace {

// How a saved value is checked. A missing key always fits: the loader takes its default.
enum class Rule : uint8_t {
  kArray,         // an array (its elements are the loader's business)
  kNumbers,       // an array of finite numbers
  kNumber,        // a finite number (a count, an amount, a seed)
  kFlag,          // a flag: a bool or a number, never a text the loader cannot take as one
  kText,          // a text
  kIndex,         // a whole number from low to high
  kItemBags,      // an array of bags, each an array of saved item numbers
  kItems,         // an array of saved item numbers
  kItemsIfArray,  // when an array, of saved item numbers (the bank's -1 is none)
};

struct SavedValueRule {
  const char* key;
  Rule rule;
  double low = 0, high = 0;
};

constexpr SavedValueRule kRules[] = {
    {"ability_discovered", Rule::kArray},
    {"attack_unlocks", Rule::kArray},
    {"character_unlocked", Rule::kArray},
    {"character_unlock_tip", Rule::kArray},
    {"amsidian_used", Rule::kArray},
    {"character_tutorial", Rule::kArray},
    {"smith_buff", Rule::kArray},
    {"enemy_discovered", Rule::kArray},
    {"journal_unlocked", Rule::kArray},
    {"building_level", Rule::kNumbers},
    {"starting_stamina", Rule::kNumbers},
    {"shop", Rule::kArray},
    {"rest_used", Rule::kArray},
    {"witch_orb_purchased", Rule::kArray},
    {"smith_buff_purchased", Rule::kArray},
    {"buyback_index", Rule::kArray},
    {"inv_size", Rule::kArray},
    {"map_items", Rule::kArray},
    {"map_door_data", Rule::kArray},
    {"map_bridge_data", Rule::kArray},
    {"map_room_data", Rule::kArray},
    {"filename", Rule::kText},
    {"in_town", Rule::kFlag},
    {"elevator_used", Rule::kFlag},
    {"quick_save", Rule::kFlag},
    {"tutorial_beaten", Rule::kFlag},
    {"total_deaths", Rule::kFlag},
    {"difficulty_changed", Rule::kFlag},
    {"map_tutorial", Rule::kFlag},
    {"ACC_tutorial", Rule::kFlag},
    {"kohler_tip", Rule::kFlag},
    {"doctor_tip", Rule::kFlag},
    {"chest_tip", Rule::kFlag},
    {"pink_dice_tip", Rule::kFlag},
    {"lava_tip", Rule::kFlag},
    {"fleet_resist_tip", Rule::kFlag},
    {"avenge_tip", Rule::kFlag},
    {"blacksmith_tip", Rule::kFlag},
    {"wounds", Rule::kNumber},
    {"total_amsidian_used", Rule::kNumber},
    {"total_gems_picked_up", Rule::kNumber},
    {"total_tiles_revealed", Rule::kNumber},
    {"quest_progression", Rule::kNumber},
    {"inv_gold", Rule::kNumber},
    {"inv_key_count", Rule::kNumber},
    {"map_wounds", Rule::kNumber},
    {"map_stat_value", Rule::kNumber},
    {"map_current_seed", Rule::kNumber},
    {"map_total_enemies", Rule::kNumber},
    {"map_gold_collected", Rule::kNumber},
    {"map_run_time", Rule::kNumber},
    {"character_class", Rule::kIndex, 0, kLastClass},
    {"current_quest", Rule::kIndex, 0, kLastQuest},
    {"current_quest_slot", Rule::kIndex, 0, kLastQuestSlot},
    {"difficulty", Rule::kIndex, 0, kLastDifficulty},
    {"highest_chapter", Rule::kIndex, 0, kLastChapter},
    {"map_current_zone", Rule::kIndex, 0, kLastZone},
    {"map_dungeon_floor", Rule::kIndex, 0, kLastFloor},
    {"map_hero_x", Rule::kIndex, 0, kLastCell},
    {"map_hero_y", Rule::kIndex, 0, kLastCell},
    {"inv_array", Rule::kItemBags},
    {"map_items2", Rule::kItems},
    {"bank", Rule::kItemsIfArray},
};

// A number the game wrote: a real, a bool or an integer (a text or an array is none).
bool NumberKind(const Value& v) {
  const uint32_t kind = v.Kind();
  return kind == KIND_NUMBER || kind == KIND_BOOL || kind == KIND_INT32 || kind == KIND_INT64;
}

bool Finite(const Value& v) { return NumberKind(v) && std::isfinite(v.Real()); }

bool WholeIn(const Value& v, double low, double high) {
  if (!NumberKind(v)) return false;
  const double d = v.Real();
  return d >= low && d <= high && std::floor(d) == d;
}

// A saved item number: a row of the item table, plain (below 1000) or packed with its fields.
bool ItemFits(const Value& v, double rows) {
  if (!v.IsNumber()) return false;
  const double d = v.Real();
  return std::isfinite(d) && d >= 0 && std::fmod(d, 1000.0) < rows;
}

bool ItemsFit(ksl::Context& ksl, const Value& items, double rows) {
  if (items.Kind() != KIND_ARRAY) return false;
  for (int32_t i = 0, n = LengthOf(ksl, items); i < n; ++i) {
    if (!ItemFits(At(items, i), rows)) return false;
  }
  return true;
}

bool Fits(ksl::Context& ksl, const SavedValueRule& r, const Value& v, double rows) {
  switch (r.rule) {
    case Rule::kArray:
      return v.Kind() == KIND_ARRAY;
    case Rule::kNumbers:
      if (v.Kind() != KIND_ARRAY) return false;
      for (int32_t i = 0, n = LengthOf(ksl, v); i < n; ++i) {
        if (!Finite(At(v, i))) return false;
      }
      return true;
    case Rule::kNumber:
      return Finite(v);
    case Rule::kFlag:
      return NumberKind(v);
    case Rule::kText:
      return v.Kind() == KIND_STRING;
    case Rule::kIndex:
      return WholeIn(v, r.low, r.high);
    case Rule::kItemBags:
      if (v.Kind() != KIND_ARRAY) return false;
      for (int32_t i = 0, n = LengthOf(ksl, v); i < n; ++i) {
        if (!ItemsFit(ksl, At(v, i), rows)) return false;
      }
      return true;
    case Rule::kItems:
      return ItemsFit(ksl, v, rows);
    case Rule::kItemsIfArray:
      return v.Kind() != KIND_ARRAY || ItemsFit(ksl, v, rows);
  }
  return false;
}

}  // namespace

const char* CheckSavedValues(ksl::Context& ksl, const Value& map) {
  static thread_local std::string message;
  const double rows = LengthOf(ksl, ksl.global[v_g_data].Get());
  for (const SavedValueRule& r : kRules) {
    const Value v = ksl.Call(f_ds_map_find_value, map, r.key);
    if (v.IsUndefined() || Fits(ksl, r, v, rows)) continue;
    // An item or index value of its kind is out of its table; any other value is of the wrong kind.
    const bool items = r.rule == Rule::kItemBags || r.rule == Rule::kItems || r.rule == Rule::kItemsIfArray;
    const bool ranged = items || (r.rule == Rule::kIndex && NumberKind(v));
    message = std::string(ranged ? "a saved value is out of range: " : "a saved value has the wrong kind: ") + r.key;
    return message.c_str();
  }
  return nullptr;
}

}  // namespace save
