// after_calculating_attack_result(side): decides the outcome of the side's attack before it lands
// ("_dodge", "_parry", "_hurt" or "_death" in `attack_result`; `attack_buff` for an attack that
// does not connect) and stages it: the background's wash, the attacker's state and voice, and the
// steps the battle controller waits until the impact. The Greed's attack first tries to take an
// item (over up to three calls, resumed by the game controller's alarm 10).
#include "game/battle/AttackRules.h"

KV_GLOBAL(after_calculating_attack_result);
KV_GLOBAL(attack_result);
KV_GLOBAL(attack_buff);
KV_GLOBAL(dodge);
KV_GLOBAL(apply_slade_dodge);
KV_GLOBAL(fastest_player);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_impact_frame);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_wound_is_a_trap);
KV_GLOBAL(g_wound_damage);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(greed_attack_result_calculate_effect);
KV_VARIABLE(alarm);
KV_VARIABLE(slade_evaded_this_turn);
KV_VARIABLE(buff_used);
KV_VARIABLE(buf_debuff);
KV_VARIABLE(buf_alpha_dest);
KV_VARIABLE(buf_caster);
KV_VARIABLE(buf_timer);
KV_VARIABLE(wait);
KV_VARIABLE(current_frame_length);
KV_VARIABLE(attacker);
KV_VARIABLE(particle_climax);
KV_FUNCTION(string);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(get_stat_value);
KV_DECLARE_SCRIPT(update_stat_value);
KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(activate_light_footed_dodge);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(deal_damage);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(hfx_set);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kLightFootedClass = 2;
constexpr int32_t kLightFootedCost = 3;
constexpr int32_t kDodgingAbility = 10;
constexpr int32_t kEngage = 20;     // the hero's technique bonus: ATK +3
constexpr int32_t kStaminaHit = 17;  // deals 2 while the hero has 3 stamina
constexpr int32_t kGoldHit = 13;     // deals 2 while the hero has 10 gold and the enemy 2 lives
constexpr int32_t kResumeAlarm = 10;
constexpr int32_t kDodgeResumeSteps = 70;
constexpr int32_t kTechniqueWait = 60;
constexpr int32_t kTheftWait = 46;

Value Stat(ksl::Context& ksl, int32_t stat, int32_t side) { return ksl.Call(ksl_Script_get_stat_value, stat, side); }
Value Raw(ksl::Context& ksl, const ksl::Name& table, int32_t side) { return At(ksl.global[table].Get(), side); }

// The class-2 hero dodges by itself an enemy attack that would hurt, while it has the stamina.
bool LightFootedDodgeApplies(ksl::Context& ksl, int32_t side) {
  return ksl.global[v_g_character_class].Get() == Value(kLightFootedClass) && !ksl.global[v_dodge].Get().Truth() &&
         !ksl.global[v_apply_slade_dodge].Get().Truth() && ksl.global[v_fastest_player].Get() == Value(kHero) &&
         side == kEnemy && Stat(ksl, kAtk, kEnemy) > Stat(ksl, kDef, kHero) && Stat(ksl, kAcc, kEnemy) > Value(0) &&
         SlotFlag(ksl, v_g_wound_should_connect, kEnemy) &&
         Cell(ksl, v_g_stat_value, kSta, kHero) >= Value(kLightFootedCost);
}

// The damage a connecting attack would deal, with the two riders that replace it.
Value ConnectingDamage(ksl::Context& ksl, int32_t side, const Value& attackId) {
  Value damage = Cell(ksl, v_g_wound_damage, side, SelectedSlot(ksl, side));
  if (attackId == Value(kStaminaHit) && Cell(ksl, v_g_stat_value, kSta, kHero) >= Value(3)) damage = 2;
  if (attackId == Value(kGoldHit) && ksl.global[v_g_gold].Get() >= Value(10) &&
      Raw(ksl, v_g_life, kEnemy) - Raw(ksl, v_g_wounds, kEnemy) > Value(1)) {
    damage = 2;
  }
  return damage;
}

// The outcome, the first rule that applies; `connects` is set for an attack that lands.
Value Outcome(ksl::Context& ksl, int32_t side, const Value& attackId, bool* connects) {
  const int32_t foe = 1 - side;
  const Value fastest = ksl.global[v_fastest_player].Get();
  if (Stat(ksl, kAcc, side) < Value(SelectedSlot(ksl, side))) return "_dodge";
  if (!SlotFlag(ksl, v_g_wound_should_connect, side)) {
    ksl.global[v_attack_buff] = true;
    return "_hurt";
  }
  const bool heroDodges = ksl.global[v_dodge].Get().Truth() && fastest == Value(kHero) && side == kEnemy;
  const bool enemyDodges =
      ksl.global[v_g_enemy_ability].Get() == Value(kDodgingAbility) && fastest == Value(kEnemy) && side == kHero;
  if (heroDodges || enemyDodges) {
    ksl.Call(ksl_Script_set_icon_shine, false, 0, heroDodges ? kHero : kEnemy);
    return "_dodge";
  }
  if (Stat(ksl, kAtk, side) <= Stat(ksl, kDef, foe)) return "_parry";

  *connects = true;
  const Value damage = ConnectingDamage(ksl, side, attackId);
  const bool lethal = ksl.Call(ksl_Script_deal_damage, foe, damage, false, false) + Raw(ksl, v_g_wounds, foe) >=
                      Raw(ksl, v_g_life, foe);
  const Value enemyName = At(ksl.global[v_g_character_name].Get(), kEnemy);
  const bool survives =
      (side == kEnemy && ksl.global[v_g_current_quest].Get() == Value(1)) ||
      (side == kHero && enemyName == Value("necromancer") && !ksl.global[v_g_challenge_mode].Get().Truth()) ||
      (side == kEnemy && ksl.global[v_g_character_class].Get() == Value(3) &&
       Cell(ksl, v_g_stat_value, kSta, kHero) >= Value(5));
  return lethal && !survives ? "_death" : "_hurt";
}

// Steps until the impact: the attacker's animation up to its impact frame, 60 for a technique,
// 6 fewer for a dodge, 46 more after a theft; the hit particles peak at the impact.
void TimeTheImpact(ksl::Context& ksl, int32_t side, bool buff, bool theft, bool connects) {
  Value wait;
  ksl.With(kObjBattle, [&] {
    Value steps = 0;
    const int32_t impact = At(ksl.global[v_g_impact_frame].Get(), side).Int();
    const Value lengths = At(ksl.self[v_current_frame_length].Get(), side);
    for (int32_t i = 0; i <= impact; ++i) steps += At(lengths, i);
    if (buff) steps = kTechniqueWait;
    if (ksl.global[v_attack_result].Get() == Value("_dodge")) steps -= 6;
    if (theft) steps += kTheftWait;
    ksl.self[v_wait] = steps;
    wait = steps;
  });
  if (!connects) return;
  ksl.With(kObjFxController, [&] {
    ksl.self[v_attacker] = side;
    ksl.Call(f_event_user, 0);
    const Value release = wait - Value(3) * ksl.self[v_particle_climax].Get();
    ksl.self[v_alarm][0] = release > Value(1) ? release : Value(1);
  });
}

}  // namespace

KV_SCRIPT(after_calculating_attack_result) {
  const int32_t side = Index(args[0]);
  const Value attackId = SelectedAttack(ksl, side);
  const bool greed = side == kEnemy && At(ksl.global[v_g_character_name].Get(), kEnemy) == Value("greed");
  bool theft = false;
  bool connects = false;

  if (greed) {
    const GreedStep step = GreedItemPhase(ksl, side, attackId);
    if (step == GreedStep::kEnd) return Value();
    theft = step == GreedStep::kResolveTheft;
  }
  ksl.global[v_attack_buff] = false;

  if (LightFootedDodgeApplies(ksl, side)) {
    ksl.global[v_apply_slade_dodge] = true;
    if (greed) {
      ksl.global[v_greed_attack_result_calculate_effect] = true;
      ksl.With(kObjControl, [&] { ksl.self[v_alarm][kResumeAlarm] = kDodgeResumeSteps; });
      return Value();
    }
  }
  if (ksl.global[v_apply_slade_dodge].Get().Truth()) ksl.Call(ksl_Script_activate_light_footed_dodge, true);
  Trace(ksl, Value("p--") + ksl.Call(f_string, side));

  if (side == kHero && attackId == Value(kEngage)) {
    Trace(ksl, "ENGAGE technique effect");
    ksl.Call(ksl_Script_update_stat_value, kAtk, kHero, 3);
    ksl.Call(ksl_Script_spawn_buff_num, kHero, kAtk, 3);
  }

  ksl.global[v_attack_result] = Outcome(ksl, side, attackId, &connects);
  const bool buff = ksl.global[v_attack_buff].Get().Truth();
  const bool dodged = ksl.global[v_attack_result].Get() == Value("_dodge");

  PresentAttack(ksl, attackId, side);
  if (dodged && ksl.global[v_g_character_class].Get() == Value(kLightFootedClass)) {
    ksl.With(kObjBattle, [&] { ksl.self[v_slade_evaded_this_turn] = true; });
  }
  if (!(greed && theft)) ksl.Call(ksl_Script_set_anim_state, side, buff ? "_idle" : "_attack");

  if (buff) {
    ksl.With(kObjBattle, [&] { ksl.self[v_buff_used][side] = true; });
    const bool trap = SlotFlag(ksl, v_g_wound_is_a_trap, side);
    ksl.With(kObjBg, [&] {
      if (ksl.self[v_buf_debuff].Get().Truth()) {
        ksl.Call(ksl_Script_hfx_set, 4, side);
      } else if (!trap) {
        ksl.Call(ksl_Script_hfx_set, 3, 1 - side);
      }
      ksl.self[v_buf_alpha_dest] = 1;
      ksl.self[v_buf_caster] = side;
      ksl.self[v_buf_timer] = 0;
    });
  } else {
    PlayCombatantSound(ksl, side, "_attack");
  }
  TimeTheImpact(ksl, side, buff, theft, connects);
  return Value();
}

KV_GLOBAL_SCRIPT(after_calculating_attack_result) {
  ksl.self[v_after_calculating_attack_result] = ksl.Method(ksl_Script_after_calculating_attack_result, ksl.self.Object());
  return Value();
}
