// deal_damage(side, amount, [animate = true], [dry]): the side takes the damage that the gem,
// enemy ability, item and feather rules leave of the amount; exactly four arguments is a dry run
// that only computes that amount. Then the wounds grow (never past the lives), the number shows,
// the passives that react to damage fire, and the room's consequences follow: on the map the
// hurt or death picture; in a battle the life panel, the hurt or death state and the deaths.
#include "game/battle/BattleState.h"
#include "game/battle/DraftQueue.h"

KV_GLOBAL(deal_damage);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(dmg_received);
KV_GLOBAL(feather_used);
KV_GLOBAL(g_bait_tutorial);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_paused);
KV_GLOBAL(g_total_deaths);
KV_VARIABLE(room);
KV_VARIABLE(alarm);
KV_VARIABLE(index);
KV_VARIABLE(in_battle);
KV_VARIABLE(alignment);
KV_VARIABLE(damage_time);
KV_VARIABLE(damage);
KV_VARIABLE(new_draft_time);
KV_VARIABLE(artemis_passive_triggered);
KV_VARIABLE(magic_mirror_triggered);
KV_VARIABLE(current_frame);
KV_VARIABLE(current_frame_length);
KV_VARIABLE(shake_time);
KV_VARIABLE(shake_time_max);
KV_VARIABLE(chibi_hurt);
KV_VARIABLE(chibi_death);

KV_DECLARE_SCRIPT(deal_damage);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(decrease_gem_dur);
KV_DECLARE_SCRIPT(enemy_has_ability);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(spawn_damage_num);
KV_DECLARE_SCRIPT(spawn_dice_from_item);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(handle_death);
KV_DECLARE_SCRIPT(AI_die);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kDoublingGem = 0;
constexpr int32_t kOneHitAbility = 2;     // the enemy takes one damage a turn
constexpr int32_t kOneHitAbilityIcon = 18;
constexpr int32_t kOneHitItem = 92;       // the hero takes one damage a turn
constexpr int32_t kFeather = 99;          // a hit that would bring 3 wounds does nothing
constexpr int32_t kFeatherWounds = 3;
constexpr int32_t kArtemisClass = 3;
constexpr int32_t kArtemisIcon = 31;
constexpr int32_t kArtemisStamina = 5;
constexpr int32_t kMirror = 90;
constexpr int32_t kHurtDiceItem = 126;
constexpr int32_t kDraftSteps = 70;
constexpr int32_t kSecondAttackAlarm = 6;
constexpr int32_t kMapDeathAlarm = 3;
constexpr int32_t kMapDeathSteps = 150;
constexpr int32_t kReviveAlarm = 8;
constexpr int32_t kReviveSteps = 50;
constexpr int32_t kStoryQuestWithoutDeath = 1;

// One damage a turn: none once the side has taken some this turn.
Value OneHitCap(ksl::Context& ksl, int32_t side) {
  return At(ksl.global[v_dmg_received].Get(), side).Truth() ? Value(0) : Value(1);
}

}  // namespace

KV_SCRIPT(deal_damage) {
  const int32_t side = Index(args[0]);
  Value amount = args[1];
  const bool animate = args[2].IsUndefined() || args[2].Truth();
  const bool dry = args.Count() == 4;
  const Value room = ksl::BuiltInVariable(v_room);
  const bool inBattle = room == Value(kRoomBattle);
  const bool bait = ksl.global[v_g_bait_tutorial].Get().Truth();
  const bool abilityCaps = side == kEnemy && ksl.Call(ksl_Script_enemy_has_ability, kOneHitAbility).Truth();

  if (ksl.Call(ksl_Script_get_gem) == Value(kDoublingGem) && inBattle && !bait) {
    amount = Value(2) * amount;
    if (!dry && !abilityCaps) {
      ksl.Call(ksl_Script_set_icon_shine, true, kDoublingGem, 0);
      ksl.Call(ksl_Script_decrease_gem_dur);
    }
  }
  if (abilityCaps) {
    const Value cap = OneHitCap(ksl, kEnemy);
    if (amount != cap) {
      if (!dry) ksl.Call(ksl_Script_set_icon_shine, false, kOneHitAbilityIcon, 1);
      amount = cap;
    }
  }
  if (amount != Value(0) && side == kHero && ksl.Call(ksl_Script_inv_count, kOneHitItem).Truth()) {
    const Value cap = OneHitCap(ksl, kHero);
    if (amount != cap) {
      if (!dry) ksl.Call(ksl_Script_set_icon_shine, true, kOneHitItem, 0);
      amount = cap;
    }
  }
  if (amount != Value(0) && side == kHero &&
      At(ksl.global[v_g_wounds].Get(), kHero) + amount >= Value(kFeatherWounds) &&
      ksl.Call(ksl_Script_inv_count, kFeather).Truth()) {
    amount = 0;
    if (!dry) {
      ksl.global[v_feather_used] = true;
      ksl.Call(ksl_Script_set_icon_shine, true, kFeather, 0);
    }
  }
  if (dry) return amount;

  // The wounds, never past the lives, and the number.
  const auto wounds = [&](int32_t s) { return At(ksl.global[v_g_wounds].Get(), s); };
  const auto lives = [&](int32_t s) { return At(ksl.global[v_g_life].Get(), s); };
  ksl.global[v_g_wounds][side] = wounds(side) + amount;
  if (wounds(side) > lives(side)) ksl.global[v_g_wounds][side] = lives(side);
  ksl.Call(ksl_Script_spawn_damage_num, side == kHero ? 1 : 0, amount);

  // ARTEMIS: the class-3 passive answers a hit while the hero has stamina to spare.
  bool artemis = false;
  if (amount != Value(0) && side == kHero && ksl.global[v_g_character_class].Get() == Value(kArtemisClass) &&
      Cell(ksl, v_g_stat_value, kSta, kHero) >= Value(kArtemisStamina) && wounds(kHero).Truth()) {
    if (room != Value(kRoomMap)) {
      ksl.Call(ksl_Script_set_icon_shine, false, kArtemisIcon, 0);
      EnqueueDraft(ksl, "ARTEMIS2");
      ksl.With(kObjBattle, [&] { ksl.self[v_new_draft_time] = kDraftSteps; });
    } else {
      ksl.With(kObjStatusEffect, [&] {
        if (ksl.self[v_index].Get() == Value(kArtemisIcon)) ksl.self[v_alarm][0] = kDraftSteps;
      });
    }
    ksl.With(kObjBattle, [&] { ksl.self[v_artemis_passive_triggered] += 1; });
    artemis = true;
  }

  // MAGIC MIRROR: once a battle the hero's hurt is thrown back at the enemy.
  if (side == kHero && inBattle) {
    const Value mirrors = ksl.Call(ksl_Script_inv_count, kMirror);
    if (mirrors.Truth() && wounds(kEnemy) < lives(kEnemy) && (wounds(kHero) < lives(kHero) || artemis) &&
        !FirstField(ksl, kObjBattle, v_magic_mirror_triggered).Truth() && !bait) {
      EnqueueDraft(ksl, "FX", {true, kMirror, 0});
      EnqueueDraft(ksl, "MAGIC MIRROR");
      ksl.With(kObjBattle, [&] {
        ksl.self[v_new_draft_time] = kDraftSteps;
        ksl.self[v_magic_mirror_triggered] = true;
      });
      const Value thrown = ksl.Call(ksl_Script_deal_damage, kEnemy, mirrors, false, false);
      if (lives(kEnemy) - wounds(kEnemy) - thrown <= Value(0)) {
        ksl.With(kObjControl, [&] { ksl.self[v_alarm][kSecondAttackAlarm] = -10; });
      }
    }
    ksl.Call(ksl_Script_spawn_dice_from_item, kHurtDiceItem, 0, 6);
  }

  if (!inBattle) {
    if (room != Value(kRoomMap)) return amount;
    ksl.With(kObjHearts, [&] {
      if (!ksl.self[v_in_battle].Get().Truth()) ksl.self[v_damage_time] = 1;
    });
    if (wounds(side) < lives(side) || artemis) {
      ksl.With(kObjMap, [&] { ksl.self[v_chibi_hurt] = true; });
    } else {
      ksl.With(kObjMap, [&] {
        ksl.self[v_chibi_death] = true;
        ksl.self[v_alarm][kMapDeathAlarm] = kMapDeathSteps;
      });
      ksl.global[v_g_total_deaths] = true;
    }
    ksl.global[v_g_paused] = true;
    return amount;
  }

  if (amount != Value(0)) {
    ksl.With(kObjHearts, [&] {
      if (!ksl.self[v_in_battle].Get().Truth() || ksl.self[v_alignment].Get() != Value(side)) return;
      ksl.self[v_damage_time] = 1;
      ksl.self[v_damage] = amount;
    });
  }
  ksl.global[v_dmg_received][side] = At(ksl.global[v_dmg_received].Get(), side) + amount;

  const Value names = ksl.global[v_g_character_name];
  const bool necromancer = At(names, side) == Value("necromancer");
  Value state = "_hurt";
  if (wounds(side) >= lives(side)) {
    if (side == kHero && FirstField(ksl, kObjBattle, v_artemis_passive_triggered).Truth()) {
      // ARTEMIS has answered a hit this battle: the hero survives.
    } else if (side == kHero && ksl.global[v_g_current_quest].Get() == Value(kStoryQuestWithoutDeath)) {
      // The hero cannot die in this quest.
    } else if (!necromancer || ksl.global[v_g_challenge_mode].Get().Truth()) {
      if (side == kEnemy) {
        ksl.Call(ksl_Script_AI_die);
      } else {
        ksl.Call(ksl_Script_handle_death);
      }
      state = "_death";
    } else {
      // The necromancer rises again through the battle controller.
      ksl.With(kObjBattle, [&] { ksl.self[v_alarm][kReviveAlarm] = kReviveSteps; });
    }
  }
  if (animate) {
    ksl.Call(ksl_Script_set_anim_state, side, state);
    if (side == kEnemy && necromancer) {
      ksl.With(kObjBattle, [&] {
        ksl.self[v_current_frame][kEnemy] = 4;
        ksl.self[v_current_frame_length][kEnemy].SetInner(4, 6);
      });
    }
  }
  ksl.With(kObjBattle, [&] { ksl.self[v_shake_time][side] = ksl.self[v_shake_time_max].Get(); });
  return amount;
}

KV_GLOBAL_SCRIPT(deal_damage) {
  ksl.self[v_deal_damage] = ksl.Method(ksl_Script_deal_damage, ksl.self.Object());
  return Value();
}
