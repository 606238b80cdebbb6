// Button actions: starting a campaign or a test fight, the elevator down, leaving a run or the
// run-end screen, save and quit, and closing a window. The order of the calls matters: a later
// room request replaces an earlier one in the same click.
#include <initializer_list>

#include "game/battle/BattleState.h"
#include "game/items/ItemRecord.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"
#include "game/ui/ButtonActions.h"
#include "game/ui/LeaveToTitle.h"
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(in_battle);
KV_GLOBAL(in_town);
KV_GLOBAL(boss);
KV_GLOBAL(boss_slain);
KV_GLOBAL(elevator_used);
KV_GLOBAL(elevator_character);
KV_GLOBAL(elevator_zone);
KV_GLOBAL(elevator_quest);
KV_GLOBAL(elevator_quest_slot);
KV_GLOBAL(finale_progression);
KV_GLOBAL(drop_of_nourishment);
KV_GLOBAL(shield_of_courage);
KV_GLOBAL(ember_of_destruction);
KV_GLOBAL(g_starting_chapter);
KV_GLOBAL(g__character);
KV_GLOBAL(g__shard);
KV_GLOBAL(g_enemy_type);
KV_GLOBAL(g_characters_per_chapter);
KV_GLOBAL(g_zones_per_chapter);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_current_quest_slot);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_quick_save);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_gamepad_mode_enabled);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_fight_simulator);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_greed_voracity_pause);
KV_GLOBAL(g_map_tutorial);
KV_GLOBAL(g_ACC_tutorial);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_blacksmith_tip);
KV_GLOBAL(g_tutorial_beaten);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_doctor_tip);
KV_GLOBAL(g_chest_tip);
KV_GLOBAL(g_pink_dice_tip);
KV_GLOBAL(g_lava_tip);
KV_GLOBAL(g_fleet_resist_tip);
KV_GLOBAL(g_avenge_tip);
KV_GLOBAL(g_ability_discovered);
KV_GLOBAL(g_character_tutorial);
KV_GLOBAL(g_attack_unlocks);
KV_GLOBAL(g_attack_number);
KV_GLOBAL(g_character_unlocked);
KV_GLOBAL(g_character_unlock_tip);
KV_GLOBAL(g_stats_section_y);
KV_GLOBAL(g_bottom_bar_visible);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_life);
KV_VARIABLE(room);
KV_VARIABLE(alarm);
KV_VARIABLE(attacks);
KV_VARIABLE(id);
KV_VARIABLE(type);
KV_VARIABLE(shadow_state);
KV_VARIABLE(shadow_time);
KV_VARIABLE(gp_current_btn);
KV_VARIABLE(gp_backup_btn);
KV_VARIABLE(really_exiting);
KV_VARIABLE(appear_time);
KV_VARIABLE(quest_time);
KV_VARIABLE(quest_anim_speed);
KV_VARIABLE(quest_inc);
KV_VARIABLE(appear_speed);
KV_VARIABLE(appear_inc);
KV_VARIABLE(town_music);
KV_FUNCTION(room_goto);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(array_create);
KV_FUNCTION(array_length);
KV_FUNCTION(real);
KV_FUNCTION(variable_instance_exists);

KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(bgmh_get_mus_town);
KV_DECLARE_SCRIPT(game_start);
KV_DECLARE_SCRIPT(return_to_town);
KV_DECLARE_SCRIPT(set_chapter);
KV_DECLARE_SCRIPT(select_character);
KV_DECLARE_SCRIPT(scr_load_attacks_set);
KV_DECLARE_SCRIPT(scr_load_attacks_boilerplate);
KV_DECLARE_SCRIPT(set_attack_to_noone);
KV_DECLARE_SCRIPT(set_enemy_attacks);
KV_DECLARE_SCRIPT(set_enemy_stats);
KV_DECLARE_SCRIPT(get_enemy_name);
KV_DECLARE_SCRIPT(inv_init);
KV_DECLARE_SCRIPT(inv_push_starting_weapon);
KV_DECLARE_SCRIPT(run_start);
KV_DECLARE_SCRIPT(is_boss_floor);
KV_DECLARE_SCRIPT(toggle_bottom_bar);
KV_DECLARE_SCRIPT(create_bottom_bar_btn);
KV_DECLARE_SCRIPT(change_quest_progression);
KV_DECLARE_SCRIPT(screen_fade);
KV_DECLARE_SCRIPT(get_save_method);
KV_DECLARE_SCRIPT(save_game);

using ksl::Value;
using items::At;

namespace button_actions {
namespace {

using namespace assets;
constexpr int32_t kAbilities = 60;
constexpr int32_t kEnemySlot = 1;
constexpr int32_t kEnemyAttackSlots = 7;

int32_t Room() { return ksl::BuiltInVariable(v_room).Int(); }

// The character tutorials of all four heroes, as seen.
Value FourOnes(ksl::Context& ksl) { return ksl.Call(f_array_create, 4, 1); }

// A fresh run in the town: what both starts do before writing their own flags.
void NewRun(ksl::Context& ksl) {
  ksl.Call(ksl_Script_bgm_stop);
  ksl.global[v_in_battle] = false;
  ksl.With(kObjControl, [&] { ksl.Call(ksl_Script_game_start, 1); });
  ksl.Call(ksl_Script_return_to_town);
  ksl.Call(ksl_Script_set_chapter);
}

void DiscoverAllAbilities(ksl::Context& ksl) {
  for (int32_t i = 0; i < kAbilities; ++i) ksl.global[v_g_ability_discovered][i] = true;
}

// The campaign's tutorial opening: the fight against the training dummy.
void StartTutorialFight(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_g_tutorial_progression] = 1;
  g[v_g_attack_unlocks][0] = 2;
  g[v_g_attack_number][kEnemySlot] = 0;
  ksl.Call(ksl_Script_scr_load_attacks_set);
  g[v_g_stats_section_y] = battle::kStatsHiddenY;
  g[v_g_bottom_bar_visible] = false;
  g[v_g_character_name][kEnemySlot] = "dummy";
  g[v_g_stat_value][4].SetInner(0, 0);
  g[v_g_life][kEnemySlot] = 2;
  ksl.Call(ksl_Script_inv_init, 2);
  ksl.Call(ksl_Script_inv_push_starting_weapon, 1);
  ksl.Call(ksl_Script_set_enemy_attacks, At(g[v_g_character_name].Get(), kEnemySlot));
  ksl.With(kObjControl, [&] {
    ksl.self[v_shadow_state] = 0;
    ksl.self[v_shadow_time] = 0;
  });
  ksl.Call(f_room_goto, kRoomBattle);
}

}  // namespace

// 192: Start the debug fight simulator with the debug start selector's choices.
Flow Type192(ksl::Context& ksl) {
  auto& g = ksl.global;
  // The button's own attack list, read at the click, before the new run's scripts change the screen.
  const bool ownAttacks = ksl.Call(f_variable_instance_exists, ksl.self[v_id].Get(), "attacks").Truth();
  const Value list = ownAttacks ? ksl.self[v_attacks].Get() : Value();
  NewRun(ksl);
  g[v_g_fight_simulator] = true;
  g[v_g_map_tutorial] = true;
  g[v_g_ACC_tutorial] = 2;
  g[v_g_bait_tutorial] = false;
  g[v_g_tutorial_beaten] = true;
  for (const ksl::Name* tip : {&v_g_doctor_tip, &v_g_chest_tip, &v_g_pink_dice_tip, &v_g_lava_tip,
                               &v_g_fleet_resist_tip, &v_g_avenge_tip}) {
    g[*tip] = true;
  }
  DiscoverAllAbilities(ksl);
  g[v_g_character_tutorial] = FourOnes(ksl);
  const int32_t chapter = g[v_g_starting_chapter].Get().Int();
  const Value heroes = At(g[v_g_characters_per_chapter].Get(), chapter);
  // The selector's lists hold 64-bit whole numbers; the hero scripts take plain numbers.
  ksl.Call(ksl_Script_select_character, ksl.Call(f_real, At(heroes, g[v_g__character].Get().Int())), Value());
  g[v_g_current_zone] = At(At(g[v_g_zones_per_chapter].Get(), chapter), g[v_g_character_class].Get().Int());
  const Value enemy = ksl.Call(ksl_Script_get_enemy_name, g[v_g_enemy_type].Get());
  g[v_finale_progression] = 3;

  // Each shard choice carries one or two of the three shards.
  const int32_t shard = g[v_g__shard].Get().Int();
  const bool carried[3] = {shard == 1 || shard == 4 || shard == 5, shard == 2 || shard == 4 || shard == 6,
                           shard == 3 || shard == 5 || shard == 6};
  for (int32_t i = 0; i < 3; ++i) g[v_g_quest_intro][i] = carried[i] ? 5 : 0;
  g[v_drop_of_nourishment][1] = At(g[v_g_quest_intro].Get(), 0) > Value(4) ? 1 : 0;
  g[v_shield_of_courage][1] = At(g[v_g_quest_intro].Get(), 1) > Value(4) ? 1 : 0;
  g[v_ember_of_destruction][1] = At(g[v_g_quest_intro].Get(), 2) > Value(4) ? 1 : 0;

  bool isBoss = false;
  for (const char* name : {"kohler", "fleet", "necromancer", "greed"}) isBoss = isBoss || enemy == Value(name);
  g[v_boss] = isBoss ? 1 : 0;
  if (isBoss) g[v_g_dungeon_floor] = 4;

  const Value stats = ksl.Call(ksl_Script_set_enemy_stats, enemy, Value(), Value(), Value());
  g[v_g_character_name][kEnemySlot] = enemy;
  for (int32_t i = 0; i < 4; ++i) g[v_g_base_value][i].SetInner(kEnemySlot, At(stats, i));
  g[v_g_stat_value][4].SetInner(kEnemySlot, At(stats, 4));
  g[v_g_life][kEnemySlot] = At(stats, 5);
  g[v_g_attack_number][kEnemySlot] = 0;
  ksl.Call(ksl_Script_set_enemy_attacks, enemy);

  // A button's own attack list replaces the enemy's slots 1 to 7.
  if (ownAttacks) {
    const int32_t n = ksl.Call(f_array_length, list).Int();
    for (int32_t i = 0; i < kEnemyAttackSlots; ++i) {
      if (i < n) {
        ksl.Call(ksl_Script_scr_load_attacks_boilerplate, kEnemySlot, i + 1, At(list, i));
      } else {
        ksl.Call(ksl_Script_set_attack_to_noone, kEnemySlot, i + 1);
      }
    }
  }
  ksl.Call(f_room_goto, kRoomBattle);
  return Flow::kGoOn;
}

// 176: Take the elevator from town into the dungeon.
Flow Type176(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_boss_slain] = false;
  ksl.Call(ksl_Script_select_character, g[v_elevator_character].Get(), Value());
  g[v_g_current_zone] = g[v_elevator_zone].Get();
  g[v_g_current_quest] = g[v_elevator_quest].Get();
  g[v_g_current_quest_slot] = g[v_elevator_quest_slot].Get();
  if (g[v_g_quick_save].Get().Truth()) {
    ksl.Call(ksl_Script_run_start);
    return Flow::kGoOn;
  }
  g[v_in_town] = false;
  ksl.Call(f_room_goto, kRoomMap);
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) ksl.Call(ksl_Script_toggle_bottom_bar, 0);
  if (g[v_g_challenge_mode].Get().Truth() && !ksl.Call(ksl_Script_is_boss_floor).Truth()) {
    // Challenge runs start on the zone's own floors: the controller makes the floor again.
    const Value zone = g[v_g_current_zone].Get();
    if (zone == Value(0)) g[v_g_current_zone] = 1;
    if (zone == Value(4)) g[v_g_current_zone] = 2;
    ksl.With(kObjControl, [&] { ksl.self[v_alarm][3] = 1; });
  }
  return Flow::kGoOn;
}

// 157: Start the campaign at the chosen starting chapter.
Flow Type157(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t c = g[v_g_starting_chapter].Get().Int();
  NewRun(ksl);
  // Tutorials and hints of the chapters before the chosen one count as seen.
  g[v_g_map_tutorial] = c == 0 ? 1 : 0;
  g[v_g_ACC_tutorial] = c > 1 ? 1 : 0;
  for (const ksl::Name* seen : {&v_g_blacksmith_tip, &v_g_tutorial_beaten, &v_g_doctor_tip, &v_g_chest_tip}) {
    g[*seen] = c > 0 ? 1 : 0;
  }
  g[v_g_pink_dice_tip] = c > 3 ? 1 : 0;
  g[v_g_lava_tip] = c > 2 ? 1 : 0;
  g[v_g_fleet_resist_tip] = c > 4 ? 1 : 0;
  g[v_g_avenge_tip] = c > 2 ? 1 : 0;
  if (c > 2) g[v_g_ACC_tutorial] = 2;
  g[v_g_bait_tutorial] = false;
  if (c > 0) DiscoverAllAbilities(ksl);
  if (c > 2) g[v_g_character_tutorial] = FourOnes(ksl);
  if (c < 3) {
    for (int32_t i = 1; i <= 3; ++i) {
      g[v_g_attack_unlocks][i] = 5;
      g[v_g_character_unlocked][i] = i == 2 ? 1 : 0;
      g[v_g_character_unlock_tip][i] = i == 2 ? 1 : 0;
    }
  }
  // Later chapters end in the town, where return_to_town sent the click.
  if (c == 0) StartTutorialFight(ksl);
  return Flow::kGoOn;
}

// 101, 142: Leave: run-end screen or back to town.
Flow Type101(ksl::Context& ksl) {
  auto& g = ksl.global;
  g[v_elevator_used] = false;
  if (g[v_g_gamepad_mode_enabled].Get().Truth()) {
    ksl.With(kObjControl, [&] {
      ksl.self[v_gp_current_btn] = -1;
      ksl.self[v_gp_backup_btn] = -1;
    });
  }
  if (Room() == kRoomRunEnd) {
    // The run-end screen finishes the exit itself.
    ksl.Call(ksl_Script_screen_fade);
    ksl.With(kObjGameover, [&] { ksl.self[v_really_exiting] = true; });
    return Flow::kGoOn;
  }
  ksl.With(kObjBtn, [&] {
    if (ksl.self[v_type].Get() == Value(129)) ksl.Call(f_event_user, 2);
  });
  ksl.With(kObjIngameMenu, [&] { ksl.Call(f_instance_destroy); });
  ksl.Call(ksl_Script_return_to_town);
  return Flow::kGoOn;
}

// 175, 184: Save and quit to room 1.
Flow Type175(ksl::Context& ksl) {
  auto& g = ksl.global;
  ksl.With(kObjTown, [&] { ksl.Call(f_event_user, 1); });
  if (ksl.Call(ksl_Script_get_save_method) == Value(1)) ksl.Call(ksl_Script_save_game);
  ClearForTitle(ksl);
  g[v_g_fight_simulator] = false;
  g[v_g_greed_voracity_pause] = false;
  ksl.Call(f_room_goto, kRoomMenu);
  return Flow::kGoOn;
}

// 129: Close a window (town building windows, the victory room and others).
Flow Type129(ksl::Context& ksl) {
  auto& g = ksl.global;
  const bool onTheMap = Room() == kRoomMap;
  ksl.With(kObjTown, [&] {
    if (onTheMap) {
      // The town window on the map closes over its appear animation.
      ksl.self[v_appear_time] = Value(1) - ksl.self[v_appear_speed].Get();
      ksl.self[v_appear_inc] = -1;
    } else {
      ksl.Call(f_event_user, 1);
      ksl.Call(ksl_Script_create_bottom_bar_btn, 120);
    }
  });
  if (g[v_g_quest_progression].Get() == Value(1)) {
    // The story's step 1 is reached only by the elevator talk (conversation 5) from the talk
    // button: closing the inn moves the story on as that talk's end does, without its lines again.
    ksl.With(kObjMusic, [&] { ksl.self[v_town_music] = ksl.Call(ksl_Script_bgmh_get_mus_town); });
    g[v_g_tutorial_progression] = 0;
    ksl.Call(ksl_Script_change_quest_progression);
    ksl.With(kObjControl, [&] {
      ksl.self[v_quest_time] = ksl.self[v_quest_anim_speed].Get();
      ksl.self[v_quest_inc] = 1;
    });
  }
  if (g[v_g_gamepad_mode_enabled].Get().Truth() && onTheMap) ksl.Call(ksl_Script_toggle_bottom_bar, 0);
  ksl.Call(f_instance_destroy);
  return Flow::kGoOn;
}

}  // namespace button_actions
