// obj_battle, Create: a battle starts here. The global battle state is reset, the screen's fixed
// widgets are laid out (stamina buttons, nests, the stat buttons, the wound buttons), the opponent
// is put on the board and its first draft started, the status icons and first-time hints are
// added, and every field the controller's other events read starts at its value. The battle
// starts paused; the first "END" of the draft unpauses it.
#include <initializer_list>

#include "game/battle/BattleController.h"
#include "game/battle/BattleState.h"
#include "game/setup/ObjectIndices.h"

KV_DECLARE_SCRIPT(battle_state_reset);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(begin_passives_showcase);
KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(create_btn);
KV_DECLARE_SCRIPT(create_wound_buttons);
KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(scr_calculate_advance_behaviour_chance);
KV_DECLARE_SCRIPT(AI_aim);

KV_GLOBAL(g_bg_object);
KV_GLOBAL(g_inv_size);
KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_row_ystart);
KV_GLOBAL(g_die_row_xstep);
KV_GLOBAL(g_die_row_ystep);
KV_GLOBAL(g_stamina);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_difficulty_changed);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_tutorial);
KV_GLOBAL(g_character_name);
// More than a flag: Create starts it at true, which counts as 1 in GameMaker, and Alarm 10
// compares it with 4 and then adds 1.
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_gold_robbed);
KV_GLOBAL(g_greed_trading);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_was_paused);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(finale_progression);
KV_GLOBAL(in_building);
KV_GLOBAL(boss_slain);
KV_GLOBAL(feather_used);
KV_GLOBAL(total_dice_discarded);
KV_GLOBAL(attack_result);
KV_GLOBAL(dodge);
KV_GLOBAL(pick3);
KV_GLOBAL(all_yellow);
KV_GLOBAL(keep_one);
KV_GLOBAL(all_6);
KV_GLOBAL(relocate);
KV_GLOBAL(ember_of_destruction);
KV_GLOBAL(drop_of_nourishment);
KV_GLOBAL(shield_of_courage);
KV_GLOBAL(efficient_passive);
KV_GLOBAL(in_battle);
// Separate from g_challenge_mode. This one chooses SetUpChestChallenge in Create and gates the
// chest tip in Alarm 11, while g_challenge_mode feeds ComputePassives and finale_draw_gem.
KV_GLOBAL(challenge);
KV_VARIABLE(init);
KV_VARIABLE(dice_spawn);
KV_VARIABLE(tech_used);
KV_VARIABLE(buff_used);
KV_VARIABLE(current_delay);
KV_VARIABLE(original_difficulty);
KV_VARIABLE(stats_anim_speed);
KV_VARIABLE(stats_time);
KV_VARIABLE(wounds_anim_speed);
KV_VARIABLE(wounds_time);
KV_VARIABLE(wounds_inc);
KV_VARIABLE(inv_anim_speed);
KV_VARIABLE(inv_time);
KV_VARIABLE(ability_hint);
KV_VARIABLE(character_hint);
KV_VARIABLE(trap_visual_active);
KV_VARIABLE(player_trap_visual_active);
KV_VARIABLE(enemy_trap_frame);
KV_VARIABLE(player_trap_frame);
KV_VARIABLE(player_ailment_a);
KV_VARIABLE(turn_extend_def);
KV_VARIABLE(turn_extend);
KV_VARIABLE(snack_effect_is_active);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(state);
KV_VARIABLE(wait);
KV_VARIABLE(shadow_state);
KV_VARIABLE(shadow_time);
KV_VARIABLE(greeds_passive_shown);
KV_VARIABLE(greeds_SNEAK);
KV_VARIABLE(greeds_shut);
KV_VARIABLE(greeds_greed);
KV_VARIABLE(pirate_hook_activated);
KV_VARIABLE(plus);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(hover_color);
KV_VARIABLE(pos);
KV_VARIABLE(image_yscale);
namespace hearts {
// The namespace keeps this instance field apart from the global in_battle declared above, since
// both declarations yield the name v_in_battle.
KV_VARIABLE(in_battle);  // a heart of the battle's life panel
}  // namespace hearts
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(alarm);
KV_VARIABLE(gp_def_glow_timer);
KV_VARIABLE(greed_ai_chance);
KV_VARIABLE(ai_advanced_behaviour);
KV_VARIABLE(debuff_array);
KV_VARIABLE(shield_of_courage_effect_triggered);
KV_VARIABLE(off_colour_rule_told);
KV_VARIABLE(artemis_passive_triggered);
KV_VARIABLE(slade_evaded_last_turn);
KV_VARIABLE(slade_evaded_this_turn);
KV_VARIABLE(throwing_knife_was_used);
KV_VARIABLE(bandage_was_used);
KV_VARIABLE(fleets_passive_triggered_this_turn);
KV_VARIABLE(pan_triggered_this_battle);
KV_VARIABLE(chef_appron_triggered_this_turn);
KV_VARIABLE(magic_mirror_triggered);
KV_VARIABLE(end_of_turn_dice_spawn);
KV_VARIABLE(fright_triggered);
KV_VARIABLE(gem_of_growth_triggered);
KV_VARIABLE(wizard_hat_triggered);
KV_VARIABLE(cursed_mask_triggered);
KV_VARIABLE(hamir_die_spawned);
KV_VARIABLE(fleet_mon_passive);
KV_VARIABLE(fleet_mon_triggered);
// Presentation, head-up display, highlight, marquee, finale and picture fields.
KV_VARIABLE(intro_kohler_x);
KV_VARIABLE(kohler_x);
KV_VARIABLE(cart_time);
KV_VARIABLE(player_shadow_mult);
KV_VARIABLE(enemy_shadow_mult);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(shake_str);
KV_VARIABLE(current_selected_char);
KV_VARIABLE(initial_selected_char);
KV_VARIABLE(prev_selected_char);
KV_VARIABLE(char_x_offset);
KV_VARIABLE(char_x_offset_def);
KV_VARIABLE(char_x_lerp_rate);
KV_VARIABLE(necro_y);
KV_VARIABLE(hud_names_wait);
KV_VARIABLE(hud_names_a);
KV_VARIABLE(hud_names_xshift_l);
KV_VARIABLE(hud_names_xshift_r);
KV_VARIABLE(hud_attack_id);
KV_VARIABLE(hud_attack_string);
KV_VARIABLE(hud_attack_xshift);
KV_VARIABLE(hud_attack_side);
KV_VARIABLE(hud_attack_time);
KV_VARIABLE(hud_wound_border_color);
KV_VARIABLE(hud_wound_icon_color);
KV_VARIABLE(hud_attack_dur);
KV_VARIABLE(hud_damage_type);
KV_VARIABLE(hud_damage_xshift);
KV_VARIABLE(hud_damage_yshift);
KV_VARIABLE(hud_damage_ysp);
KV_VARIABLE(hud_damage_time);
KV_VARIABLE(hud_damage_val);
KV_VARIABLE(hud_damage_suffix);
KV_VARIABLE(hud_damage_string);
KV_VARIABLE(hud_damage_xsp);
KV_VARIABLE(hud_damage_dur);
KV_VARIABLE(hud_damage_xsp_def);
KV_VARIABLE(hud_damage_ysp_def);
KV_VARIABLE(hud_damage_ysp_def_miss);
KV_VARIABLE(hud_damage_grav);
KV_VARIABLE(hud_damage_bounce);
KV_VARIABLE(hud_buff_tween);
KV_VARIABLE(hud_buff_ypush);
KV_VARIABLE(hud_buff_left);
KV_VARIABLE(hud_buff_right);
KV_VARIABLE(hud_buff_spd);
KV_VARIABLE(hud_trap_time_max);
KV_VARIABLE(hud_trap_time);
KV_VARIABLE(hud_trap_time_player);
KV_VARIABLE(enemy_passive_interrupts_showcase);
KV_VARIABLE(passives_triggered_descriptions);
KV_VARIABLE(hud_player_passives_display);
KV_VARIABLE(hud_player_passives_index);
KV_VARIABLE(hud_player_passives_timer);
KV_VARIABLE(hud_player_passives_x_offset);
KV_VARIABLE(hud_player_passives_y_offset);
KV_VARIABLE(hud_player_passives_a);
KV_VARIABLE(hud_player_passives);
KV_VARIABLE(hud_player_triggered);
KV_VARIABLE(hud_passives_timer_max);
KV_VARIABLE(hud_passives_x_offset_def);
KV_VARIABLE(hud_passives_y_offset_def);
KV_VARIABLE(hicircle_surf);
KV_VARIABLE(hicircle_state);
KV_VARIABLE(hicircle_width_max);
KV_VARIABLE(hicircle_width);
KV_VARIABLE(hicircle_width_dest);
KV_VARIABLE(hicircle_x);
KV_VARIABLE(hicircle_y);
KV_VARIABLE(hidots_enabled);
KV_VARIABLE(hidots_x1);
KV_VARIABLE(hidots_x2);
KV_VARIABLE(hidots_y1);
KV_VARIABLE(hidots_y2);
KV_VARIABLE(hidots_time);
KV_VARIABLE(marquee_select);
KV_VARIABLE(marquee_timer_max);
KV_VARIABLE(marquee_timer);
KV_VARIABLE(marquee_state);
KV_VARIABLE(marquee_xshift);
KV_VARIABLE(marquee_str_wshift);
KV_VARIABLE(surf_marquee);
KV_VARIABLE(surf_marquee_x);
KV_VARIABLE(surf_marquee_y);
KV_VARIABLE(surf_marquee_w);
KV_VARIABLE(surf_marquee_h);
KV_VARIABLE(finale_timer);
KV_VARIABLE(finale_state);
KV_VARIABLE(finale_frame);
KV_VARIABLE(finale_necro_frame);
KV_VARIABLE(finale_factor);
KV_VARIABLE(finale_dialog_ended);
KV_VARIABLE(finale_explosion_frame);
KV_VARIABLE(finale_death_loop);
KV_VARIABLE(finale_draw_gem);
KV_VARIABLE(finale_ext1);
KV_VARIABLE(finale_ext2);
KV_VARIABLE(finale_ext3);
KV_VARIABLE(finale_ext4);
KV_VARIABLE(finale_bars_h);
KV_VARIABLE(finale_bars_y);
KV_VARIABLE(arr_necrodeath_init);
KV_VARIABLE(arr_necrodeath);
KV_VARIABLE(necrodeath_surf);
KV_VARIABLE(necrodeath_x);
KV_VARIABLE(necrodeath_y);
KV_VARIABLE(necrodeath_w);
KV_VARIABLE(necrodeath_h);
KV_VARIABLE(shutters_played);
KV_FUNCTION(ds_list_sort);
KV_FUNCTION(is_array);
KV_FUNCTION(ds_queue_create);
KV_FUNCTION(array_create);
KV_FUNCTION(array_set);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kEnemyNestX = 292;
constexpr int32_t kStatButton = 117;
// The per-turn and passive trigger flags that start false.
const ksl::Name* const kTriggerFlags[] = {
    &v_artemis_passive_triggered,
    &v_slade_evaded_last_turn,
    &v_slade_evaded_this_turn,
    &v_throwing_knife_was_used,
    &v_bandage_was_used,
    &v_fleets_passive_triggered_this_turn,
    &v_pan_triggered_this_battle,
    &v_chef_appron_triggered_this_turn,
    &v_magic_mirror_triggered,
    &v_end_of_turn_dice_spawn,
    &v_fright_triggered,
    &v_gem_of_growth_triggered,
    &v_wizard_hat_triggered,
    &v_cursed_mask_triggered,
    &v_hamir_die_spawned,
    &v_fleet_mon_passive,
    &v_fleet_mon_triggered,
};

// Builds a two-slot array, one slot per side, with the same fill in both. Where a slot must hold
// an array of its own, callers fill with 0 first and then replace each slot.
Value Pair(ksl::Context& ksl, const Value& fill) { return ksl.Call(f_array_create, 2, fill); }
Value Pair(ksl::Context& ksl, const Value& a, const Value& b) {
  // Both slots get a first, then slot 1 is overwritten with b: Pair(ksl, 46, 390) gives [46, 390].
  Value out = ksl.Call(f_array_create, 2, a);
  ksl.Call(f_array_set, out, 1, b);
  return out;
}

// Class 1's first battle plays the bait tutorial against a fixed, weak enemy.
void SetUpBaitTutorial(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t c = g[v_g_character_class].Get().Int();
  // Only class 1 with its tutorial entry still unset goes on. Alarm 6 sets that entry for the
  // class in play, so later battles return here and leave g_bait_tutorial and the enemy's base
  // values alone.
  if (c != 1 || At(g[v_g_character_tutorial].Get(), 1).Truth()) return;
  g[v_g_bait_tutorial] = true;
  const int32_t base[kNestStats] = {1, 2, 2, 1};
  // These writes replace the enemy's base values, while the difficulty and smith lines below add
  // to them, so the loop has to come first.
  for (int32_t k = 0; k < kNestStats; ++k) SetCell(ksl, v_g_base_value, k, kEnemy, base[k]);
  // Applies only when the hero's stamina is exactly 10; with 9 or 11 the enemy's stamina is not
  // touched here.
  if (Cell(ksl, v_g_stat_value, kSta, kHero) == Value(10)) SetCell(ksl, v_g_stat_value, kSta, kEnemy, 2);
  if (g[v_g_difficulty].Get() == Value(0)) SetCell(ksl, v_g_base_value, kAtk, kEnemy, Cell(ksl, v_g_base_value, kAtk, kEnemy) + Value(1));
  // The class's own smith buffs are added to the enemy too: column 0 goes to kDef and column 1 to
  // kAtk. Since c is 1 here, row 1 is read; a 2 in its column 0 raises the enemy's kDef base by 2.
  SetCell(ksl, v_g_base_value, kDef, kEnemy, Cell(ksl, v_g_base_value, kDef, kEnemy) + Cell(ksl, v_g_smith_buff, c, 0));
  SetCell(ksl, v_g_base_value, kAtk, kEnemy, Cell(ksl, v_g_base_value, kAtk, kEnemy) + Cell(ksl, v_g_smith_buff, c, 1));
}

// The stamina buttons and nests of each stat row, and the stat buttons beside the rows.
void CreateWidgets(ksl::Context& ksl) {
  // The row start values are set earlier in Create, but g_die_row_ystep is not among the values
  // Create assigns directly, so it must hold its value by the time this runs.
  auto& g = ksl.global;
  const Value xstart = g[v_g_die_row_xstart].Get();
  const Value ystart = g[v_g_die_row_ystart].Get();
  const Value ystep = g[v_g_die_row_ystep].Get();
  // The bound is inclusive on purpose of the layout: the passes below kNestStats make a full row,
  // and the one extra pass makes only a stat button.
  for (int32_t k = 0; k <= kNestStats; ++k) {
    if (k < kNestStats) {
      const Value y = ystart + Value(k) * ystep;
      for (const bool plus : {false, true}) {
        // With xstart at 188, the minus button lands at x 131 and the plus button at x 140, on the
        // same y.
        const Value button = ksl.Call(ksl_Script_instance_create, xstart - Value(plus ? 48 : 57), y, kObjStaminaBtn);
        ksl.With(button, [&] {
          // Only the minus button is written to; the plus button keeps the value its creation gave
          // it. Alarm 9 relies on this field to skip the plus buttons when it gives stamina dice
          // back.
          if (!plus) ksl.self[v_plus] = false;
          ksl.self[v_type] = k;
        });
      }
      for (int32_t side = kHero; side <= kEnemy; ++side) {
        // The side number doubles as the factor for x: side 0 stands at x 0 and side 1 at x 292.
        const Value nest = ksl.Call(ksl_Script_instance_create, side * kEnemyNestX, y, kObjNest);
        ksl.With(nest, [&] {
          ksl.self[v_alignment] = side;
          ksl.self[v_type] = k;
        });
      }
    }
    // Stat buttons start at y 4 while the rows start at g_die_row_ystart, 14, so each button sits
    // ten pixels above the nests of its row. Both use the same ystep, which keeps that distance
    // for every k.
    const Value button = ksl.Call(ksl_Script_create_btn, 200, Value(4) + Value(k) * ystep, kStatButton);
    ksl.With(button, [&] {
      ksl.self[v_hover_color] = 16777215;
      ksl.self[v_pos] = k;
      ksl.self[v_image_yscale] = 1;
    });
  }
  // The wound buttons must exist before StartTutorial, which moves the ones it finds.
  ksl.Call(ksl_Script_create_wound_buttons);
}

// The relic passives of the third chapter, and the efficient passive of class 0.
void ComputePassives(ksl::Context& ksl) {
  auto& g = ksl.global;
  const int32_t c = g[v_g_character_class].Get().Int();
  // Challenge mode turns chapter3 off, and with it late3, so all three relic pairs become [false,
  // false]. They are still written, which clears what an earlier battle left in these globals.
  const bool chapter3 = ksl.Call(ksl_Script_get_chapter) == Value(3) && !g[v_g_challenge_mode].Get().Truth();
  const bool late3 = chapter3 && g[v_g_dungeon_floor].Get() >= Value(4);
  const Value intro = g[v_g_quest_intro].Get();
  // Slot 0 depends on the hero's class, slot 1 on the floor and the quest intro alone. For class 3
  // in chapter 3 with intro entry 2 at 5, floor 4 gives [true, true] and floor 3 gives [true,
  // false].
  g[v_ember_of_destruction] = Pair(ksl, chapter3 && c == 3, late3 && At(intro, 2) > Value(4));
  // The intro index does not follow the class number: class 3 pairs with entry 2, class 2 with
  // entry 0 and class 1 with entry 1.
  g[v_drop_of_nourishment] = Pair(ksl, chapter3 && c == 2, late3 && At(intro, 0) > Value(4));
  g[v_shield_of_courage] = Pair(ksl, chapter3 && c == 1, late3 && At(intro, 1) > Value(4));
  // A single flag, not a pair like the three above. The brackets matter: class 0 is required in
  // both cases, chapter 4 or later as well as challenge mode.
  g[v_efficient_passive] =
      (ksl.Call(ksl_Script_get_chapter) >= Value(4) || g[v_g_challenge_mode].Get().Truth()) && c == 0;
}

// The first tutorial battle brings its widgets in itself: they start off screen.
void StartTutorial(ksl::Context& ksl) {
  // With reaches only instances that already exist, so this function has to run after the widgets
  // and the opponent's set-up; anything created later would keep its normal place.
  ksl.With(kObjDie, [&] { ksl.self[v_y] = -100; });
  ksl.With(kObjStaminaBtn, [&] { ksl.self[v_y] = -100; });
  ksl.With(kObjWoundBtn, [&] { ksl.self[v_x] = -100; });
  ksl.With(kObjHearts, [&] {
    // Hearts whose own in_battle field is not set stay where they are.
    if (ksl.self[hearts::v_in_battle].Get().Truth()) ksl.self[v_y] = -100;
  });
  // Created after the moves above, so the tutorial object finds the widgets already off screen.
  ksl.Call(ksl_Script_instance_create, 0, 0, kObjTutorial);
  // Overrides the hero's stamina left by the earlier set-up, so this battle's stamina starts from
  // zero.
  SetCell(ksl, v_g_stat_value, kSta, kHero, 0);
}

// The hero's bag and equipment slots stand 24 pixels further left in a battle.
void ShiftInventory(ksl::Context& ksl, int32_t dx) {
  ksl.With(kObjInvBtn, [&] {
    // The move is relative, so it adds up: two calls with -24 would put the slots 48 pixels to the
    // left. Create therefore calls it once per battle. Buttons with neither field set do not move.
    if (ksl.self[v_player].Get().Truth() || ksl.self[v_equipable].Get().Truth()) ksl.self[v_x] += dx;
  });
}

void InitPresentation(ksl::Context& ksl) {
  auto& s = ksl.self;
  // Kohler is staged in any fight against him, not only as a boss: his offsets and the cart's bob
  // start here (the boss set-up sets them again).
  s[v_kohler_x] = 0;
  s[v_intro_kohler_x] = 400;
  s[v_cart_time] = 0;
  s[v_player_shadow_mult] = 1;
  s[v_enemy_shadow_mult] = 1;
  // One timer per side, both starting at -1.
  s[v_shake_time] = Pair(ksl, -1);
  s[v_shake_time_max] = 12;
  s[v_shake_str] = 6;
  // Current and initial selection both start on the hero's class, so they agree at first, while
  // the previous one starts at -1, which is none of the class numbers 0 to 3 used here.
  s[v_current_selected_char] = ksl.global[v_g_character_class].Get();
  s[v_initial_selected_char] = ksl.global[v_g_character_class].Get();
  s[v_prev_selected_char] = -1;
  s[v_char_x_offset] = 0;
  s[v_char_x_offset_def] = 240;
  s[v_char_x_lerp_rate] = 1.75;
  s[v_necro_y] = 0;
}

void InitHud(ksl::Context& ksl) {
  auto& s = ksl.self;
  s[v_hud_names_wait] = 45;
  // These fields hold one plain number each. Fields kept per side belong in the second list below,
  // because a plain 0 cannot be indexed by side.
  for (const ksl::Name* zero : {&v_hud_names_a, &v_hud_names_xshift_l, &v_hud_names_xshift_r, &v_hud_attack_xshift,
                                &v_hud_attack_side, &v_hud_attack_time, &v_hud_wound_border_color,
                                &v_hud_wound_icon_color}) {
    s[*zero] = 0;
  }
  s[v_hud_attack_id] = -1;
  s[v_hud_attack_string] = "";
  s[v_hud_attack_dur] = 90;
  // Pair is called anew for each name, so every field gets an array of its own.
  for (const ksl::Name* zeros : {&v_hud_damage_type, &v_hud_damage_xshift, &v_hud_damage_yshift, &v_hud_damage_ysp,
                                 &v_hud_damage_time, &v_hud_buff_tween, &v_hud_buff_ypush}) {
    s[*zeros] = Pair(ksl, 0);
  }
  s[v_hud_damage_val] = Pair(ksl, -1);
  s[v_hud_damage_suffix] = Pair(ksl, "");
  s[v_hud_damage_string] = Pair(ksl, "");
  s[v_hud_damage_xsp] = Pair(ksl, 2);
  s[v_hud_damage_dur] = 60;
  s[v_hud_damage_xsp_def] = 1;
  // In GameMaker y grows downwards, so the negative default speeds point up the screen and the
  // positive gravity works against them.
  s[v_hud_damage_ysp_def] = -7;
  s[v_hud_damage_ysp_def_miss] = -3;
  s[v_hud_damage_grav] = 0.5;
  s[v_hud_damage_bounce] = 0.45;
  // The buff lists start empty, as arrays of length 0, so their length can be read before the
  // first buff is added.
  s[v_hud_buff_left] = ksl.Call(f_array_create, 0);
  s[v_hud_buff_right] = ksl.Call(f_array_create, 0);
  s[v_hud_buff_spd] = 0.015;
  s[v_hud_trap_time_max] = 25;
  s[v_hud_trap_time] = -1;
  s[v_hud_trap_time_player] = -1;
  s[v_enemy_passive_interrupts_showcase] = true;
  s[v_passives_triggered_descriptions] = false;
  // The showcase's defaults come from its start.
  ksl.Call(ksl_Script_begin_passives_showcase);
  s[v_hud_player_passives_display] = false;
  s[v_hud_player_passives_index] = 0;
  // The timer maximum and the two default offsets are not assigned directly by Create; they come
  // from begin_passives_showcase. Moving these three lines above that call would read them too
  // early.
  s[v_hud_player_passives_timer] = s[v_hud_passives_timer_max].Get();
  s[v_hud_player_passives_x_offset] = s[v_hud_passives_x_offset_def].Get();
  s[v_hud_player_passives_y_offset] = s[v_hud_passives_y_offset_def].Get();
  s[v_hud_player_passives_a] = 0;
  s[v_hud_player_passives] = ksl.Call(f_array_create, 0);
  s[v_hud_player_triggered] = ksl.Call(f_array_create, 0);
}

void InitHighlightAndMarquee(ksl::Context& ksl) {
  auto& s = ksl.self;
  // -1 is no valid surface id in GameMaker, so it stands for no surface yet; surf_marquee and
  // necrodeath_surf start the same way.
  s[v_hicircle_surf] = -1;
  s[v_hicircle_state] = 0;
  s[v_hicircle_width_max] = 1000;
  // Starts at the same 1000 as hicircle_width_max, so a change to one needs the other changed too.
  // The marquee timers repeat their maximum of 45 in the same manner.
  s[v_hicircle_width] = 1000;
  s[v_hicircle_width_dest] = 0;
  s[v_hicircle_x] = 0;
  s[v_hicircle_y] = 0;
  s[v_hidots_enabled] = false;
  for (const ksl::Name* dots : {&v_hidots_x1, &v_hidots_x2, &v_hidots_y1, &v_hidots_y2, &v_hidots_time}) s[*dots] = -1;
  s[v_marquee_select] = Pair(ksl, -1);
  s[v_marquee_timer_max] = 45;
  s[v_marquee_timer] = Pair(ksl, 45);
  s[v_marquee_state] = Pair(ksl, 0);
  s[v_marquee_xshift] = Pair(ksl, 0);
  s[v_marquee_str_wshift] = Pair(ksl, 0);
  // Replaces each placeholder 0 with a separate array of nine zeros. One call per side keeps the
  // two sides from sharing a single inner array.
  for (int32_t side = 0; side < 2; ++side) s[v_marquee_str_wshift][side] = ksl.Call(f_array_create, 9, 0);
  s[v_surf_marquee] = Pair(ksl, -1);
  // The two marquee areas differ only in x, 46 for side 0 and 390 for side 1; y, width and height
  // are equal.
  s[v_surf_marquee_x] = Pair(ksl, 46, 390);
  s[v_surf_marquee_y] = Pair(ksl, 140, 140);
  s[v_surf_marquee_w] = 96;
  s[v_surf_marquee_h] = 120;
}

void InitFinale(ksl::Context& ksl) {
  auto& s = ksl.self;
  for (const ksl::Name* zero : {&v_finale_timer, &v_finale_state, &v_finale_frame, &v_finale_necro_frame}) s[*zero] = 0;
  s[v_finale_factor] = 1.2;
  s[v_finale_dialog_ended] = false;
  s[v_finale_explosion_frame] = -1;
  s[v_finale_death_loop] = true;
  // Starts as true in challenge mode and false in the story.
  s[v_finale_draw_gem] = ksl.global[v_g_challenge_mode].Get();
  s[v_finale_ext1] = 60;
  s[v_finale_ext2] = 120;
  s[v_finale_ext3] = 180;
  s[v_finale_ext4] = 60;
  s[v_finale_bars_h] = 28;
  // Minus the bar height: a bar 28 high placed at y -28 ends exactly at the screen's top edge, out
  // of sight. Keep the two values in step.
  s[v_finale_bars_y] = -28;
  s[v_arr_necrodeath_init] = false;
  s[v_arr_necrodeath] = -1;
  s[v_necrodeath_surf] = -1;
  s[v_necrodeath_x] = 252;
  s[v_necrodeath_y] = 136;
  s[v_necrodeath_w] = 84;
  s[v_necrodeath_h] = 80;
  s[v_shutters_played] = false;
}

}  // namespace

KV_OBJECT_EVENT(obj_battle, Create, 0) {
  auto& s = ksl.self;
  auto& g = ksl.global;
  // Stays false until the set-up has run through. The early return below leaves it false, so init
  // tells a battle that is set up from one that is not.
  s[v_init] = false;
  // A battle is set up from a game's state (the containers, both combatants by name); a battle
  // room entered before a game has one (a jump into the room) stays empty and says so.
  const Value names = g[v_g_character_name].Get();
  // The test stops at the first failure. Returning here skips the widgets, the opponent and every
  // later field, so apart from init nothing has been assigned on this object yet.
  if (!ksl.Call(f_is_array, g[v_g_inv_size].Get()).Truth() || At(names, kHero).Kind() != KIND_STRING ||
      At(names, kEnemy).Kind() != KIND_STRING) {
    ksl.Call(f_show_debug_message, "obj_battle: no game state to set a battle up from");
    return;
  }
  // The backdrop's pieces, in depth order (a battle entered before the globals exist has none).
  if (DsExists(ksl, g[v_g_bg_object].Get(), kDsList)) ksl.Call(f_ds_list_sort, g[v_g_bg_object].Get(), true);
  ksl.With(kObjInvBtn, [&] { ksl.self[v_dice_spawn] = 0; });
  // CreateWidgets reads the row start values, so they have to be set before it is called.
  g[v_g_die_row_xstart] = 188;
  g[v_g_die_row_ystart] = 14;
  g[v_g_die_row_xstep] = 104;
  // The stamina, stat, body and per-side flags; a new draft queue.
  ksl.Call(ksl_Script_battle_state_reset);
  s[v_original_difficulty] = g[v_g_difficulty].Get();
  // True only at tutorial step 1. It holds back the two times below and later decides whether
  // StartTutorial runs.
  const bool firstTutorial = g[v_g_tutorial_progression].Get() == Value(1);
  s[v_stats_anim_speed] = 0.05;
  // Normally the time starts at 0.05, the same value as its animation speed; the first tutorial
  // starts it at 0, as its widgets are still off screen.
  s[v_stats_time] = firstTutorial ? 0 : 0.05;
  s[v_wounds_anim_speed] = 0.05;
  s[v_wounds_time] = firstTutorial ? 0 : 0.05;
  s[v_wounds_inc] = 1;
  s[v_inv_anim_speed] = 0.05;
  s[v_inv_time] = 0.05;
  g[v_g_gold_robbed] = 0;
  g[v_g_greed_trading] = false;
  s[v_current_delay] = Pair(ksl, 0);
  s[v_ability_hint] = -1;
  s[v_character_hint] = false;
  s[v_trap_visual_active] = false;
  s[v_player_trap_visual_active] = false;
  s[v_enemy_trap_frame] = -1;
  s[v_player_trap_frame] = -1;
  s[v_player_ailment_a] = 0;
  s[v_turn_extend_def] = 30;
  s[v_turn_extend] = 30;
  s[v_snack_effect_is_active] = false;
  // Comes after battle_state_reset, because it reads and writes stat values that the reset would
  // otherwise overwrite, and before the opponent is set up.
  SetUpBaitTutorial(ksl);
  // A new trigger flag only needs an entry in kTriggerFlags to start each battle as false.
  for (const ksl::Name* flag : kTriggerFlags) s[*flag] = false;
  s[v_new_draft_time] = 0;
  s[v_state] = 0;
  s[v_wait] = 0;
  g[v_g_paused] = true;
  g[v_g_was_paused] = false;
  ksl.With(kObjControl, [&] {
    ksl.self[v_shadow_state] = -1;
    ksl.self[v_shadow_time] = 0;
  });
  for (const ksl::Name* greed : {&v_greeds_passive_shown, &v_greeds_SNEAK, &v_greeds_shut, &v_greeds_greed}) {
    s[*greed] = false;
  }
  s[v_pirate_hook_activated] = 0;
  // The chapter number goes through string first, since GameMaker does not join a number to text
  // with a plus.
  ksl.Call(f_show_debug_message, Value("get enemy attacks for chapter---") + ksl.Call(f_string, ksl.Call(ksl_Script_get_chapter)));
  ksl.Call(f_show_debug_message, Value("current_quest---") + ksl.Call(f_string, g[v_g_current_quest].Get()));
  CreateWidgets(ksl);
  // These are globals and outlive the battle object, so without this loop a flag set in one battle
  // would still hold in the next.
  for (const ksl::Name* flag : {&v_dodge, &v_pick3, &v_all_yellow, &v_keep_one, &v_all_6, &v_relocate,
                                &v_boss_slain, &v_feather_used}) {
    g[*flag] = false;
  }
  g[v_in_building] = true;
  g[v_total_dice_discarded] = 0;
  g[v_attack_result] = "";
  ComputePassives(ksl);
  s[v_debuff_array] = Pair(ksl, 0);
  // Each side gets its own empty array in place of the placeholder 0, so entries added for one
  // side do not appear on the other.
  for (int32_t side = 0; side < 2; ++side) s[v_debuff_array][side] = ksl.Call(f_array_create, 0);
  s[v_shield_of_courage_effect_triggered] = false;
  s[v_off_colour_rule_told] = false;
  // Exactly one of the two set-ups runs. The steps below depend on it: the idle states, the
  // tutorial's moves and the check for Greed all need the opponent in place.
  if (g[v_challenge].Get().Truth()) {
    SetUpChestChallenge(ksl);
  } else {
    SetUpEnemyOrBoss(ksl);
  }
  ksl.Call(ksl_Script_set_anim_state, kEnemy, "_idle");
  ksl.Call(ksl_Script_set_anim_state, kHero, "_idle");
  if (firstTutorial) StartTutorial(ksl);
  AddStartIconsAndHints(ksl);
  ShiftInventory(ksl, -24);
  // Arms this object's Alarm 11, the battle's tips, to run 40 steps from now.
  s[v_alarm][11] = 40;
  ksl.With(kObjControl, [&] { ksl.self[v_gp_def_glow_timer] = 0; });
  InitPresentation(ksl);
  InitHud(ksl);
  InitHighlightAndMarquee(ksl);
  InitFinale(ksl);
  // The name is read again from the global because names was taken before the opponent's set-up.
  // Only finale step 1 qualifies; Alarm 0 moves the story on to step 3 when Greed is beaten.
  if (At(g[v_g_character_name].Get(), kEnemy) == Value("greed") && g[v_finale_progression].Get() == Value(1)) {
    // This is the game controller's alarm 5, not the battle object's own, which makes the enemy
    // pick a die.
    ksl.With(kObjControl, [&] { ksl.self[v_alarm][5] = 60; });
  }
  // The global flag, not the hearts' field of the same name. It is written only when set, so an
  // unset value stays as it was.
  if (g[v_in_battle].Get().Truth()) g[v_in_battle] = false;
  // From here on init is true, also while the two scripts called below run.
  s[v_init] = true;
  s[v_greed_ai_chance] = 0;
  s[v_ai_advanced_behaviour] = ksl.Call(ksl_Script_scr_calculate_advance_behaviour_chance);
  // Difficulty 2 does not clear the flag; it merely leaves it as it was.
  if (g[v_g_difficulty].Get() != Value(2)) g[v_g_difficulty_changed] = true;
  // Kept last, so that the opponent, its first draft and ai_advanced_behaviour are all in place
  // when the enemy aims.
  ksl.Call(ksl_Script_AI_aim);
}
