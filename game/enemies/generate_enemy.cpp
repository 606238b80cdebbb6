// generate_enemy(id): what an opponent brings to a battle beyond its stats and attacks: its impact
// frame, its innate ability, the extra abilities of bosses and corrupted enemies, the opponents'
// passive icons, its resistance to bombs and the first tutorial battles' adjustments.
#include "game/enemies/EnemyAbilities.h"
#include "game/enemies/Roster.h"

KV_GLOBAL(generate_enemy);
KV_GLOBAL(test_current_enemy);
KV_GLOBAL(g_character_name);
KV_GLOBAL(bomb_res);
KV_GLOBAL(g_impact_frame);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(boss);
KV_GLOBAL(in_building);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(g_tutorial_progression);
KV_GLOBAL(g_base_value);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_body);
KV_VARIABLE(fleet_mon_passive);
KV_VARIABLE(greeds_passive_shown);
KV_VARIABLE(alarm);
KV_FUNCTION(string_pos);
KV_FUNCTION(show_debug_message);

KV_DECLARE_SCRIPT(add_enemy_ability);
KV_DECLARE_SCRIPT(create_status_effect);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace battle;
using namespace enemies;

namespace {

// The description has no field: ShowPassive reads it from the text right after the name, so 3063
// is described by 3064. A new passive needs its two texts next to each other.
struct Passive {
  int32_t index;
  int32_t nameText;
};
constexpr Passive kFleetPassives[] = {{34, 3063}, {32, 3065}};
constexpr Passive kGreedPassive = {33, 3069};

void ShowPassive(ksl::Context& ksl, const Passive& passive) {
  ksl.Call(ksl_Script_create_status_effect, passive.index, ksl.Call(ksl_Script_gtxt, passive.nameText),
           ksl.Call(ksl_Script_gtxt, passive.nameText + 1), kEnemy);
}

// Marks the field on each kObjBattle instance, because With runs the body with self switched to
// the instance.
void SetOnEveryBattle(ksl::Context& ksl, const ksl::Name& field) {
  ksl.With(kObjBattle, [&] { ksl.self[field] = true; });
}

// The first tutorial battles: a weak first opponent, and the stamina the lessons need.
void TutorialAdjustments(ksl::Context& ksl) {
  // Read once, so one call applies at most one lesson's changes; a step other than 1, 4 or 8
  // changes nothing.
  const Value step = ksl.global[v_g_tutorial_progression].Get();
  if (step == Value(1)) {
    // Both loops include their upper bound, and they write only the cells of the kEnemy side.
    for (int32_t stat = kAtk; stat <= kSpd; ++stat) SetCell(ksl, v_g_base_value, stat, kEnemy, 1);
    for (int32_t slot = 1; slot <= 7; ++slot) SetCell(ksl, v_g_body, slot, kEnemy, false);
    SetCell(ksl, v_g_stat_value, kSta, kEnemy, 0);
  } else if (step == Value(4)) {
    SetCell(ksl, v_g_stat_value, kSta, kEnemy, 2);
  } else if (step == Value(8)) {
    SetCell(ksl, v_g_stat_value, kSta, kEnemy, 0);
  }
}

}  // namespace

KV_SCRIPT(generate_enemy) {
  const Value id = args[0];
  const Value chosen = ksl.global[v_test_current_enemy].Get();
  // Undefined and -4 both mean that nothing is chosen. A chosen value replaces only the stored
  // name of the enemy side; everything below still goes by id.
  if (!chosen.IsUndefined() && chosen != Value(-4)) ksl.global[v_g_character_name][kEnemy] = chosen;
  // Cleared first because the code below only ever sets it to true; without this the resistance of
  // an earlier opponent would carry over.
  ksl.global[v_bomb_res] = false;

  const Combatant* combatant = id.Kind() == KIND_STRING ? FindCombatant(id) : nullptr;
  // A row alone is not enough, it must also have an impact frame. "slade" and "chest" have rows
  // without one, so they take the unlisted path like an unknown id and leave g_impact_frame
  // untouched.
  const bool listed = combatant != nullptr && combatant->impactFrame;
  if (!listed) {
    ksl.Call(f_show_debug_message, "Could not load enemy. Enemy name unlisted");
  } else {
    // The roster counts frames from 1 and the global from 0: fleet's 12 is stored as 11.
    ksl.global[v_g_impact_frame][kEnemy] = *combatant->impactFrame - 1;
  }
  const int32_t ability = listed ? combatant->ability : kNoAbility;
  // Written even when it is kNoAbility, so the ability of the previous opponent does not linger.
  ksl.global[v_g_enemy_ability] = ability;
  if (ability != kNoAbility) ksl.Call(ksl_Script_add_enemy_ability, ability);

  const bool fleet = id == Value("fleet");
  if (fleet) {
    for (const Passive& passive : kFleetPassives) ShowPassive(ksl, passive);
    SetOnEveryBattle(ksl, v_fleet_mon_passive);
  }
  const bool boss = ksl.global[v_boss].Get().Truth();
  const bool graverobber = id == Value("graverobber");
  // string_pos answers 0 when the text is absent, so above 0 means that the id contains
  // "corrupted".
  if (boss || ksl.Call(f_string_pos, "corrupted", id) > Value(0) || graverobber) {
    if (!fleet) {
      // An id such as "corrupted_weasel" may have received this already as its innate ability;
      // add_enemy_ability returns early for one that is shown, so the repeated request adds no
      // second icon.
      ksl.Call(ksl_Script_add_enemy_ability, kCorruptAbility);
      if (boss) ksl.Call(ksl_Script_add_enemy_ability, kBossAbility);
    }
    // Outside the fleet test on purpose of the rule: fleet as a boss skips the two abilities but
    // still resists bombs, while graverobber gets the ability and no resistance, even as a boss.
    if (!graverobber) ksl.global[v_bomb_res] = true;
  }
  // The flag set below makes this happen once per battle object: a second call for greed finds it
  // true and adds no icon.
  if (id == Value("greed") && !FirstField(ksl, kObjBattle, v_greeds_passive_shown).Truth()) {
    ShowPassive(ksl, kGreedPassive);
    SetOnEveryBattle(ksl, v_greeds_passive_shown);
  }
  ksl.global[v_in_building] = false;
  ksl.global[v_dice_drafted] = 0;
  TutorialAdjustments(ksl);
  ksl.With(kObjHearts, [&] { ksl.self[v_alarm][0] = 1; });
  return Value();
}

KV_GLOBAL_SCRIPT(generate_enemy) {
  ksl.self[v_generate_enemy] = ksl.Method(ksl_Script_generate_enemy, ksl.self.Object());
  return Value();
}
