// The trap effects by the defender's attack id: a hit that dealt damage against a side whose
// selected slot is a trap springs it (D owns the trap, A sprang it). The battle controller keeps
// which trap went off for the end of the turn.
#include <iterator>

#include "game/battle/AttackRules.h"

KV_VARIABLE(trap_is_active);
KV_VARIABLE(trap_id);
KV_VARIABLE(trap_is_active_enemy);
KV_VARIABLE(trap_is_active_player);
KV_VARIABLE(fright_triggered);
KV_VARIABLE(alignment);
KV_VARIABLE(value);
KV_FUNCTION(choose);
KV_FUNCTION(clamp);

KV_DECLARE_SCRIPT(buff_stat);
KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(attack_vfx_create);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(inv_count_type);
KV_DECLARE_SCRIPT(item_delete);

using ksl::Value;

namespace battle {
namespace {

constexpr int32_t kGems = 8;
constexpr int32_t kTypeGem = 1;
constexpr int32_t kTypeTool = 7;

// 27: two different stats, ATK and DEF three times as likely as ACC, SPD twice.
void TwoDebuffs(ksl::Context& ksl, int32_t a) {
  const auto draw = [&] { return ksl.Call(f_choose, 0, 0, 0, 1, 1, 1, 2, 3, 3); };
  const Value first = draw();
  Value second = draw();
  while (second == first) second = draw();
  QueueDebuffs(ksl, a, {first.Int(), second.Int()}, 2);
}

// A random item of the type leaves the hero's bag.
void DeleteFromBag(ksl::Context& ksl, int32_t type) {
  const Value slot = ksl.Call(ksl_Script_inv_count_type, type, true);
  if (slot != Value(-1)) ksl.Call(ksl_Script_item_delete, HeroBag(ksl), slot);
}

// 28: the springer loses a stamina, and the hero's worn gem breaks (else a gem of the bag goes).
void Shatter(ksl::Context& ksl, int32_t a) {
  ksl.Call(ksl_Script_buff_stamina, a, -1);
  const Value gem = ksl.Call(ksl_Script_get_gem);
  if (gem < Value(kGems)) {
    BreakWornGem(ksl, gem);
  } else {
    DeleteFromBag(ksl, kTypeGem);
  }
}

// 59: a stamina die as high as the hero's highest die (1 without dice).
void Get(ksl::Context& ksl, int32_t d) {
  Value highest = 1;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() != Value(kHero)) return;
    const Value v = ksl.self[v_value].Get();
    if (v > highest) highest = v;
  });
  GrantDice(ksl, d, {{4, ksl.Call(f_clamp, highest, 1, 6).Int()}});
}

// The traps that only write their line and grant their owner dice.
constexpr PlainEffect kPlainTraps[] = {
    {26, nullptr, 0, 1, {{0, 5}}},
    {33, nullptr, 0, 1, {{4, 2}}},
    {41, "ENRAGE trap triggered!", 0, 1, {{0, 5}}},
    {47, "ENERGY triggered", 0, 1, {{4, 3}}},
    {52, "PAYOFF trap triggered", 0, 2, {{4, 4}, {4, 4}}},
    {54, "HOARD triggered", 0, 1, {{4, 4}}},
    {58, "BURN triggered", 0, 2, {{4, 3}, {4, 3}}},
};

}  // namespace

void SpringTrap(ksl::Context& ksl, const Value& trapId, int32_t a, int32_t d) {
  ksl.self[v_trap_is_active] = true;
  Trace(ksl, "Player Connected so, TRAP is now TRIGGERED");
  ksl.self[v_trap_id] = trapId;
  ksl.self[a == kHero ? v_trap_is_active_enemy : v_trap_is_active_player] = true;
  if (trapId != Value(trapId.Int())) return;
  const PlainEffect* plain = FindPlainEffect(kPlainTraps, std::size(kPlainTraps), trapId);
  if (plain != nullptr) {
    ApplyPlainEffect(ksl, *plain, d);
    return;
  }
  switch (trapId.Int()) {
    case 21:
      Trace(ksl, "FRIGHT triggered");
      ksl.self[v_fright_triggered] = true;
      break;
    case 27:
      TwoDebuffs(ksl, a);
      break;
    case 28:
      Shatter(ksl, a);
      break;
    case 29:
      ksl.Call(ksl_Script_buff_stamina, a, -2);
      break;
    case 30:
      Trace(ksl, "SPREAD trap triggered!");
      ksl.Call(ksl_Script_buff_stat, a, kDef, -3);
      ksl.Call(ksl_Script_spawn_buff_num, a, kDef, -3);
      break;
    case 34:
      Trace(ksl, "CLAIM EFFECT TRIGGERED");
      ksl.Call(ksl_Script_buff_stamina, a, -1);
      DeleteFromBag(ksl, kTypeTool);
      break;
    case 40:
      Trace(ksl, "ADJUST triggered");
      ksl.Call(ksl_Script_attack_vfx_create, d, kAtk);
      break;
    case 46:
      Trace(ksl, "AVENGE trap triggered!");
      ksl.Call(ksl_Script_buff_stat, d, kAtk, 3);
      ksl.Call(ksl_Script_spawn_buff_num, d, kAtk, 3);
      break;
    case 48:
      QueueDebuffs(ksl, a, {kAtk, kDef, kAcc, kSpd}, 1);
      break;
    case 50:
      ksl.Call(ksl_Script_buff_stamina, kHero, -1);
      break;
    case 51:
      QueueDebuffs(ksl, a, {kAtk, kDef, kAcc, kSpd}, 2);
      break;
    case 59:
      Trace(ksl, "GET trap triggered!");
      Get(ksl, d);
      break;
    default:
      break;
  }
}

}  // namespace battle
