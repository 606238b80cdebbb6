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

constexpr double kLastClass = 3;      // heroes 0-3
constexpr double kLastQuestSlot = 3;  // g_quest_intro holds four slots
constexpr double kLastZone = 5;       // zones 0-5
constexpr double kLastCell = 8;       // the floor's 9 x 9 cells
constexpr double kLastChapter = 6;    // chapters 0-6
constexpr double kLastDifficulty = 2;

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
    {"building_level", Rule::kArray},
    {"starting_stamina", Rule::kArray},
    {"rest_used", Rule::kArray},
    {"witch_orb_purchased", Rule::kArray},
    {"smith_buff_purchased", Rule::kArray},
    {"buyback_index", Rule::kArray},
    {"inv_size", Rule::kArray},
    {"map_items", Rule::kArray},
    {"map_door_data", Rule::kArray},
    {"map_bridge_data", Rule::kArray},
    {"map_room_data", Rule::kArray},
    {"character_class", Rule::kIndex, 0, kLastClass},
    {"current_quest_slot", Rule::kIndex, 0, kLastQuestSlot},
    {"difficulty", Rule::kIndex, 0, kLastDifficulty},
    {"highest_chapter", Rule::kIndex, 0, kLastChapter},
    {"map_current_zone", Rule::kIndex, 0, kLastZone},
    {"map_hero_x", Rule::kIndex, 0, kLastCell},
    {"map_hero_y", Rule::kIndex, 0, kLastCell},
    {"inv_array", Rule::kItemBags},
    {"map_items2", Rule::kItems},
    {"bank", Rule::kItemsIfArray},
};

bool WholeIn(const Value& v, double low, double high) {
  if (!v.IsNumber()) return false;
  const double d = v.Real();
  return std::floor(d) == d && d >= low && d <= high;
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
    message = std::string(r.rule == Rule::kArray ? "a saved value has the wrong shape: " : "a saved value is out of range: ") + r.key;
    return message.c_str();
  }
  return nullptr;
}

}  // namespace save
