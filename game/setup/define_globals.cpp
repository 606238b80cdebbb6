// define_globals(): the state one game (a new campaign, or a continued one before the saver applies
// the file's values) starts from: both sides' battle state, discovery, progression, totals,
// unlocks, tips, town, shop and map-screen state, and the objects every screen of a game relies
// on (side panels, overlays, the slot buttons, the scene background, the tooltip box). Calling it
// again makes no second set of those objects and frees the lists of the earlier call.
#include "game/setup/ObjectIndices.h"
#include "game/setup/SetupValues.h"

KV_GLOBAL(define_globals);
KV_GLOBAL(g_town_window);
KV_GLOBAL(g_stat);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_stat_buff);
KV_GLOBAL(g_stat_debuff);
KV_GLOBAL(g_body);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_inv_max_size);
KV_GLOBAL(g_inv_xstep);
KV_GLOBAL(g_enemy_discovered);
KV_GLOBAL(g_ability_discovered);
KV_GLOBAL(boss_slain);
KV_GLOBAL(boss_transition);
KV_GLOBAL(finale_progression);
KV_GLOBAL(elevator_used);
KV_GLOBAL(weapon_hover);
KV_GLOBAL(tutorial_skipped);
KV_GLOBAL(dmg_received);
KV_GLOBAL(cam_mode);
KV_GLOBAL(cam_mode_changed);
KV_GLOBAL(g_town_corruption_level);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_total_deaths);
KV_GLOBAL(g_total_amsidian_used);
KV_GLOBAL(g_total_gems_picked_up);
KV_GLOBAL(g_total_tiles_revealed);
KV_GLOBAL(g_difficulty_changed);
KV_GLOBAL(g_attack_unlocks);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_character_unlock_tip);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_ACC_tutorial);
KV_GLOBAL(g_kohler_tip);
KV_GLOBAL(g_doctor_tip);
KV_GLOBAL(g_chest_tip);
KV_GLOBAL(g_pink_dice_tip);
KV_GLOBAL(g_lava_tip);
KV_GLOBAL(g_avenge_tip);
KV_GLOBAL(g_fleet_resist_tip);
KV_GLOBAL(g_character_tutorial);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_starting_stamina);
KV_GLOBAL(g_amsidian_used);
KV_GLOBAL(g_rest_used);
KV_GLOBAL(g_current_shop_items);
KV_GLOBAL(g_witch_orb_purchased);
KV_GLOBAL(g_smith_buff_purchased);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_word_on_a_wall);
KV_GLOBAL(g_bg_object);
KV_GLOBAL(g_rest_value);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_amsidian_tutorial);
KV_GLOBAL(g_blacksmith_tip);
KV_GLOBAL(g_bait_tutorial);
KV_VARIABLE(alignment);
KV_VARIABLE(in_battle);
KV_VARIABLE(pos);
KV_VARIABLE(type);
KV_VARIABLE(equipable);
KV_VARIABLE(player);
KV_FUNCTION(ds_list_create);
KV_FUNCTION(ds_list_destroy);
KV_FUNCTION(ds_exists);
KV_FUNCTION(instance_exists);
KV_FUNCTION(array_create);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(get_inv_xstart);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(get_char_stats);
KV_DECLARE_SCRIPT(init_map_globals);
KV_DECLARE_SCRIPT(define_structures_spawn_chance);

namespace {

using namespace assets;
constexpr int32_t kDsTypeList = 2;
constexpr int32_t kStamina = 4;

bool Exists(ksl::Context& ksl, int32_t object) { return ksl.Call(f_instance_exists, object).Truth(); }

// A new empty list in the variable, after freeing the list an earlier call left there.
void NewList(ksl::Context& ksl, ksl::Member cell) {
  const ksl::Value old = cell.Get();
  if (!old.IsUndefined() && ksl.Call(f_ds_exists, old, kDsTypeList).Truth()) ksl.Call(f_ds_list_destroy, old);
  cell = ksl.Call(f_ds_list_create);
}

ksl::Value Create(ksl::Context& ksl, double x, double y, int32_t object) {
  return ksl.Call(ksl_Script_instance_create, x, y, object);
}

// The set of slot buttons is made once: the buttons are persistent, so a later run of the same
// session finds them (a floor's loot buttons, of container 0, are no part of the set).
bool SlotButtonsExist(ksl::Context& ksl) {
  bool found = false;
  ksl.With(kObjInvBtn, [&] { found = found || ksl.self[v_alignment].Get() >= ksl::Value(1); });
  return found;
}

void CreateSlotButtons(ksl::Context& ksl) {
  const ksl::Value step = ksl.global[v_g_inv_xstep].Get();
  for (int32_t k = 6; k <= 9; ++k) {
    for (int32_t j = 0; j < 3; ++j) {
      const ksl::Value button = Create(ksl, (ksl::Value(207) + ksl::Value(j) * step - ksl::Value(47)).Real(), 235, kObjInvBtn);
      ksl.With(button, [&] {
        ksl.self[v_pos] = j;
        ksl.self[v_type] = j;
        ksl.self[v_alignment] = k;
        ksl.self[v_equipable] = true;
      });
    }
  }
  for (int32_t k = 1; k <= 5; ++k) {
    const int32_t n = ksl.global[v_g_inv_max_size][k].Get().Int() + (k == 1 ? 1 : 0);
    for (int32_t j = n - 1; j >= 0; --j) {
      ksl::Value x = ksl.Call(ksl_Script_get_inv_xstart, k) + ksl::Value(j) * step;
      if (k != 1 && j == 0) x = x - ksl::Value(73);
      const ksl::Value button = Create(ksl, x.Real(), k == 1 ? 136 : 235, kObjInvBtn);
      ksl.With(button, [&] {
        ksl.self[v_type] = j;
        ksl.self[v_pos] = j;
        ksl.self[v_alignment] = k;
        if (k > 1) ksl.self[v_player] = true;
      });
    }
  }
}

// g_stat[nest][side] = a new empty list, after freeing the list an earlier call left there.
void NewNestList(ksl::Context& ksl, int32_t nest, int32_t side) {
  ksl::Value row = ksl.global[v_g_stat][nest].Get();
  const RValue* old = row.IsUndefined() ? nullptr : Array_TryElement(row.Raw(), side);
  if (old != nullptr) {
    const ksl::Value list(old);
    if (ksl.Call(f_ds_exists, list, kDsTypeList).Truth()) ksl.Call(f_ds_list_destroy, list);
  }
  row = ksl::Value();  // the table holds the row alone again, so the write below is in place
  ksl.global[v_g_stat][nest].SetInner(side, ksl.Call(f_ds_list_create));
}

void ResetBattleState(ksl::Context& ksl, bool makePanels) {
  for (int32_t side = 0; side < 2; ++side) {
    for (int32_t nest = 0; nest < 4; ++nest) NewNestList(ksl, nest, side);
    for (int32_t stat = 0; stat <= kStamina; ++stat) {
      ksl.global[v_g_base_value][stat].SetInner(side, 0);
      ksl.global[v_g_stat_buff][stat].SetInner(side, 0);
      ksl.global[v_g_stat_debuff][stat].SetInner(side, 0);
    }
    for (int32_t slot = 0; slot < 60; ++slot) ksl.global[v_g_body][slot].SetInner(side, false);
    ksl.global[v_g_pointer][2] = 0;
    ksl.global[v_g_pointer][3] = 0;
    if (makePanels) {
      const ksl::Value panel = Create(ksl, -100, 111, kObjHearts);
      ksl.With(panel, [&] {
        ksl.self[v_alignment] = side;
        ksl.self[v_in_battle] = true;
      });
    }
  }
}

}  // namespace

KV_SCRIPT(define_globals) {
  ksl.global[v_g_town_window] = -1;
  // The panels and the tooltip box are made once per room: a second call (a continue after a new
  // game in the same room) finds them there; the slot buttons are made once.
  const bool panelsExist = Exists(ksl, kObjHearts);
  ResetBattleState(ksl, !panelsExist);
  if (!Exists(ksl, kObjWoundBtnOverlay)) Create(ksl, 0, 0, kObjWoundBtnOverlay);
  if (!Exists(ksl, kObjInventoryInfoOverlay)) Create(ksl, 0, 0, kObjInventoryInfoOverlay);
  if (!SlotButtonsExist(ksl)) CreateSlotButtons(ksl);
  if (!Exists(ksl, kObjBg)) Create(ksl, 0, 0, kObjBg);
  if (!Exists(ksl, kObjTooltip)) Create(ksl, 0, 0, kObjTooltip);
  if (!panelsExist) Create(ksl, 20, 234, kObjHearts);
  for (int32_t k = 0; k < 10; ++k) ksl.Call(ksl_Script_inv_init, k);
  for (int32_t i = 0; i < 14; ++i) ksl.global[v_g_enemy_discovered][i] = false;
  for (int32_t i = 0; i < 60; ++i) ksl.global[v_g_ability_discovered][i] = false;
  ksl.global[v_boss_slain] = false;
  ksl.global[v_boss_transition] = false;
  ksl.global[v_finale_progression] = 0;
  ksl.global[v_elevator_used] = false;
  ksl.global[v_weapon_hover] = -1;
  ksl.global[v_tutorial_skipped] = false;
  ksl.global[v_dmg_received][0] = 0;
  ksl.global[v_dmg_received][1] = 0;
  ksl.global[v_cam_mode] = 1;
  ksl.global[v_cam_mode_changed] = false;
  ksl.global[v_g_town_window] = -1;
  ksl.global[v_g_town_corruption_level] = 0;
  ksl.global[v_g_current_quest] = setup::Int64(0);
  ksl.global[v_g_quest_progression] = 0;
  ksl.global[v_g_tutorial_beaten] = false;
  ksl.global[v_g_total_deaths] = false;  // a flag: whether the player has died at all
  ksl.global[v_g_total_amsidian_used] = 0;
  ksl.global[v_g_total_gems_picked_up] = 0;
  ksl.global[v_g_total_tiles_revealed] = 0;
  ksl.global[v_g_difficulty_changed] = false;
  for (int32_t c = 0; c < 4; ++c) {
    ksl.global[v_g_attack_unlocks][c] = 7;
    ksl.global[v_g_character_unlocked][c] = true;
    ksl.global[v_g_character_unlock_tip][c] = true;
  }
  ksl.global[v_g_map_tutorial] = true;
  for (const ksl::Name* tip : {&v_g_ACC_tutorial, &v_g_kohler_tip, &v_g_doctor_tip, &v_g_chest_tip, &v_g_pink_dice_tip,
                               &v_g_lava_tip, &v_g_avenge_tip, &v_g_fleet_resist_tip}) {
    ksl.global[*tip] = false;
  }
  ksl.global[v_g_character_tutorial] = setup::NewArray(ksl, f_array_create, {0, 0, 0, 0});
  ksl.global[v_g_quest_intro] = setup::NewArray(ksl, f_array_create, {0, 0, 0, 0});
  for (int32_t c = 0; c < 4; ++c) {
    ksl.global[v_g_starting_stamina][c] = ksl.Call(ksl_Script_get_char_stats, c, kStamina);
    ksl.global[v_g_amsidian_used][c] = false;
    ksl.global[v_g_rest_used][c] = false;
    ksl.global[v_g_current_shop_items][c] = -1;
    ksl.global[v_g_witch_orb_purchased][c] = false;
    ksl.global[v_g_smith_buff_purchased][c] = false;
    for (int32_t j = 0; j < 4; ++j) ksl.global[v_g_smith_buff][c].SetInner(j, 0);
  }
  ksl.global[v_g_word_on_a_wall] = "";
  NewList(ksl, ksl.global[v_g_bg_object]);
  ksl.global[v_g_rest_value] = 3;
  ksl.global[v_g_character_class] = 0;
  ksl.global[v_g_amsidian_tutorial] = false;
  ksl.global[v_g_blacksmith_tip] = false;
  ksl.global[v_g_bait_tutorial] = false;
  ksl.Call(ksl_Script_init_map_globals);
  ksl.Call(ksl_Script_define_structures_spawn_chance);
  return ksl::Value();
}

KV_GLOBAL_SCRIPT(define_globals) {
  ksl.self[v_define_globals] = ksl.Method(ksl_Script_define_globals, ksl.self.Object());
  return ksl::Value();
}
