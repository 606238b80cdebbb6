// buff_stat_with_stamina(stat, side, amount, [update_pool = true]): commits stamina to a nest
// stat (amount > 0) or takes it back (amount < 0). The first point on a stat makes the one
// stamina die that shows the total committed (the enemy's goes into the nest at once); taking
// it all back removes the die. The pool pays unless update_pool is false; callers check that it
// holds enough.
#include "game/battle/BattleState.h"

KV_GLOBAL(buff_stat_with_stamina);
KV_GLOBAL(g_stamina);
KV_GLOBAL(g_amsidian_used);
KV_GLOBAL(g_character_class);
KV_VARIABLE(type);
KV_VARIABLE(plus);
KV_VARIABLE(appear_time);
KV_VARIABLE(disappear_time);
KV_VARIABLE(from_stamina);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(reverse);
KV_VARIABLE(stamina_time);
KV_VARIABLE(value);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(update_stat_value);
KV_DECLARE_SCRIPT(die_spawn);
KV_DECLARE_SCRIPT(die_add);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(die_delete);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kStaminaColour = 4;

// The hero's stamina buttons of the stat (not the plus buttons) get `field` = steps.
void StaminaButtons(ksl::Context& ksl, int32_t stat, const ksl::Name& field, int32_t steps) {
  ksl.With(kObjStaminaBtn, [&] {
    if (ksl.self[v_type].Get() == Value(stat) && !ksl.self[v_plus].Get().Truth()) ksl.self[field] = steps;
  });
}

}  // namespace

KV_SCRIPT(buff_stat_with_stamina) {
  const int32_t stat = Index(args[0]);
  const int32_t side = Index(args[1]);
  const Value amount = args[2];
  const bool updatePool = args[3].IsUndefined() || args[3].Truth();

  // 1: the first stamina on the stat makes its die.
  bool added = false;
  if (Cell(ksl, v_g_stamina, stat, side) == Value(0)) {
    if (side == kHero) StaminaButtons(ksl, stat, v_appear_time, 4);
    const Value die = ksl.Call(ksl_Script_die_spawn, side, kStaminaColour, amount, false, true, stat, false);
    if (!die.IsUndefined()) ksl.With(die, [&] { ksl.self[v_from_stamina] = true; });
    if (side == kEnemy) {
      if (!die.IsUndefined()) {
        ksl.With(die, [&] {
          ksl.Call(ksl_Script_die_add, stat, amount, side);
          ksl.Call(ksl_Script_die_anim, "_spawn");
        });
      }
      added = true;
    }
  }

  // 2-3: the commitment, and the pool pays.
  SetCell(ksl, v_g_stamina, stat, side, Cell(ksl, v_g_stamina, stat, side) + amount);
  if (updatePool) ksl.Call(ksl_Script_update_stat_value, kSta, side, Value(0) - amount);
  if (added) return Value();  // die_add raised the stat itself

  // 4: the stat, the die that shows the total, the hero's buttons.
  ksl.Call(ksl_Script_update_stat_value, stat, side, amount, false, true);
  const Value total = Cell(ksl, v_g_stamina, stat, side);
  ksl.With(kObjDie, [&] {
    if (!ksl.self[v_from_stamina].Get().Truth() || ksl.self[v_alignment].Get() != Value(side) ||
        ksl.self[v_nest].Get() != Value(stat) || !(ksl.self[v_reverse].Get() >= Value(0))) {
      return;
    }
    if (total != Value(0)) {
      ksl.self[v_stamina_time] = 5;
      ksl.self[v_value] = total;
    } else if (side == kHero) {
      ksl.Call(f_instance_destroy);
    } else {
      ksl.Call(ksl_Script_die_anim, "_spawn_reverse");
      ksl.Call(ksl_Script_die_delete, false);
    }
  });
  if (side == kHero) {
    if (total == Value(0)) StaminaButtons(ksl, stat, v_disappear_time, 6);
    const int32_t k = ksl.global[v_g_character_class].Get().Int();
    ksl.global[v_g_amsidian_used][k] = At(ksl.global[v_g_amsidian_used].Get(), k) - amount;
  }
  return Value();
}

KV_GLOBAL_SCRIPT(buff_stat_with_stamina) {
  ksl.self[v_buff_stat_with_stamina] = ksl.Method(ksl_Script_buff_stat_with_stamina, ksl.self.Object());
  return Value();
}
