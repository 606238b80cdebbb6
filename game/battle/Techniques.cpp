// The technique effects by attack id: what a used slot does besides its damage once the attack
// has hurt (A the attacker, D the defender). Runs on the battle controller, whose flags they set.
#include <iterator>

#include "game/battle/AttackRules.h"

KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_stamina);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_gold);
KV_VARIABLE(snack_effect_is_active);
KV_VARIABLE(stun_spawn);
KV_VARIABLE(wait);
KV_VARIABLE(alignment);
KV_VARIABLE(anchored);
KV_VARIABLE(nest);
KV_VARIABLE(color);
KV_VARIABLE(value);
KV_FUNCTION(choose);
KV_FUNCTION(string);

KV_DECLARE_SCRIPT(attack_vfx_create);
KV_DECLARE_SCRIPT(buff_stat);
KV_DECLARE_SCRIPT(spawn_buff_num);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(debuff_push);
KV_DECLARE_SCRIPT(debuff_apply);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);
KV_DECLARE_SCRIPT(inv_count_type);
KV_DECLARE_SCRIPT(item_delete);
KV_DECLARE_SCRIPT(inv_delete);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(inv_push_starting_weapon);
KV_DECLARE_SCRIPT(heal);
KV_DECLARE_SCRIPT(discard_die);
KV_DECLARE_SCRIPT(AI_discard_die);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(die_delete);
KV_DECLARE_SCRIPT(die_add);

using ksl::Value;

namespace battle {
namespace {

constexpr int32_t kStaminaColour = 4;
constexpr int32_t kTypeGem = 1;
constexpr int32_t kTypeEquipment = 11;
constexpr int32_t kGems = 8;

Value HeroWounds(ksl::Context& ksl) { return At(ksl.global[v_g_wounds].Get(), kHero); }

// 7: a snack: stamina while the attacker is low, else the hero's snack effect.
void Snack(ksl::Context& ksl, int32_t a) {
  if (Cell(ksl, v_g_stat_value, kSta, a) <= Value(3)) {
    ksl.Call(ksl_Script_buff_stamina, a, 3);
    ksl.Call(ksl_Script_attack_vfx_create, a, kSta);
  } else if (a == kHero) {
    ksl.self[v_snack_effect_is_active] = true;
    ksl.Call(ksl_Script_attack_vfx_create, kHero, kAtk);
  }
}

// 12: 5 gold buys 2 DEF and 2 stamina per free hero die in the DEF nest; without the gold the
// battle holds and says why.
void PaidGuard(ksl::Context& ksl, int32_t a) {
  constexpr int32_t kPrice = 5;
  const Value gold = ksl.global[v_g_gold].Get();
  if (gold < Value(kPrice)) {
    ksl.self[v_wait] = -4;
    ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, 3244), false, 100, false, 40);
    return;
  }
  int32_t free = 0;
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() == Value(kHero) && ksl.self[v_nest].Get() == Value(kDef) &&
        !ksl.self[v_anchored].Get().Truth()) {
      ++free;
    }
  });
  if (free > 0) {
    ksl.Call(ksl_Script_buff_stat, a, kDef, 2 * free);
    ksl.Call(ksl_Script_spawn_buff_num, a, kDef, 2 * free);
    ksl.Call(ksl_Script_buff_stamina, a, 2 * free);
    ksl.Call(ksl_Script_attack_vfx_create, a, kDef);
  }
  const Value left = gold - Value(kPrice);
  ksl.global[v_g_gold] = left < Value(0) ? Value(0) : left;
}

// 29: a random piece of equipment goes, worn first, else from the bag.
void TakeEquipment(ksl::Context& ksl) {
  Value slot = ksl.Call(ksl_Script_inv_count_type, kTypeEquipment, true);
  if (slot != Value(-1)) {
    ksl.Call(ksl_Script_item_delete, HeroEquipment(ksl), slot);
    return;
  }
  slot = ksl.Call(ksl_Script_inv_count_type, kTypeEquipment, true, HeroBag(ksl));
  if (slot != Value(-1)) ksl.Call(ksl_Script_item_delete, HeroBag(ksl), slot);
}

// 37: the stun: the defender, still alive, discards a die (the hero by hand, the enemy by its AI).
void Stun(ksl::Context& ksl, int32_t a, int32_t d) {
  if (!(At(ksl.global[v_g_wounds].Get(), d) < At(ksl.global[v_g_life].Get(), d))) return;
  ksl.self[v_stun_spawn][a] = true;
  ksl.Call(a == kHero ? ksl_Script_discard_die : ksl_Script_AI_discard_die);
}

// 38: the defender's committed stamina is gone, and its dice off their own colour's nest go.
void Drain(ksl::Context& ksl, int32_t d) {
  for (int32_t stat = 0; stat < kNestStats; ++stat) SetCell(ksl, v_g_stamina, stat, d, 0);
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() == Value(d) && ksl.self[v_color].Get() != ksl.self[v_nest].Get()) {
      ksl.Call(ksl_Script_die_anim, "_despawn");
    }
  });
}

// 54: a gem of the bag goes; with none, the starting weapon returns (or the enemy heals).
void Hoard(ksl::Context& ksl) {
  const Value slot = ksl.Call(ksl_Script_inv_count_type, kTypeGem, true);
  Trace(ksl, Value("item_exists--") + ksl.Call(f_string, slot));
  if (slot != Value(-1)) {
    ksl.Call(ksl_Script_inv_delete, HeroBag(ksl), slot);
  } else if (ksl.Call(ksl_Script_get_gem) < Value(kGems)) {
    ksl.Call(ksl_Script_inv_push_starting_weapon);
  } else {
    ksl.Call(ksl_Script_heal, kEnemy, 1);
  }
}

// 56: the attacker's free stamina dice in the ATK nest move to the DEF nest.
void Pivot(ksl::Context& ksl, int32_t a) {
  ksl.With(kObjDie, [&] {
    if (ksl.self[v_alignment].Get() != Value(a) || ksl.self[v_anchored].Get().Truth() ||
        ksl.self[v_nest].Get() != Value(kAtk) || ksl.self[v_color].Get() != Value(kStaminaColour)) {
      return;
    }
    ksl.Call(ksl_Script_die_delete, false);
    ksl.Call(ksl_Script_die_add, kDef, ksl.self[v_value].Get(), ksl.self[v_alignment].Get());
  });
}

// The techniques that only write their line, buff their user's DEF and grant it dice.
constexpr PlainEffect kPlainTechniques[] = {
    {2, "BURST connected", 0, 1, {{0, 2}}},
    {3, "GUARD casted", 0, 1, {{1, 3}}},
    {4, "FOCUS casted", 0, 2, {{0, 2}, {2, 2}}},
    {5, "BOMB connected", 0, 2, {{4, 3}, {4, 3}}},
    {9, "REACT connected", 2, 0, {}},
    {11, "LEAP connected", 0, 1, {{3, 2}}},
    {14, "HASTE casted", 0, 1, {{3, 2}}},
    {15, "SPRINT casted", 0, 2, {{2, 2}, {3, 3}}},
    {31, "PLAN casted", 0, 3, {{0, 3}, {2, 2}, {3, 2}}},
    {35, "COVER casted", 2, 1, {{4, 2}}},
    {40, "ADJUST casted", 0, 1, {{1, 2}}},
    {43, "GROW casted", 0, 2, {{4, 4}, {4, 4}}},
    {45, "PIERCE connected", 0, 2, {{4, 1}, {4, 1}}},
    {47, "ENERGY casted", 0, 1, {{4, 2}}},
    {48, "STEAM casted", 0, 2, {{0, 3}, {2, 1}}},
    {55, "ROLL connected", 2, 1, {{2, 3}}},
    {57, "SQUAT connected", 2, 1, {{0, 2}}},
    {58, "BURN casted", 2, 0, {}},
};

}  // namespace

void ApplyTechnique(ksl::Context& ksl, const Value& attackId, int32_t a, int32_t d) {
  if (attackId != Value(attackId.Int())) return;
  const PlainEffect* plain = FindPlainEffect(kPlainTechniques, std::size(kPlainTechniques), attackId);
  if (plain != nullptr) {
    ApplyPlainEffect(ksl, *plain, a);
    return;
  }
  switch (attackId.Int()) {
    case 6:
      Trace(ksl, "TAUNT casted");
      ksl.Call(ksl_Script_attack_vfx_create, d, kAcc, false);
      QueueDebuffs(ksl, d, {kAcc}, 2);
      break;
    case 7:
      Snack(ksl, a);
      break;
    case 10:
      Trace(ksl, "RESIST connected");
      ksl.Call(ksl_Script_buff_stat, a, kDef, 2);
      ksl.Call(ksl_Script_spawn_buff_num, a, kDef, 2);
      GrantDice(ksl, a, {{1, 2}});
      break;
    case 12:
      PaidGuard(ksl, a);
      break;
    case 18:
      Trace(ksl, "SLASH connected");
      QueueDebuffs(ksl, d, {kAtk, kDef, kAcc, kSpd}, 2);
      ksl.Call(ksl_Script_debuff_apply, d);
      break;
    case 19: {
      Trace(ksl, "DEMAND connected");
      const Value wounds = HeroWounds(ksl);
      const int32_t n = wounds == Value(0) ? 1 : wounds == Value(1) ? 2 : 4;
      Trace(ksl, Value("sta_buff---") + ksl.Call(f_string, n));
      ksl.Call(ksl_Script_buff_stamina, kHero, n);
      ksl.Call(ksl_Script_attack_vfx_create, kHero, kSta);
      break;
    }
    case 22:
      ksl.Call(ksl_Script_debuff_push, d, ksl.Call(f_choose, 0, 1, 2, 3), 1);
      break;
    case 23:
      Trace(ksl, "CURSE TRIGGERED");
      QueueDebuffs(ksl, kHero, {kAtk, kDef, kAcc, kSpd}, 2);
      break;
    case 24: {
      Trace(ksl, "FEED casted");
      const Value wounds = HeroWounds(ksl);
      if (wounds == Value(1)) {
        GrantDice(ksl, a, {{4, 2}, {4, 2}});
      } else if (wounds == Value(2)) {
        GrantDice(ksl, a, {{4, 2}, {4, 2}, {4, 2}});
      } else {
        GrantDice(ksl, a, {{4, 2}});
      }
      break;
    }
    case 29:
      TakeEquipment(ksl);
      break;
    case 32:
      ksl.Call(ksl_Script_buff_stamina, a, 3);
      ksl.Call(ksl_Script_attack_vfx_create, a, kSta);
      break;
    case 36: {
      Trace(ksl, "BREAK connected");
      const int32_t n = HeroWounds(ksl).Truth() ? 2 : 1;
      Trace(ksl, Value("current_buff---") + ksl.Call(f_string, n));
      ShownBuff(ksl, a, kDef, n);
      break;
    }
    case 37:
      Stun(ksl, a, d);
      break;
    case 38:
      Trace(ksl, "DRAIN casted");
      Drain(ksl, d);
      break;
    case 44:
      ksl.Call(ksl_Script_buff_stamina, d, -1);
      ksl.Call(ksl_Script_attack_vfx_create, d, kSta, false);
      break;
    case 54:
      Trace(ksl, "hoard");
      Hoard(ksl);
      break;
    case 56:
      Trace(ksl, "PIVOT connected");
      Pivot(ksl, a);
      break;
    default:  // 1 (its coin theft is part of the hit), 16, 28 and the rest: none
      break;
  }
}

}  // namespace battle

