// The development aids the shipped game keeps: the DIP_ switches (fixed values, the same at every
// start), the debug mode that turns on by itself under the development runner, the development
// floor list, and the tables of the start selector (chapter, character, enemy, zone).
#include "game/setup/BootSteps.h"
#include "game/setup/DevFloorList.h"
#include "game/setup/SetupValues.h"

KV_GLOBAL(DIP_switch_online_enabled);
KV_GLOBAL(DIP_keyboard_icons_enabled);
KV_GLOBAL(DIP_battle_cam_enabled);
KV_GLOBAL(DIP_dialog_2portrait_enabled);
KV_GLOBAL(DIP_intro_enabled);
KV_GLOBAL(DIP_battle_hud_qol);
KV_GLOBAL(DIP_battle_names);
KV_GLOBAL(DIP_use_jp_font);
KV_GLOBAL(DIP_checkpoints_enabled);
KV_GLOBAL(DIP_show_triggered_passive_names);
KV_GLOBAL(DIP_town_chibi);
KV_GLOBAL(DIP_new_saving);
KV_GLOBAL(DIP_mouse_pan_spd);
KV_GLOBAL(DIP_item_spawn);
KV_GLOBAL(DIP_map_testing_enabled);
KV_GLOBAL(DIP_map_unlock_all_tiles);
KV_GLOBAL(DIP_enemy_swap_enabled);
KV_GLOBAL(DIP_current_quest_and_floor_position);
KV_GLOBAL(DIP_current_chapter);
KV_GLOBAL(test_current_enemy);
KV_GLOBAL(copyright);
KV_GLOBAL(g_ide_mode);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(g_characters_per_chapter);
KV_GLOBAL(g_enemies_per_chapter);
KV_GLOBAL(g_zones_per_chapter);
KV_GLOBAL(g_enemy_type);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g__character);
KV_GLOBAL(g__enemy);
KV_GLOBAL(g__shard);
KV_FUNCTION(array_create);
KV_FUNCTION(parameter_string);
KV_FUNCTION(string_pos);

namespace {

struct Switch {
  const ksl::Name* global;
  double value;
  bool isFlag;
};
// The second group, in the order the boot sets them.
const Switch kSecondSwitches[] = {
    {&v_DIP_battle_cam_enabled, 1, true},
    {&v_DIP_dialog_2portrait_enabled, 1, true},
    {&v_DIP_intro_enabled, 1, true},
    {&v_DIP_battle_hud_qol, 1, true},
    {&v_DIP_battle_names, 1, true},
    {&v_DIP_use_jp_font, 0, true},
    {&v_DIP_checkpoints_enabled, 1, true},
    {&v_DIP_show_triggered_passive_names, 1, true},
    {&v_DIP_town_chibi, 1, true},
    {&v_DIP_new_saving, 1, true},
    {&v_DIP_mouse_pan_spd, 2, false},
    {&v_DIP_item_spawn, 0, true},
    {&v_DIP_map_testing_enabled, 0, true},
    {&v_DIP_map_unlock_all_tiles, 0, true},
    {&v_DIP_enemy_swap_enabled, 0, true},
    {&v_DIP_current_quest_and_floor_position, 0, false},
    {&v_DIP_current_chapter, 1, false},
};

constexpr int32_t kChapters = 7;
constexpr int32_t kCharacters = 4;

// The characters each chapter offers, at most four (-1 ends a row).
constexpr int32_t kCharactersPerChapter[kChapters][kCharacters] = {
    {0, -1}, {0, -1}, {2, 1, 3, -1}, {2, 1, 3, -1}, {0, -1}, {0, -1}, {0, 2, 1, 3},
};
// The zone a run of each character starts in; kNone where the chapter has no entry for it.
constexpr int32_t kNone = -2;
constexpr int32_t kZonesPerChapter[kChapters][kCharacters] = {
    {0, kNone, kNone, kNone}, {0, kNone, kNone, kNone}, {-1, 3, 1, 2}, {-1, 2, 3, 1},
    {4, kNone, kNone, kNone}, {0, kNone, kNone, kNone}, {5, 5, 5, 5},
};
// The enemy type symbols each chapter and character offers; null where the chapter has no entry.
const char* const kFinale[] = {"⓪", "①", "②", "⑥", "⑦", "⑧", "9", "=", "⑨", nullptr};
struct EnemyRow {
  int32_t chapter, character;
  const char* symbols[11];  // null-ended
};
const EnemyRow kEnemiesPerChapter[] = {
    {0, 0, {"0", "1", "2", nullptr}},
    {1, 0, {"0", "1", "2", "③", nullptr}},
    {2, 0, {nullptr}},
    {2, 1, {"0", "1", "2", "5", "8", "⑧", nullptr}},
    {2, 2, {"0", "1", "2", "3", "6", "⑥", nullptr}},
    {2, 3, {"0", "1", "2", "4", "7", "⑦", nullptr}},
    {3, 0, {nullptr}},
    {3, 1, {"0", "1", "2", "4", "7", "⓪", "①", "②", "⑦", "④", nullptr}},
    {3, 2, {"0", "1", "2", "5", "8", "⓪", "①", "②", "⑧", "④", nullptr}},
    {3, 3, {"0", "1", "2", "3", "6", "⓪", "①", "②", "⑥", "④", nullptr}},
    {4, 0, {"0", "1", "2", "⓪", "①", "②", "9", "=", "⑤", nullptr}},
    {5, 0, {"0", "1", "2", "⓪", "①", "②", "6", "7", "8", "⑦", nullptr}},
};

ksl::Value SymbolArray(ksl::Context& ksl, const char* const* symbols) {
  int32_t n = 0;
  while (symbols[n] != nullptr) ++n;
  ksl::Value array = ksl.Call(f_array_create, n, 0);
  for (int32_t i = 0; i < n; ++i) {
    ksl::Value symbol = symbols[i];
    Array_SetValue(array.Raw(), symbol.Raw(), ksl.self.Object(), i);
  }
  return array;
}

ksl::Value IntegerArray(ksl::Context& ksl, const int32_t* numbers, int32_t count) {
  ksl::Value array = ksl.Call(f_array_create, count, 0);
  for (int32_t i = 0; i < count; ++i) {
    ksl::Value n = setup::Int64(numbers[i]);
    Array_SetValue(array.Raw(), n.Raw(), ksl.self.Object(), i);
  }
  return array;
}

}  // namespace

void Boot_DevSwitchesFirst(ksl::Context& ksl) {
  ksl.global[v_DIP_switch_online_enabled] = true;
  ksl.global[v_DIP_keyboard_icons_enabled] = true;
  ksl.global[v_test_current_enemy] = -4;
}

void Boot_Copyright(ksl::Context& ksl) { ksl.global[v_copyright] = "(C) 2026 LUMETH WORKS"; }

// A start from the development environment: its runner's name is in the program's path.
void Boot_DetectDebug(ksl::Context& ksl) {
  const ksl::Value program = ksl.Call(f_parameter_string, 0);
  const bool ide = ksl.Call(f_string_pos, "DevHost.exe", program).Real() > 0;
  ksl.global[v_g_ide_mode] = ide ? 1 : 0;
  ksl.global[v_g_debug_enabled] = ksl.global[v_g_ide_mode].Get();
}

void Boot_DevSwitchesSecond(ksl::Context& ksl) {
  for (const Switch& s : kSecondSwitches) {
    ksl.global[*s.global] = s.isFlag ? ksl::Value(s.value != 0) : ksl::Value(s.value);
  }
  DevFloorList_Build(ksl);
}

void Boot_StartSelector(ksl::Context& ksl) {
  ksl.global[v_g_characters_per_chapter] = ksl.Call(f_array_create, kChapters, 0);
  for (int32_t c = 0; c < kChapters; ++c) {
    int32_t n = 0;
    while (n < kCharacters && kCharactersPerChapter[c][n] >= 0) ++n;
    ksl.global[v_g_characters_per_chapter][c] = IntegerArray(ksl, kCharactersPerChapter[c], n);
  }
  ksl.global[v_g_enemies_per_chapter] = ksl::Value();  // rows made by the writes below
  for (const EnemyRow& row : kEnemiesPerChapter) {
    ksl.global[v_g_enemies_per_chapter][row.chapter].SetInner(row.character, SymbolArray(ksl, row.symbols));
  }
  for (int32_t character = 0; character < kCharacters; ++character) {
    ksl.global[v_g_enemies_per_chapter][6].SetInner(character, SymbolArray(ksl, kFinale));
  }
  ksl.global[v_g_zones_per_chapter] = ksl::Value();
  for (int32_t c = 0; c < kChapters; ++c) {
    for (int32_t character = 0; character < kCharacters; ++character) {
      const int32_t zone = kZonesPerChapter[c][character];
      if (zone != kNone) ksl.global[v_g_zones_per_chapter][c].SetInner(character, setup::Int64(zone));
    }
  }
  ksl.global[v_g_enemy_type] = "0";
  ksl.global[v_g_character_class] = 0;
  ksl.global[v_g__character] = 0;
  ksl.global[v_g__enemy] = 0;
  ksl.global[v_g__shard] = 0;
}
