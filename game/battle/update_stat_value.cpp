// update_stat_value(stat, side, amount, [mode], [unused]): adds amount to the raw value of a stat
// and runs what a stat change sets off in a battle: the enemy re-thinks during a draft, the
// enemy's accuracy moves its pointer (with the trap flags and the accuracy tutorial), the stat
// panel highlights, the tutorial circle shows when the hero's ATK reaches its target, and the
// attack buttons fill or empty when an accuracy changes. Mode 1 reads the accuracy before the
// change raw and counts as a rise; mode 2 reads it after the change raw and counts as a fall.
#include "game/battle/BattleState.h"
#include "game/battle/DraftQueue.h"

KV_GLOBAL(update_stat_value);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_pointer);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_ACC_tutorial);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(challenge);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(draft);
KV_GLOBAL(DEF_is_ATK);
KV_VARIABLE(alarm);
KV_VARIABLE(state);
KV_VARIABLE(wait);
KV_VARIABLE(trap_is_active);
KV_VARIABLE(trap_is_active_enemy);
KV_VARIABLE(stat_buff_time);
KV_VARIABLE(stat_dir);
KV_VARIABLE(max_buff_time);
KV_VARIABLE(type);
KV_VARIABLE(current_text);
KV_VARIABLE(alignment);
KV_VARIABLE(fill_time);
KV_VARIABLE(fill_dir);
KV_VARIABLE(fill_delay);
KV_VARIABLE(fill_fade);
KV_VARIABLE(max_fill_time);
KV_FUNCTION(clamp);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(animate_stat_buff);
KV_DECLARE_SCRIPT(AI_use_stamina);
KV_DECLARE_SCRIPT(AI_aim);
KV_DECLARE_SCRIPT(get_enemy_number_of_attacks_in_set);
KV_DECLARE_SCRIPT(hicircle_set);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kAccTutorialAlarm = 2;  // opens the accuracy dialogue
constexpr int32_t kCancelledAlarm = 6;
constexpr int32_t kAtkTutorialDialog = 70;

// The enemy's accuracy changed outside a draft: its pointer follows it.
void EnemyPointerFollowsAccuracy(ksl::Context& ksl) {
  const Value pointer = At(ksl.global[v_g_pointer].Get(), kEnemy);
  Value battleState;
  ksl.With(kObjBattle, [&] { battleState = ksl.self[v_state].Get(); });
  const Value tutorial = ksl.global[v_g_ACC_tutorial];
  if (ksl.Call(ksl_Script_get_stat_value, kAcc, kEnemy) < pointer && battleState == Value(0) &&
      tutorial < Value(2)) {
    const Value onTrap = Cell(ksl, v_g_wound_is_a_trap, kEnemy, pointer.Int());
    const Value raised = onTrap.Truth() ? 2 : 1;
    ksl.global[v_g_ACC_tutorial] = raised;
    if (raised > tutorial) {
      ksl.With(kObjControl, [&] {
        ksl.self[v_alarm][kCancelledAlarm] = -1;
        ksl.self[v_alarm][kAccTutorialAlarm] = 60;
      });
      ksl.With(kObjBattle, [&] { ksl.self[v_wait] = -10; });
      EnqueueDraft(ksl, "STUN");
    }
  }
  const Value moved = ksl.Call(f_clamp, ksl.Call(ksl_Script_get_stat_value, kAcc, kEnemy), 1,
                               ksl.Call(ksl_Script_get_enemy_number_of_attacks_in_set));
  ksl.global[v_g_pointer][kEnemy] = moved;
  const Value trap = Cell(ksl, v_g_wound_is_a_trap, kEnemy, moved.Int());
  ksl.With(kObjBattle, [&] { ksl.self[v_trap_is_active] = trap; });
  ksl.With(kObjWoundBtn, [&] { ksl.Call(f_event_user, 3); });
  ksl.With(kObjBattle, [&] { ksl.self[v_trap_is_active_enemy] = trap; });
}

// The attack buttons of the side whose accuracy went from `before` to `after` (0 read as -1).
void FillAttackButtons(ksl::Context& ksl, int32_t side, Value before, Value after, const Value& amount) {
  if (before == Value(0)) before = -1;
  if (after == Value(0)) after = -1;
  const bool rise = amount > Value(0);
  const bool fall = amount < Value(0);
  ksl.With(kObjWoundBtn, [&] {
    if (ksl.self[v_alignment].Get() != Value(side)) return;
    const Value type = ksl.self[v_type];
    if (rise && after >= type && type > before) {
      ksl.self[v_fill_time] = 1;
      ksl.self[v_fill_dir] = 1;
      if (type - before > Value(1)) {
        ksl.self[v_fill_delay] = Value(7) + (type - before);
        ksl.self[v_fill_fade] = 0;
        ksl.self[v_fill_time] = 0;
      }
    }
    if (fall && type > after && type <= before) {
      ksl.self[v_fill_time] = ksl.self[v_max_fill_time] - Value(1);
      ksl.self[v_fill_dir] = -1;
      if (type - after > Value(1)) {
        ksl.self[v_fill_fade] = 6;
        ksl.self[v_fill_delay] = 0;
      }
    }
  });
}

}  // namespace

KV_SCRIPT(update_stat_value) {
  const int32_t stat = Index(args[0]);
  const int32_t side = Index(args[1]);
  Value amount = args[2];
  const Value mode = args[3].IsUndefined() ? Value(false) : args[3];
  if (amount == Value(0) && !mode.Truth()) return Value();

  // 1-4: the accuracy before and after (whatever stat changes), and the direction.
  const Value before = mode == Value(1) ? Cell(ksl, v_g_stat_value, kAcc, side)
                                        : ksl.Call(ksl_Script_get_stat_value, kAcc, side);
  SetCell(ksl, v_g_stat_value, stat, side, Cell(ksl, v_g_stat_value, stat, side) + amount);
  const Value after = mode == Value(2) ? Cell(ksl, v_g_stat_value, kAcc, side)
                                       : ksl.Call(ksl_Script_get_stat_value, kAcc, side);
  if (mode.Truth()) amount = mode == Value(1) ? 1 : -1;

  // 5: the enemy's reaction, once six dice are out and not in a challenge battle.
  if (!ksl.global[v_challenge].Get().Truth() && ksl.global[v_dice_drafted].Get() >= Value(6)) {
    if (ksl.global[v_draft].Get().Truth()) {
      if (stat != kSta && side == kHero) ksl.Call(ksl_Script_AI_use_stamina, false);
      ksl.Call(ksl_Script_AI_aim);
    } else if (side == kEnemy && stat == kAcc) {
      EnemyPointerFollowsAccuracy(ksl);
    }
  }

  // 6: the stat panel. The hero's ATK is worth its DEF under DEF_is_ATK: DEF lights ATK too,
  // and a change of the ATK itself shows nothing.
  const Value dir = amount < Value(0) ? -1 : 1;
  if (ksl.global[v_DEF_is_ATK].Get().Truth() && side == kHero) {
    if (stat == kDef) ksl.Call(ksl_Script_animate_stat_buff, kAtk, dir);
    if (stat == kAtk) return Value();
  }
  ksl.With(kObjControl, [&] {
    ksl.self[v_stat_buff_time][stat].SetInner(side, ksl.self[v_max_buff_time].Get());
    ksl.self[v_stat_dir][stat].SetInner(side, dir);
  });

  // 7: the ATK tutorial's circle once the hero's raw ATK reaches its target.
  const Value target = ksl.global[v_g_difficulty].Get() == Value(0) ? 9 : 8;
  bool atkPage = false;
  ksl.With(kObjDialog, [&] {
    atkPage = atkPage || (ksl.self[v_type].Get() == Value(kAtkTutorialDialog) && ksl.self[v_current_text].Get() == Value(9));
  });
  if (atkPage && Cell(ksl, v_g_stat_value, kAtk, kHero) == target) ksl.Call(ksl_Script_hicircle_set, 52, 240, 152);

  // 8-9: the attack buttons follow an accuracy change.
  if (stat == kAcc) FillAttackButtons(ksl, side, before, after, amount);
  return Value();
}

KV_GLOBAL_SCRIPT(update_stat_value) {
  ksl.self[v_update_stat_value] = ksl.Method(ksl_Script_update_stat_value, ksl.self.Object());
  return Value();
}
