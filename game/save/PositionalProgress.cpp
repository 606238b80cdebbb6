/*
 * Writes and reads back the lasting progress of a save slot and the town's stock, using Group
 * tables for the regular runs of fields and single calls for the rest. The tables are shared by
 * both directions, while the single calls have to be kept in the same order by hand. ReadProgress
 * must run before ReadStock, which uses the class it restored as an index. A bad quest, slot or
 * class stops the load with FieldOutOfRange.
 */
#include "game/save/PositionalProgress.h"

#include "game/save/Save.h"
#include "game/save/SavedValueRules.h"

KV_GLOBAL(filename);
KV_GLOBAL(in_town);
KV_GLOBAL(in_battle);
KV_GLOBAL(checkpoint_save);
KV_GLOBAL(elevator_used);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_total_deaths);
KV_GLOBAL(g_total_amsidian_used);
KV_GLOBAL(g_total_gems_picked_up);
KV_GLOBAL(g_total_tiles_revealed);
KV_GLOBAL(g_attack_unlocks);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_character_unlock_tip);
KV_GLOBAL(g_amsidian_used);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_kohler_tip);
KV_GLOBAL(g_doctor_tip);
KV_GLOBAL(g_chest_tip);
KV_GLOBAL(g_pink_dice_tip);
KV_GLOBAL(g_lava_tip);
KV_GLOBAL(g_fleet_resist_tip);
KV_GLOBAL(g_avenge_tip);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_tutorial);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_enemy_discovered);
KV_GLOBAL(g_journal_unlocked);
KV_GLOBAL(g_building_level);
KV_GLOBAL(g_starting_stamina);
KV_GLOBAL(g_rest_used);
KV_GLOBAL(g_witch_orb_purchased);
KV_GLOBAL(g_smith_buff_purchased);
KV_GLOBAL(g_current_shop_items);
KV_GLOBAL(current_bank_items);
KV_GLOBAL(g_stat_value);
KV_VARIABLE(room);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_DECLARE_SCRIPT(date_current_filename);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(parce_quest_progression);
KV_DECLARE_SCRIPT(apply_town_upgrades);

using ksl::Value;

namespace save {

namespace {

constexpr int32_t kHeroes = 4;
constexpr int32_t kShopRows = 4;
constexpr int32_t kBuildings = 5;

// The tables below are the file layout itself: moving a column, changing its type or changing a
// row count shifts every later field and makes existing files read wrongly.
const Group kTotals{0,
                    {{Field::kBool, &v_elevator_used},
                     {Field::kBool, &v_g_tutorial_beaten},
                     // The four totals are kept as flags: a total of 5 comes back as 1.
                     {Field::kBool, &v_g_total_deaths},
                     {Field::kBool, &v_g_total_amsidian_used},
                     {Field::kBool, &v_g_total_gems_picked_up},
                     {Field::kBool, &v_g_total_tiles_revealed}}};
// Stored hero by hero, not column by column: all four fields of hero 0, then those of hero 1, 16
// bytes in total. The last column is signed, so a negative amount is kept down to -128.
const Group kHeroUnlocks{kHeroes,
                         {{Field::kU8, &v_g_attack_unlocks},
                          {Field::kBool, &v_g_character_unlocked},
                          {Field::kBool, &v_g_character_unlock_tip},
                          {Field::kS8, &v_g_amsidian_used}}};
const Group kTips{0,
                  {{Field::kBool, &v_g_map_tutorial},
                   {Field::kBool, &v_g_kohler_tip},
                   {Field::kBool, &v_g_doctor_tip},
                   {Field::kBool, &v_g_chest_tip},
                   {Field::kBool, &v_g_pink_dice_tip},
                   {Field::kBool, &v_g_lava_tip},
                   {Field::kBool, &v_g_fleet_resist_tip},
                   {Field::kBool, &v_g_avenge_tip}}};
const Group kQuest{0,
                   {{Field::kU8, &v_g_current_quest},
                    {Field::kU8, &v_g_current_quest_slot},
                    {Field::kU8, &v_g_character_class}}};
const Group kHeroTutorials{kHeroes, {{Field::kBool, &v_g_character_tutorial}}};
// Each hero has a row of four entries, read as [hero][0..3], so this takes 16 bytes.
const Group kSmithBuffs{kHeroes, {{Field::kU8, &v_g_smith_buff, kHeroes}}};
// The row counts here and in the journal table are fixed and not stored in the file: an enemy
// entry at index 14 or beyond would not be saved.
const Group kEnemies{14, {{Field::kBool, &v_g_enemy_discovered}}};
const Group kJournal{29, {{Field::kBool, &v_g_journal_unlocked}}};
const Group kHeroStock{kHeroes,
                       {{Field::kU8, &v_g_starting_stamina},
                        {Field::kBool, &v_g_rest_used},
                        {Field::kBool, &v_g_witch_orb_purchased},
                        {Field::kBool, &v_g_smith_buff_purchased}}};

bool StoryChapter(ksl::Context& ksl) {
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  return chapter == Value(2) || chapter == Value(3);
}

}  // namespace

void WriteProgress(ksl::Context& ksl, FieldWriter& out) {
  // ReadProgress takes this stamp back with Get and not Number, so it stays text.
  out.Text(ksl.Call(ksl_Script_date_current_filename));
  out.Put(Field::kBool, ksl.global[v_in_town].Get());
  const Value room = ksl::BuiltInVariable(v_room);
  // The spoils room counts as battle too, the same test the keyed saves use for their in_battle
  // value.
  out.Put(Field::kBool, room == Value(kRoomBattle) || room == Value(kRoomSpoils));
  WriteGroup(ksl, out, kTotals);
  WriteGroup(ksl, out, kHeroUnlocks);
  WriteGroup(ksl, out, kTips);
  out.Put(Field::kU32, ksl.global[v_g_quest_progression].Get());
  WriteGroup(ksl, out, kQuest);
  WriteGroup(ksl, out, kHeroTutorials);
  WriteGroup(ksl, out, kSmithBuffs);
  WriteGroup(ksl, out, kEnemies);
  WriteGroup(ksl, out, kJournal);
  for (int32_t b = 0; b < kBuildings; ++b) out.Put(Field::kU8, At(ksl.global[v_g_building_level].Get(), b));
}

// A preview differs only in leaving checkpoint_save alone; every other global here is overwritten
// in both cases, so a caller that previews must expect the current progress to be replaced.
void ReadProgress(ksl::Context& ksl, FieldReader& in, bool preview) {
  ksl.global[v_filename] = in.Get(Field::kText);
  ksl.global[v_in_town] = in.Get(Field::kBool);
  if (!preview) ksl.global[v_checkpoint_save] = ksl.global[v_in_town].Get();
  ksl.global[v_in_battle] = in.Get(Field::kBool);
  ReadGroup(ksl, in, kTotals);
  ReadGroup(ksl, in, kHeroUnlocks);
  ReadGroup(ksl, in, kTips);
  ksl.global[v_g_quest_progression] = in.Get(Field::kU32);
  // Runs once the progression number is in its global. The quest, slot and class are read after
  // it, so the file's values are the ones that stay.
  if (StoryChapter(ksl)) ksl.Call(ksl_Script_parce_quest_progression);
  ReadGroup(ksl, in, kQuest);
  // All three are unsigned bytes and cannot be negative, so checking the upper end is enough.
  RequireInTable(ksl.global[v_g_current_quest].Get(), kLastQuest);
  RequireInTable(ksl.global[v_g_current_quest_slot].Get(), kLastQuestSlot);
  RequireInTable(ksl.global[v_g_character_class].Get(), kLastClass);
  ReadGroup(ksl, in, kHeroTutorials);
  ReadGroup(ksl, in, kSmithBuffs);
  ReadGroup(ksl, in, kEnemies);
  ReadGroup(ksl, in, kJournal);
  for (int32_t b = 0; b < kBuildings; ++b) {
    ksl.global[v_g_building_level][b] = in.Get(Field::kU8);
    // Called after the building's level is stored, so the upgrade script runs with the loaded
    // level in place. This call per building is why the levels are read by a loop and not by
    // ReadGroup.
    ksl.Call(ksl_Script_apply_town_upgrades, b);
  }
}

void ReadBank(ksl::Context& ksl, FieldReader& in) {
  // Starting from -1 drops the earlier bank: without it, loading 2 items over a bank of 6 would
  // leave the old entries 2 to 5 behind.
  ksl.global[v_current_bank_items] = -1;
  const int32_t n = in.Get(Field::kU8).Int();
  for (int32_t i = 0; i < n; ++i) ksl.global[v_current_bank_items][i] = in.Number();
}

void WriteStock(ksl::Context& ksl, FieldWriter& out) {
  WriteGroup(ksl, out, kHeroStock);
  const Value shop = ksl.global[v_g_current_shop_items].Get();
  for (int32_t i = 0; i < kShopRows; ++i) {
    const Value row = At(shop, i);
    // A row that is not an array has length 0 and becomes a single zero byte, which ReadStock
    // turns back into -1. A row of three items is the byte 3 and then three texts. The loop uses
    // the count Count returned, so the byte and the entries agree.
    const int32_t n = out.Count(LengthOf(ksl, row));
    for (int32_t j = 0; j < n; ++j) out.Text(At(row, j));
  }
}

void ReadStock(ksl::Context& ksl, FieldReader& in) {
  ReadGroup(ksl, in, kHeroStock);
  const int32_t hero = ksl.global[v_g_character_class].Get().Int();
  // Needs both the stamina values just read by the group and the class from ReadProgress.
  ksl.global[v_g_stat_value][kStamina].SetInner(0, At(ksl.global[v_g_starting_stamina].Get(), hero));
  for (int32_t i = 0; i < kShopRows; ++i) {
    const int32_t n = in.Get(Field::kU8).Int();
    // Each shop row gets a new array of exactly `n` entries, so nothing of a longer earlier row
    // remains and no two rows share one array.
    Value row = -1;
    if (n > 0) row = ksl.Call(f_array_create, n, 0);
    for (int32_t j = 0; j < n; ++j) ksl.Call(f_array_set, row, j, in.Number());
    ksl.global[v_g_current_shop_items][i] = row;
  }
}

}  // namespace save
