#include "game/save/SavedValueRules.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "game/save/Save.h"

KV_GLOBAL(g_data);
KV_FUNCTION(ds_map_find_value);

using ksl::Value;

namespace save {
namespace {

// How a saved value is checked. A missing key always fits: the loader takes its default.
enum class Rule : uint8_t {
  kAny,           // anything (an array's elements the loader only passes on)
  kArray,         // an array of at least `least` elements, each fitting `element`
  kNumber,        // a finite number (a count, an amount, a seed)
  kNumberOrNone,  // a finite number, or undefined (a door's end where it has no room)
  kFlag,          // a flag: a bool or a number, never a text the loader cannot take as one
  kText,          // a text
  kIndex,         // a whole number from low to high
  kItemBags,      // an array of bags, each an array of saved item numbers
  kItems,         // an array of saved item numbers
  kItemsIfArray,  // a number (the bank's -1 is none) or an array of saved item numbers
  kEntry,         // an array that, when it holds `least` elements, has them fit `element`[0..least)
};

struct SavedValueRule {
  const char* key;
  Rule rule;
  double low = 0, high = 0;
  const SavedValueRule* element = nullptr;  // kArray: what each element is (null: anything)
  int32_t least = 0;                        // kArray: the fewest elements the game reads
};
constexpr SavedValueRule kAnything{"", Rule::kAny};

// Element rules. The game reads a per-class array at the hero's class, so it holds every class.
constexpr int32_t kClasses = int32_t(kLastClass) + 1;
constexpr int32_t kBuffsOfAClass = 4;  // each class's four smith buffs
constexpr SavedValueRule kFlagElement{"", Rule::kFlag};
constexpr SavedValueRule kNumberElement{"", Rule::kNumber};
constexpr SavedValueRule kBuffsElement{"", Rule::kArray, 0, 0, &kNumberElement, kBuffsOfAClass};
constexpr SavedValueRule kShelfElement{"", Rule::kItemsIfArray};
// A door's or bridge's ends (and a bridge's open flag).
constexpr SavedValueRule kEndElement{"", Rule::kNumberOrNone};
constexpr SavedValueRule kEndsElement{"", Rule::kArray, 0, 0, &kEndElement};
constexpr SavedValueRule kFlagsElement{"", Rule::kArray, 0, 0, &kFlagElement};
// A saved room: x, y, visited, lit, type, its extras, cleared, open (a shorter entry is skipped).
constexpr SavedValueRule kCellElement{"", Rule::kIndex, 0, kLastCell};
constexpr SavedValueRule kExtrasElement{"", Rule::kArray, 0, 0, &kAnything};
constexpr SavedValueRule kRoomFields[] = {kCellElement, kCellElement, kFlagElement, kFlagElement,
                                          kNumberElement, kExtrasElement, kFlagElement, kFlagElement};
constexpr SavedValueRule kRoomElement{"", Rule::kEntry, 0, 0, kRoomFields, int32_t(std::size(kRoomFields))};

constexpr SavedValueRule kRules[] = {
    {"ability_discovered", Rule::kArray, 0, 0, &kFlagElement},
    {"attack_unlocks", Rule::kArray, 0, 0, &kNumberElement, kClasses},
    {"character_unlocked", Rule::kArray, 0, 0, &kFlagElement, kClasses},
    {"character_unlock_tip", Rule::kArray, 0, 0, &kFlagElement, kClasses},
    {"amsidian_used", Rule::kArray, 0, 0, &kFlagElement, kClasses},
    {"character_tutorial", Rule::kArray, 0, 0, &kNumberElement, kClasses},
    {"smith_buff", Rule::kArray, 0, 0, &kBuffsElement, kClasses},
    {"enemy_discovered", Rule::kArray, 0, 0, &kFlagElement},
    {"journal_unlocked", Rule::kArray, 0, 0, &kFlagElement},
    {"building_level", Rule::kArray, 0, 0, &kNumberElement},
    {"starting_stamina", Rule::kArray, 0, 0, &kNumberElement, kClasses},
    {"shop", Rule::kArray, 0, 0, &kShelfElement, kClasses},
    {"rest_used", Rule::kArray, 0, 0, &kFlagElement, kClasses},
    {"witch_orb_purchased", Rule::kArray, 0, 0, &kFlagElement, kClasses},
    {"smith_buff_purchased", Rule::kArray, 0, 0, &kFlagElement, kClasses},
    {"buyback_index", Rule::kArray, 0, 0, &kNumberElement, kClasses},
    {"inv_size", Rule::kArray, 0, 0, &kAnything},
    {"map_items", Rule::kArray, 0, 0, &kFlagsElement},
    {"map_door_data", Rule::kArray, 0, 0, &kEndsElement},
    {"map_bridge_data", Rule::kArray, 0, 0, &kEndsElement},
    {"map_room_data", Rule::kArray, 0, 0, &kRoomElement},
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

enum class Verdict : uint8_t { kFits, kWrongKind, kOutOfRange, kTooShort };

Verdict Judge(ksl::Context& ksl, const SavedValueRule& r, const Value& v, double rows);

Verdict Is(bool fits, Verdict otherwise) { return fits ? Verdict::kFits : otherwise; }

// The first element that does not fit, or whether the array is too short for the game's reads.
Verdict JudgeArray(ksl::Context& ksl, const SavedValueRule& r, const Value& v, double rows) {
  if (v.Kind() != KIND_ARRAY) return Verdict::kWrongKind;
  const int32_t n = LengthOf(ksl, v);
  if (r.rule == Rule::kEntry) {
    // An entry too short for its fields is skipped by the loader.
    for (int32_t i = 0; n >= r.least && i < r.least; ++i) {
      if (const Verdict e = Judge(ksl, r.element[i], At(v, i), rows); e != Verdict::kFits) return e;
    }
    return Verdict::kFits;
  }
  if (n < r.least) return Verdict::kTooShort;
  for (int32_t i = 0; r.element != nullptr && i < n; ++i) {
    if (const Verdict e = Judge(ksl, *r.element, At(v, i), rows); e != Verdict::kFits) return e;
  }
  return Verdict::kFits;
}

Verdict Judge(ksl::Context& ksl, const SavedValueRule& r, const Value& v, double rows) {
  switch (r.rule) {
    case Rule::kAny:
      return Verdict::kFits;
    case Rule::kArray:
    case Rule::kEntry:
      return JudgeArray(ksl, r, v, rows);
    case Rule::kNumber:
      return Is(Finite(v), Verdict::kWrongKind);
    case Rule::kNumberOrNone:
      return Is(v.IsUndefined() || Finite(v), Verdict::kWrongKind);
    case Rule::kFlag:
      return Is(NumberKind(v), Verdict::kWrongKind);
    case Rule::kText:
      return Is(v.Kind() == KIND_STRING, Verdict::kWrongKind);
    case Rule::kIndex:
      if (!NumberKind(v)) return Verdict::kWrongKind;
      return Is(WholeIn(v, r.low, r.high), Verdict::kOutOfRange);
    case Rule::kItemBags:
      if (v.Kind() != KIND_ARRAY) return Verdict::kWrongKind;
      for (int32_t i = 0, n = LengthOf(ksl, v); i < n; ++i) {
        if (!ItemsFit(ksl, At(v, i), rows)) return Verdict::kOutOfRange;
      }
      return Verdict::kFits;
    case Rule::kItems:
      return Is(ItemsFit(ksl, v, rows), Verdict::kOutOfRange);
    case Rule::kItemsIfArray:
      if (v.Kind() != KIND_ARRAY) return Is(NumberKind(v), Verdict::kWrongKind);
      return Is(ItemsFit(ksl, v, rows), Verdict::kOutOfRange);
  }
  return Verdict::kWrongKind;
}

// Keys a run on the map cannot do without: no default of theirs names a floor the game has.
constexpr const char* kRunKeys[] = {"current_quest", "map_dungeon_floor"};

bool OnTheMap(ksl::Context& ksl, const Value& map) {
  const Value inTown = ksl.Call(f_ds_map_find_value, map, "in_town");
  return !inTown.IsUndefined() && NumberKind(inTown) && !inTown.Truth();
}

}  // namespace

const char* CheckSavedValues(ksl::Context& ksl, const Value& map) {
  static thread_local std::string message;
  const double rows = LengthOf(ksl, ksl.global[v_g_data].Get());
  for (const SavedValueRule& r : kRules) {
    const Value v = ksl.Call(f_ds_map_find_value, map, r.key);
    if (v.IsUndefined()) continue;
    const Verdict verdict = Judge(ksl, r, v, rows);
    if (verdict == Verdict::kFits) continue;
    const char* what = verdict == Verdict::kOutOfRange ? "a saved value is out of range: "
                       : verdict == Verdict::kTooShort ? "a saved value is too short: "
                                                       : "a saved value has the wrong kind: ";
    message = std::string(what) + r.key;
    return message.c_str();
  }
  if (OnTheMap(ksl, map)) {
    for (const char* key : kRunKeys) {
      if (!ksl.Call(f_ds_map_find_value, map, key).IsUndefined()) continue;
      message = std::string("a run on the map lacks its saved value: ") + key;
      return message.c_str();
    }
  }
  return nullptr;
}

}  // namespace save
