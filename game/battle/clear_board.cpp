// clear_board([full = true]): closes a turn. The full form destroys the dice left on the board
// (a dragged die survives), fades the hero's passing status icons, shows the fright, resets the
// turn's counters and counts the wounds on both bodies down. Always: committed stamina, buffs and
// debuffs end, each nest is emptied and gets its base die back (with a boss's rerolled extra die
// and the blacksmith's die), the stats go back to base and both pointers to slot 1. The full form
// then adds the greed's voracity dice and, in the battle room, the turn's end rules: characters
// locked against the greed come back, a pending trap fires, the snack's buff, the pending
// debuffs, Slade's dodge memory and Hamir's die.
#include <string>

#include "game/battle/BattleState.h"
#include "game/battle/BoardDice.h"

KV_GLOBAL(clear_board);
KV_GLOBAL(g_stat);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_stat_buff);
KV_GLOBAL(g_stat_debuff);
KV_GLOBAL(g_stat_multiplier);
KV_GLOBAL(g_stamina);
KV_GLOBAL(g_body);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_smith_buff);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(enemy_dice_drafted);
KV_GLOBAL(weapon_hover);
KV_GLOBAL(finale_progression);
KV_GLOBAL(characters_availability);
KV_GLOBAL(characters_availability_turns);
KV_VARIABLE(room);
KV_VARIABLE(dragged);
KV_VARIABLE(alignment);
KV_VARIABLE(index);
KV_VARIABLE(type);
KV_VARIABLE(decay_time);
KV_VARIABLE(damage_time);
KV_VARIABLE(buff_time);
KV_VARIABLE(boss_reroll);
KV_VARIABLE(fright_triggered);
KV_VARIABLE(stun_spawn);
KV_VARIABLE(turn_extend);
KV_VARIABLE(turn_extend_def);
KV_VARIABLE(greeds_greed);
KV_VARIABLE(shield_of_courage_effect_triggered);
KV_VARIABLE(ai_advanced_behaviour);
KV_VARIABLE(battle_wound_glow_time);
KV_VARIABLE(die_picked_time);
KV_VARIABLE(trap_is_active);
KV_VARIABLE(trap_id);
KV_VARIABLE(hud_trap_time);
KV_VARIABLE(trap_is_active_enemy);
KV_VARIABLE(trap_is_active_player);
KV_VARIABLE(snack_effect_is_active);
KV_VARIABLE(slade_evaded_this_turn);
KV_VARIABLE(slade_evaded_last_turn);
KV_FUNCTION(instance_destroy);
KV_FUNCTION(ds_list_clear);
KV_FUNCTION(instance_exists);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(create_status_effect);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(scr_calculate_advance_behaviour_chance);
KV_DECLARE_SCRIPT(die_spawn);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(update_stat_value);
KV_DECLARE_SCRIPT(buff_stat);
KV_DECLARE_SCRIPT(debuff_stat);
KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(debuff_apply);
KV_DECLARE_SCRIPT(spawn_hamir_die);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kFrightIcon = 35;
constexpr int32_t kFrightName = 3259;
constexpr int32_t kFrightDesc = 3071;
constexpr int32_t kRerollBossAbility = 4;
constexpr int32_t kHamirClass = 1;
constexpr int32_t kNoTrap = -4;

void Debug(ksl::Context& ksl, const std::string& line) { ksl.Call(f_show_debug_message, line.c_str()); }
std::string Str(ksl::Context& ksl, const Value& v) { return ksl.Call(f_string, v).Text(); }

bool InBattleRoom() { return ksl::BuiltInVariable(v_room) == Value(kRoomBattle); }

// The hero's status icons that last beyond a turn.
bool LastingIcon(const Value& index) {
  for (int32_t lasting : {13, 14, 15, 29, 30, 31, 32}) {
    if (index == Value(lasting)) return true;
  }
  return false;
}

// The fright shows one icon for as long as it lasts: it is made once and does not fade.
void ShowFright(ksl::Context& ksl) {
  bool shown = false;
  ksl.With(kObjStatusEffect, [&] {
    shown = shown || (ksl.self[v_alignment].Get() == Value(kHero) && ksl.self[v_index].Get() == Value(kFrightIcon));
  });
  if (!shown) {
    ksl.Call(ksl_Script_create_status_effect, kFrightIcon, ksl.Call(ksl_Script_gtxt, kFrightName),
             ksl.Call(ksl_Script_gtxt, kFrightDesc));
  }
}

void ClearTheTurnsDice(ksl::Context& ksl) {
  ksl.With(kObjDie, [&] {
    if (!ksl.self[v_dragged].Get().Truth()) ksl.Call(f_instance_destroy);
  });
  const bool frightened = InBattleRoom() && FirstField(ksl, kObjBattle, v_fright_triggered).Truth();
  ksl.With(kObjStatusEffect, [&] {
    const Value index = ksl.self[v_index].Get();
    if (ksl.self[v_alignment].Get() != Value(kHero) || LastingIcon(index)) return;
    if (frightened && index == Value(kFrightIcon)) return;
    ksl.self[v_decay_time] = 1;
  });
  if (frightened) ShowFright(ksl);
  ksl.global[v_dice_drafted] = 0;
  ksl.global[v_enemy_dice_drafted] = 0;
  ksl.With(kObjBattle, [&] {
    auto& s = ksl.self;
    s[v_stun_spawn][0] = false;
    s[v_stun_spawn][1] = false;
    s[v_turn_extend] = s[v_turn_extend_def].Get();
    s[v_greeds_greed] = false;
    s[v_shield_of_courage_effect_triggered] = false;
    s[v_ai_advanced_behaviour] = ksl.Call(ksl_Script_scr_calculate_advance_behaviour_chance);
  });
  ksl.With(kObjControl, [&] { ksl.self[v_battle_wound_glow_time] = -1; });
}

// A wound lasts its turns on the body; when it heals, its attack buttons stop showing it.
void CountWoundsDown(ksl::Context& ksl) {
  for (int32_t side = kHero; side <= kEnemy; ++side) {
    for (int32_t slot = 0; slot < kBodySlots; ++slot) {
      const Value turns = Cell(ksl, v_g_body, slot, side);
      if (turns.IsUndefined() || turns == Value(0)) continue;
      const Value left = turns - Value(1);
      SetCell(ksl, v_g_body, slot, side, left);
      if (left != Value(0)) continue;
      ksl.With(kObjWoundBtn, [&] {
        auto& b = ksl.self;
        if (b[v_type].Get() != Value(slot)) return;
        if (b[v_alignment].Get() == Value(side)) b[v_damage_time] = 0;
        if (b[v_alignment].Get() == Value(side == kHero ? kEnemy : kHero)) b[v_buff_time] = 0;
      });
    }
  }
}

// One nest back to its base: its base die, a boss's extra die, the blacksmith's die, the stat.
void ResetNest(ksl::Context& ksl, int32_t side, int32_t stat, bool full) {
  auto& g = ksl.global;
  SetCell(ksl, v_g_stamina, stat, side, 0);
  SetCell(ksl, v_g_stat_debuff, stat, side, 0);
  SetCell(ksl, v_g_stat_buff, stat, side, 0);
  ksl.With(kObjControl, [&] { ksl.self[v_die_picked_time][stat].SetInner(side, 0); });
  ksl.Call(f_ds_list_clear, Cell(ksl, v_g_stat, stat, side));
  // The blacksmith upgrades the hero's weapon: its bonus is the hero's alone.
  const bool smith = side == kHero && g[v_weapon_hover].Get() != Value(-1);
  const Value smithValue = smith ? Cell(ksl, v_g_smith_buff, g[v_g_character_class].Get().Int(), stat) : Value(0);
  Value b = smithValue;
  const Value base = Cell(ksl, v_g_base_value, stat, side);
  ksl.Call(ksl_Script_die_spawn, side, stat, base - b, false, true);
  if (g[v_g_enemy_ability].Get() == Value(kRerollBossAbility) && side == kEnemy && full) {
    Debug(ksl, "character_name[MON]--" + Str(ksl, At(g[v_g_character_name].Get(), kEnemy)));
    const Value v = BossExtraDieValue(ksl, stat, b);
    const Value die = ksl.Call(ksl_Script_die_spawn, kEnemy, stat, v);
    ksl.With(die, [&] {
      ksl.self[v_boss_reroll] = true;
      ksl.Call(ksl_Script_die_anim, "_reroll_no_update");
    });
    b = v;
  }
  if (smith && smithValue != Value(0)) ksl.Call(ksl_Script_die_spawn, side, stat, smithValue, false, true);
  const Value mode = Cell(ksl, v_g_stat_multiplier, stat, side) == Value(1) ? Value(false) : Value(2);
  ksl.Call(ksl_Script_update_stat_value, stat, side, base + b - Cell(ksl, v_g_stat_value, stat, side), mode);
  SetCell(ksl, v_g_stat_multiplier, stat, side, 1);
}

void FirePendingTrap(ksl::Context& ksl) {
  auto& s = ksl.self;
  if (!s[v_trap_is_active].Get().Truth() || s[v_trap_id].Get() == Value(kNoTrap)) return;
  Debug(ksl, "TRAP WAS ACTIVATED");
  const Value trap = s[v_trap_id].Get();
  if (trap == Value(39)) {
    Debug(ksl, "BLIND TRAP EFFECT");
    ksl.Call(ksl_Script_debuff_stat, kHero, kAtk, 2);
    ksl.Call(ksl_Script_debuff_stat, kHero, kAcc, 2);
    ksl.Call(ksl_Script_spawn_buff_num, kHero, kAtk, -2);
    ksl.Call(ksl_Script_spawn_buff_num, kHero, kAcc, -2);
  } else if (trap == Value(42)) {
    Debug(ksl, "WEAKEN EFFECT");
    ksl.Call(ksl_Script_debuff_stat, kHero, kDef, 3);
    ksl.Call(ksl_Script_spawn_buff_num, kHero, kDef, -3);
  } else if (trap == Value(40)) {
    Debug(ksl, "ADJUST EFFECT");
    ksl.Call(ksl_Script_buff_stat, kEnemy, kAtk, 2);
    ksl.Call(ksl_Script_spawn_buff_num, kEnemy, kAtk, 2);
  }
  s[v_trap_is_active] = false;
  s[v_trap_id] = kNoTrap;
}

// The turn's end rules of the battle room, on the battle controller.
void EndTurnRules(ksl::Context& ksl) {
  auto& g = ksl.global;
  auto& s = ksl.self;
  if (At(g[v_g_character_name].Get(), kEnemy) == Value("greed")) {
    for (int32_t cls = 0; cls < kClasses; ++cls) {
      Debug(ksl, "character--" + Str(ksl, cls));
      const Value turns = At(g[v_characters_availability_turns].Get(), cls);
      if (!(turns > Value(0))) continue;
      const Value left = turns - Value(1);
      g[v_characters_availability_turns][cls] = left;
      Debug(ksl, "availability---" + Str(ksl, left));
      if (left == Value(0)) g[v_characters_availability][cls] = true;
    }
  }
  FirePendingTrap(ksl);
  s[v_hud_trap_time] = -1;
  s[v_trap_is_active_enemy] = false;
  s[v_trap_is_active_player] = false;
  if (s[v_snack_effect_is_active].Get().Truth()) {
    for (int32_t stat : {kAtk, kAcc, kSpd}) ksl.Call(ksl_Script_buff_stat, kHero, stat, 1);
    s[v_snack_effect_is_active] = false;
  }
  Debug(ksl, "CLEAR BORD END OF TURN");
  for (int32_t side = kHero; side <= kEnemy; ++side) {
    Debug(ksl, "checking wounds for--" + Str(ksl, side));
    ksl.Call(ksl_Script_debuff_apply, side);
  }
  if (g[v_g_character_class].Get() == Value(2)) {
    s[v_slade_evaded_last_turn] = s[v_slade_evaded_this_turn].Get();
    s[v_slade_evaded_this_turn] = false;
  }
}

}  // namespace

KV_SCRIPT(clear_board) {
  auto& g = ksl.global;
  const bool full = args[0].IsUndefined() || args[0].Truth();
  if (full) {
    ClearTheTurnsDice(ksl);
    CountWoundsDown(ksl);
  }
  for (int32_t side = kHero; side <= kEnemy; ++side) {
    for (int32_t stat = 0; stat < kNestStats; ++stat) ResetNest(ksl, side, stat, full);
    g[v_g_pointer][side] = 1;
  }
  const bool greed = At(g[v_g_character_name].Get(), kEnemy) == Value("greed");
  if (greed && full && ksl.Call(f_instance_exists, kObjBattle).Truth() && g[v_finale_progression].Get() > Value(2)) {
    SpawnVoracityDice(ksl);
  }
  if (!full || !InBattleRoom()) return Value();
  ksl.With(kObjBattle, [&] { EndTurnRules(ksl); });
  if (!(g[v_g_character_class].Get() == Value(kHamirClass) && greed && !g[v_g_challenge_mode].Get().Truth())) {
    ksl.Call(ksl_Script_spawn_hamir_die);
  }
  return Value();
}

KV_GLOBAL_SCRIPT(clear_board) {
  ksl.self[v_clear_board] = ksl.Method(ksl_Script_clear_board, ksl.self.Object());
  return Value();
}
