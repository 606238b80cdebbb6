// obj_battle, Create: the battle controller's start so far: the layout of the nest rows, the
// battle state reset, both combatants idle (the enemy first), the enemy's passives showcase
// begins (a triggering enemy passive interrupts it; triggered entries show no description), the
// opponent's abilities and AI level, the nests that the dice are dropped on, the wound buttons
// and the stamina buttons, and the enemy's first aim with this turn's chance of its advanced
// behaviour. The rest of the battle's set-up joins it as it is built.
#include <initializer_list>

#include "game/battle/BattleState.h"

KV_DECLARE_SCRIPT(battle_state_reset);
KV_DECLARE_SCRIPT(set_anim_state);
KV_DECLARE_SCRIPT(begin_passives_showcase);

KV_DECLARE_SCRIPT(instance_create);
KV_DECLARE_SCRIPT(generate_enemy);
KV_DECLARE_SCRIPT(enemy_has_ability);
KV_DECLARE_SCRIPT(scr_calculate_advance_behaviour_chance);
KV_DECLARE_SCRIPT(AI_aim);
KV_DECLARE_SCRIPT(die_get_y);
KV_DECLARE_SCRIPT(create_wound_buttons);

KV_GLOBAL(g_die_row_xstart);
KV_GLOBAL(g_die_row_ystart);
KV_GLOBAL(g_die_row_xstep);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_AI_level);
KV_GLOBAL(challenge);
KV_GLOBAL(finale_progression);
KV_VARIABLE(original_difficulty);
KV_VARIABLE(ai_advanced_behaviour);
KV_VARIABLE(enemy_passive_interrupts_showcase);
KV_VARIABLE(passives_triggered_descriptions);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(plus);

namespace {

constexpr int32_t kObjNest = 82;
constexpr int32_t kEnemyNestX = 292;
constexpr int32_t kCorruptAbility = 5;

// The opponent's abilities, and how much of its AI runs; Greed comes in as the necromancer
// until the finale brings it.
void SetUpEnemy(ksl::Context& ksl) {
  ksl::Value name = battle::At(ksl.global[v_g_character_name].Get(), battle::kEnemy);
  if (name == ksl::Value("greed") && ksl.global[v_finale_progression].Get() < ksl::Value(2)) name = "necromancer";
  ksl.Call(ksl_Script_generate_enemy, name);
  ksl.global[v_g_AI_level] = ksl.Call(ksl_Script_enemy_has_ability, kCorruptAbility).Truth() ? 2 : 1;
}

// A minus and a plus button at the left end of each of the hero's stat rows.
void CreateStaminaButtons(ksl::Context& ksl) {
  const ksl::Value x = ksl.global[v_g_die_row_xstart].Get();
  for (int32_t stat = 0; stat < battle::kNestStats; ++stat) {
    const ksl::Value y = ksl.Call(ksl_Script_die_get_y, stat);
    for (const bool plus : {false, true}) {
      const ksl::Value button =
          ksl.Call(ksl_Script_instance_create, x - ksl::Value(plus ? 48 : 57), y, battle::kObjStaminaBtn);
      ksl.With(button, [&] {
        ksl.self[v_type] = stat;
        ksl.self[v_plus] = plus;
      });
    }
  }
}

}  // namespace

KV_OBJECT_EVENT(obj_battle, Create, 0) {
  // The battle's own rows (another screen may have laid dice out elsewhere).
  ksl.global[v_g_die_row_xstart] = 188;
  ksl.global[v_g_die_row_ystart] = 14;
  ksl.global[v_g_die_row_xstep] = 104;
  ksl.self[v_original_difficulty] = ksl.global[v_g_difficulty].Get();
  ksl.Call(ksl_Script_battle_state_reset);
  if (!ksl.global[v_challenge].Get().Truth()) SetUpEnemy(ksl);
  ksl.Call(ksl_Script_set_anim_state, battle::kEnemy, "_idle");
  ksl.Call(ksl_Script_set_anim_state, battle::kHero, "_idle");
  ksl.self[v_enemy_passive_interrupts_showcase] = true;
  ksl.self[v_passives_triggered_descriptions] = false;
  ksl.Call(ksl_Script_begin_passives_showcase);
  for (int32_t k = 0; k < battle::kNestStats; ++k) {
    for (int32_t side = battle::kHero; side <= battle::kEnemy; ++side) {
      const ksl::Value nest =
          ksl.Call(ksl_Script_instance_create, side * kEnemyNestX, ksl.Call(ksl_Script_die_get_y, k), kObjNest);
      ksl.With(nest, [&] {
        ksl.self[v_alignment] = side;
        ksl.self[v_type] = k;
      });
    }
  }
  ksl.Call(ksl_Script_create_wound_buttons);
  CreateStaminaButtons(ksl);
  ksl.self[v_ai_advanced_behaviour] = ksl.Call(ksl_Script_scr_calculate_advance_behaviour_chance);
  ksl.Call(ksl_Script_AI_aim);
}
