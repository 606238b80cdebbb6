// The first half of the Greed's attack: its first call bumps the hero's buttons and sends a pointer
// along them; 101 steps later it tries to take an item of the attack's kind. With nothing to take,
// the pointer goes, and 50 steps later the attack's own effect applies instead.
#include "game/battle/AttackRules.h"

KV_GLOBAL(g_gold);
KV_GLOBAL(greed_attack_result_first_call);
KV_GLOBAL(greed_attack_result_apply_effect);
KV_GLOBAL(greed_attack_result_calculate_effect);
KV_GLOBAL(greed_attack_result_player);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(alarm);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(target_x);
KV_VARIABLE(payoff);
KV_VARIABLE(spd);
KV_VARIABLE(image_speed);
KV_FUNCTION(choose);
KV_FUNCTION(string);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(inv_count_type);
KV_DECLARE_SCRIPT(item_consume);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(debuff_push);
KV_DECLARE_SCRIPT(debuff_stat);
KV_DECLARE_SCRIPT(buff_stat);
KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(attack_vfx_create);
KV_DECLARE_SCRIPT(deal_damage);
KV_DECLARE_SCRIPT(vfx_create);

using ksl::Value;

namespace battle {
namespace {

constexpr int32_t kResumeAlarm = 10;
constexpr int32_t kFirstPhaseSteps = 101;
constexpr int32_t kFallbackSteps = 50;
constexpr int32_t kSprPointerGone = 795;
constexpr int32_t kGems = 8;  // item ids below this are gems

// The Greed's four attacks.
constexpr int32_t kTakeFood = 50;
constexpr int32_t kTakeTool = 49;
constexpr int32_t kTakeGem = 52;
constexpr int32_t kTakeEquipment = 53;

// Item types the thefts look for.
constexpr int32_t kTypeGem = 1;
constexpr int32_t kTypeFood = 4;
constexpr int32_t kTypeEquipment = 11;

void ResumeAfter(ksl::Context& ksl, int32_t steps) {
  ksl.With(kObjControl, [&] { ksl.self[v_alarm][kResumeAlarm] = steps; });
}

// The first call: every bag and equipment button bumps in turn, 10 steps apart, from the bag's
// slot 0 (where the pointer starts) through the equipment to the rest of the bag.
void BumpTheHerosButtons(ksl::Context& ksl, int32_t side) {
  const Value bag = HeroBag(ksl);
  const Value equipment = HeroEquipment(ksl);
  ksl.With(kObjInvBtn, [&] {
    const Value alignment = ksl.self[v_alignment].Get();
    const bool isEquipment = alignment == equipment;
    if (alignment != bag && !isEquipment) return;
    Value order = ksl.self[v_type].Get();
    if (isEquipment) {
      order += 1;
    } else if (order != Value(0)) {
      order += 3;
    }
    if (order == Value(0)) ksl.Call(ksl_Script_instance_create, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kObjGreedPointer);
    ksl.self[v_alarm][4] = Value(1) + Value(10) * order;
  });
  ksl.global[v_greed_attack_result_first_call] = false;
  ksl.global[v_greed_attack_result_player] = side;
  ResumeAfter(ksl, kFirstPhaseSteps);
}

// A slot found by inv_count_type is taken from the container; -1 takes nothing.
bool TakeFrom(ksl::Context& ksl, const Value& container, const Value& slot) {
  if (slot == Value(-1)) return false;
  ksl.Call(ksl_Script_item_consume, container, slot);
  return true;
}

enum class Theft { kTaken, kNone, kNothingToTake };

Theft TakeGem(ksl::Context& ksl) {
  ksl.Call(ksl_Script_sound_play, 152);
  const Value gem = ksl.Call(ksl_Script_get_gem);
  if (gem < Value(kGems)) {
    // The worn gem breaks 10 steps later, and the pointer swings to its slot.
    Trace(ksl, "player has an equipped gem");
    const Value slotX = BreakWornGem(ksl, gem);
    ksl.With(kObjGreedPointer, [&] {
      ksl.Call(f_event_user, 0);
      ksl.self[v_target_x] = slotX;
      ksl.self[v_payoff] = true;
      ksl.self[v_spd] = 0.1;
      ksl.self[v_image_speed] = 0.5;
    });
    return Theft::kNone;
  }
  Trace(ksl, "doesnt have an equipped gem, checking if any in bag");
  const Value slot = ksl.Call(ksl_Script_inv_count_type, kTypeGem, true);
  if (slot == Value(-1)) return Theft::kNothingToTake;
  Trace(ksl, "player has a gem in bag");
  return TakeFrom(ksl, HeroBag(ksl), slot) ? Theft::kTaken : Theft::kNothingToTake;
}

Theft TakeEquipment(ksl::Context& ksl) {
  ksl.Call(ksl_Script_sound_play, 102);
  const Value inBag = ksl.Call(ksl_Script_inv_count_type, kTypeEquipment, true, HeroBag(ksl));
  Trace(ksl, Value("item_exists--") + ksl.Call(f_string, inBag));
  if (TakeFrom(ksl, HeroBag(ksl), inBag)) return Theft::kTaken;
  Trace(ksl, "not equipment in bag, search in equipped");
  const Value worn = ksl.Call(ksl_Script_inv_count_type, kTypeEquipment, true);
  Trace(ksl, Value("equiped item_exists--") + ksl.Call(f_string, worn));
  return TakeFrom(ksl, HeroEquipment(ksl), worn) ? Theft::kTaken : Theft::kNothingToTake;
}

Theft TryTheft(ksl::Context& ksl, const Value& attackId) {
  Trace(ksl, "read");
  if (attackId == Value(kTakeFood)) {
    Trace(ksl, "SHINE");
    const Value slot = ksl.Call(ksl_Script_inv_count_type, kTypeFood, true);
    Trace(ksl, Value("item_exists--") + ksl.Call(f_string, slot));
    if (slot == Value(-1)) return Theft::kNothingToTake;
    ksl.Call(ksl_Script_sound_play, 5);
    return TakeFrom(ksl, HeroBag(ksl), slot) ? Theft::kTaken : Theft::kNothingToTake;
  }
  if (attackId == Value(kTakeTool)) {
    Trace(ksl, "toast");
    ksl.Call(ksl_Script_sound_play, 193);
    const Value picked = ksl.Call(f_choose, 7, 3);
    const Value other = picked == Value(7) ? Value(3) : Value(7);
    Value slot = ksl.Call(ksl_Script_inv_count_type, picked, true);
    if (slot == Value(-1)) slot = ksl.Call(ksl_Script_inv_count_type, other, true);
    return TakeFrom(ksl, HeroBag(ksl), slot) ? Theft::kTaken : Theft::kNothingToTake;
  }
  if (attackId == Value(kTakeGem)) return TakeGem(ksl);
  if (attackId == Value(kTakeEquipment)) return TakeEquipment(ksl);
  return Theft::kNone;
}

// The attack's own effect, when the hero had nothing to take.
void ApplyGreedEffect(ksl::Context& ksl, const Value& attackId) {
  if (attackId == Value(kTakeFood)) {
    QueueDebuffs(ksl, kHero, {kAtk, kDef, kAcc, kSpd}, 1);
  } else if (attackId == Value(kTakeTool)) {
    ksl.Call(ksl_Script_buff_stat, kEnemy, kAtk, 2);
    ksl.Call(ksl_Script_spawn_buff_num, kEnemy, kAtk, 2);
    ksl.Call(ksl_Script_attack_vfx_create, kEnemy, kAtk);
  } else if (attackId == Value(kTakeGem)) {
    constexpr int32_t kToll = 20;
    if (ksl.global[v_g_gold].Get() < Value(kToll)) {
      ksl.Call(ksl_Script_deal_damage, kHero, 1);
    } else {
      FlyCoins(ksl, 337, 239, 305, 144, true);
      ksl.Call(ksl_Script_sound_play, kSoundDodge);
      ksl.global[v_g_gold] -= kToll;
    }
  } else if (attackId == Value(kTakeEquipment)) {
    ksl.Call(ksl_Script_debuff_stat, kHero, kDef, 1);
    ksl.Call(ksl_Script_spawn_buff_num, kHero, kDef, -1);
  }
}

}  // namespace

GreedStep GreedItemPhase(ksl::Context& ksl, int32_t side, const Value& attackId) {
  if (ksl.global[v_greed_attack_result_first_call].Get().Truth()) {
    BumpTheHerosButtons(ksl, side);
    return GreedStep::kEnd;
  }
  // The light-footed dodge interrupted the item phase: the attack resolves without it.
  if (ksl.global[v_greed_attack_result_calculate_effect].Get().Truth()) return GreedStep::kResolve;
  if (ksl.global[v_greed_attack_result_apply_effect].Get().Truth()) {
    ApplyGreedEffect(ksl, attackId);
    return GreedStep::kResolve;
  }
  switch (TryTheft(ksl, attackId)) {
    case Theft::kTaken:
      return GreedStep::kResolveTheft;
    case Theft::kNone:
      return GreedStep::kResolve;
    case Theft::kNothingToTake:
      break;
  }
  ksl.global[v_greed_attack_result_apply_effect] = true;
  ResumeAfter(ksl, kFallbackSteps);
  ksl.With(kObjGreedPointer, [&] {
    ksl.Call(ksl_Script_vfx_create, ksl.self[v_x].Get(), ksl.self[v_y].Get(), kSprPointerGone, 5);
    ksl.Call(f_instance_destroy);
  });
  return GreedStep::kEnd;
}

}  // namespace battle
