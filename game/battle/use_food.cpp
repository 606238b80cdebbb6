// use_food(amount): a food turns into stamina for the hero, and the items that react to eating
// fire: each apron gives one more point (once a turn in a battle), the pan has its buttons heal
// (once a battle in a battle). Outside the battle room both fire every time.
#include "game/battle/BattleState.h"

KV_GLOBAL(use_food);
KV_GLOBAL(g_character_class);
KV_GLOBAL(challenge);
KV_VARIABLE(room);
KV_VARIABLE(alarm);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(pan_heal);
KV_VARIABLE(chef_appron_triggered_this_turn);
KV_VARIABLE(pan_triggered_this_battle);

KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(get_inv);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(AI_aim);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kApron = 142;
constexpr int32_t kPan = 88;
constexpr int32_t kPanHealSteps = 70;
constexpr int32_t kPanAlarm = 2;

}  // namespace

KV_SCRIPT(use_food) {
  ksl.Call(ksl_Script_buff_stamina, kHero, args[0]);
  const bool inBattle = ksl::BuiltInVariable(v_room) == Value(kRoomBattle);
  const auto firedAlready = [&](const ksl::Name& flag) {
    return inBattle && FirstField(ksl, kObjBattle, flag).Truth();
  };

  if (ksl.Call(ksl_Script_inv_count, kApron).Truth() && !firedAlready(v_chef_appron_triggered_this_turn)) {
    ksl.Call(ksl_Script_buff_stamina, kHero, ksl.Call(ksl_Script_inv_count, kApron, 0) * Value(1));
    ksl.Call(ksl_Script_set_icon_shine, true, kApron, 0);
    ksl.With(kObjBattle, [&] { ksl.self[v_chef_appron_triggered_this_turn] = true; });
  }

  if (ksl.Call(ksl_Script_inv_count, kPan).Truth() && !firedAlready(v_pan_triggered_this_battle)) {
    ksl.Call(ksl_Script_set_icon_shine, true, kPan, 0);
    const Value equipment = ksl.global[v_g_character_class] + Value(6);
    const Value entries = ksl.Call(ksl_Script_get_inv, equipment);
    ksl.With(kObjInvBtn, [&] {
      if (ksl.self[v_alignment].Get() != equipment) return;
      if (At(entries, ksl.self[v_type].Get().Int(), items::kItemId) != Value(kPan)) return;
      ksl.self[v_alarm][kPanAlarm] = kPanHealSteps;
      ksl.self[v_pan_heal] += 1;
    });
    ksl.With(kObjBattle, [&] { ksl.self[v_pan_triggered_this_battle] = true; });
  }

  // The hero's stamina changed: the enemy re-aims.
  if (!ksl.global[v_challenge].Get().Truth()) ksl.Call(ksl_Script_AI_aim);
  return Value();
}

KV_GLOBAL_SCRIPT(use_food) {
  ksl.self[v_use_food] = ksl.Method(ksl_Script_use_food, ksl.self.Object());
  return Value();
}
