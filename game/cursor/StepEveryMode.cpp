// The phases the navigation step runs in either input mode: the debug shine and enemy-swap keys
// and the map-unlock switch (each behind its development switch, off in a normal run), whether the
// battle interface is drawn, and the reticle kept on the open item menu's button.
#include <iterator>

#include "game/cursor/NavigationStep.h"

KV_VARIABLE(shown);
KV_VARIABLE(type);
KV_VARIABLE(alarm);
KV_VARIABLE(pc_item_menu);
KV_VARIABLE(gp_current_btn);
KV_GLOBAL(g_debug_enabled);
KV_GLOBAL(DIP_enemy_swap_enabled);
KV_GLOBAL(DIP_map_unlock_all_tiles);
KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(finale_progression);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_character_unlocked);
KV_FUNCTION(keyboard_check);
KV_FUNCTION(keyboard_check_pressed);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(get_chapter);

namespace cursor {
namespace {

constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kKeyOne = 49, kKeyTwo = 50, kKeyThree = 51;
constexpr int32_t kKeyPlus = 187, kKeyMinus = 189;

constexpr const char* kSwapEnemies[] = {
    "dummy",         "weasel",          "raccoon",
    "badger",        "spearman",        "water_digger",
    "crab",          "lava_digger",     "insect",
    "mineral_digger", "skeleton",       "graverobber",
    "necromancer",   "greed",           "corrupted_weasel",
    "corrupted_raccoon", "corrupted_badger", "corrupted_water_digger",
    "corrupted_lava_digger", "corrupted_mineral_digger"};

bool KeyPressed(ksl::Context& ksl, int32_t key) { return ksl.Call(f_keyboard_check_pressed, key).Truth(); }

// A dialogue shows: one exists whose `shown` is set, and (when `skipTypes`) whose type is none of
// the finale's own.
bool DialogueShown(ksl::Context& ksl, bool skipTypes) {
  const int32_t count = InstanceCount(ksl, kObjDialog);
  for (int32_t i = 0; i < count; ++i) {
    const ksl::Target d = Of(InstanceAt(ksl, kObjDialog, i));
    if (!d[v_shown].Get().Truth()) continue;
    if (!skipTypes || !IsOneOf(d[v_type].Get(), {89, 90, 94})) return true;
  }
  return false;
}

// Against "greed" the interface goes at the fight's end and while the finale talks.
bool GreedHidesTheInterface(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (g[v_g_wounds][1].Get() >= g[v_g_life][1].Get()) return true;
  const Value stage = g[v_finale_progression].Get();
  if (stage == Value(2)) return Exists(ksl, kObjDialog);
  if (stage == Value(3)) return DialogueShown(ksl, true) || ksl.self[v_alarm][5].Get() > Value(0.5);
  return false;
}

}  // namespace

void DebugShineKeys(ksl::Context& ksl) {
  if (!ksl.global[v_g_debug_enabled].Get().Truth() || Room() != kRoomBattle) return;
  if (KeyPressed(ksl, kKeyOne)) ksl.Call(ksl_Script_set_icon_shine, true, 12, 0);
  if (KeyPressed(ksl, kKeyTwo)) ksl.Call(ksl_Script_set_icon_shine, false, 13, 0);
  if (KeyPressed(ksl, kKeyThree)) ksl.Call(ksl_Script_set_icon_shine, false, 27, 1);
}

void BattleInterfaceVisibility(ksl::Context& ksl) {
  auto& g = ksl.global;
  const bool battle = Room() == kRoomBattle;
  bool visible = true;
  if (battle && !DialogueShown(ksl, false) && g[v_g_tutorial_beaten].Get().Truth()) {
    const bool select = g[v_g_gamepad_mode_enabled].Get().Truth() && Held(ksl, kActSelect);
    visible = !(select || ksl.Call(f_keyboard_check, kKeyBackspace).Truth());
  }
  if (battle && g[v_g_character_name][1].Get() == Value("greed") && GreedHidesTheInterface(ksl)) visible = false;
  g[v_g_battle_ui_visible] = visible;
}

void EnemySwapKeys(ksl::Context& ksl) {
  if (!ksl.global[v_DIP_enemy_swap_enabled].Get().Truth() || Room() != kRoomBattle) return;
  constexpr int32_t n = int32_t(std::size(kSwapEnemies));
  const Value name = ksl.global[v_g_character_name][1].Get();
  int32_t i = 0;
  while (i < n && name != Value(kSwapEnemies[i])) ++i;
  if (i == n) return;
  const char* swapped = nullptr;
  if (KeyPressed(ksl, kKeyPlus)) {
    swapped = kSwapEnemies[(i + 1) % n];
  } else if (KeyPressed(ksl, kKeyMinus)) {
    swapped = kSwapEnemies[(i == 0 ? n : i) - 1];
  }
  if (swapped == nullptr) return;
  Trace(ksl, swapped);
  ksl.global[v_g_character_name][1] = Value(swapped);
}

void MapUnlockSwitch(ksl::Context& ksl) {
  auto& g = ksl.global;
  if (!g[v_DIP_map_unlock_all_tiles].Get().Truth()) return;
  g[v_g_gold] = 999;
  if (ksl.Call(ksl_Script_get_chapter) != Value(2)) return;
  for (int32_t c = 1; c <= 3; ++c) g[v_g_character_unlocked][c] = 1;
}

void ItemMenuReticle(ksl::Context& ksl) {
  const Value current = ksl.self[v_gp_current_btn].Get();
  if (ksl.self[v_pc_item_menu].Get().Truth() && Live(ksl, current)) SetTarget(ksl, current);
}

}  // namespace cursor
