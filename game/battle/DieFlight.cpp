// The die's flight, which an enemy pick, a granted die or the return after voracity starts
// (AI_anim above 0): the die eases from its start to its target along the pick curve, half its
// speed a step, and lands.
#include "game/battle/BattleState.h"
#include "game/battle/DieStep.h"
#include "game/setup/AssetIndices.h"

KV_GLOBAL(g_AI_pick_curve);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(shield_of_courage);
KV_GLOBAL(ember_of_destruction);
KV_GLOBAL(dice_drafted);
KV_GLOBAL(draft);
KV_VARIABLE(AI_anim);
KV_VARIABLE(AI_anim_speed);
KV_VARIABLE(start_x);
KV_VARIABLE(start_y);
KV_VARIABLE(target_x);
KV_VARIABLE(target_y);
KV_VARIABLE(x);
KV_VARIABLE(y);
KV_VARIABLE(from_voracity);
KV_VARIABLE(from_buff);
KV_VARIABLE(init);
KV_VARIABLE(nest);
KV_VARIABLE(value);
KV_VARIABLE(next_value);
KV_VARIABLE(next_color);
KV_VARIABLE(color);
KV_VARIABLE(alignment);
KV_VARIABLE(draft_order);
KV_VARIABLE(alarm);
KV_VARIABLE(off_colour_rule_told);
KV_FUNCTION(animcurve_channel_evaluate);

KV_DECLARE_SCRIPT(die_add);
KV_DECLARE_SCRIPT(die_anim);
KV_DECLARE_SCRIPT(die_change_color);
KV_DECLARE_SCRIPT(get_gem);
KV_DECLARE_SCRIPT(vfx_create);
KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(toggle_gem_of_wind);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(attack_vfx_create);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(AI_use_stamina);
KV_DECLARE_SCRIPT(die_in_nest);
KV_DECLARE_SCRIPT(show_tooltip);
KV_DECLARE_SCRIPT(gtxt);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kEnemyRowsBelow = 100;  // a landing above this y is in the enemy's rows
constexpr int32_t kGemOfYellowDice = 7;
constexpr int32_t kGemOfWind = 3;
constexpr int32_t kYellowEatenSprite = 556;
constexpr int32_t kYellowEatenSound = 40;
using namespace assets;
constexpr int32_t kStaminaEater = 3;  // the enemy ability that turns yellow dice into stamina
constexpr int32_t kFirstDieYellow = 1;  // the enemy ability that turns its first die yellow
constexpr int32_t kShieldIcon = 15;
constexpr int32_t kEmberIcon = 14;
constexpr int32_t kStaminaIcon = 19;
constexpr int32_t kTextOffColourRule = 967;

// The first enemy die of a battle that lands off its colour says by what rule it may: a die
// showing more than 1 adds 1 to any nest, on either side (else the enemy's DEF seems to grow by
// a colour that is not its own).
void TellTheOffColourRule(ksl::Context& ksl) {
  if (ksl.Call(ksl_Script_die_in_nest, ksl.self[v_nest].Get(), true).Truth()) return;
  if (FirstField(ksl, kObjBattle, v_off_colour_rule_told).Truth()) return;
  ksl.With(kObjBattle, [&] { ksl.self[v_off_colour_rule_told] = true; });
  ksl.Call(ksl_Script_show_tooltip, ksl.Call(ksl_Script_gtxt, kTextOffColourRule));
}

bool EnemyRelic(ksl::Context& ksl, const ksl::Name& relic) { return At(ksl.global[relic].Get(), kEnemy).Truth(); }

// An enemy die lands in its row: the hero's gems and the enemy's passives act on it, then it joins
// its nest; the last die of a complete draft lets the enemy spread its stamina.
void LandEnemyDie(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value gem = ksl.Call(ksl_Script_get_gem);
  const Value colour = d[v_color].Get();
  if (gem == Value(kGemOfYellowDice) && colour == Value(kSta)) {
    ksl.Call(ksl_Script_vfx_create, d[v_x].Get(), d[v_y].Get(), kYellowEatenSprite, 4);
    d[v_alarm][0] = 4 * 4 + 1;
    ksl.Call(ksl_Script_sound_play, kYellowEatenSound);
  } else if (gem == Value(kGemOfWind) && d[v_value].Get() == Value(1)) {
    ksl.Call(ksl_Script_toggle_gem_of_wind);
  } else if (ksl.global[v_g_enemy_ability].Get() == Value(kStaminaEater) && colour == Value(kSta)) {
    ksl.Call(ksl_Script_die_anim, "_despawn");
    ksl.Call(ksl_Script_buff_stamina, kEnemy, d[v_value].Get());
    ksl.Call(ksl_Script_attack_vfx_create, kEnemy, kSta);
    ksl.Call(ksl_Script_set_icon_shine, false, kStaminaIcon, kEnemy);
  }
  const bool first = d[v_draft_order].Get() == Value(1);
  if (EnemyRelic(ksl, v_shield_of_courage) && first) {
    d[v_next_color] = kSta;
    ksl.Call(ksl_Script_set_icon_shine, false, kShieldIcon, kEnemy);
    ksl.Call(ksl_Script_die_change_color);
  } else if (colour == Value(5)) {
    ksl.Call(ksl_Script_die_change_color);
  }
  if (EnemyRelic(ksl, v_ember_of_destruction) && colour == Value(kAtk)) {
    const Value value = d[v_value].Get();
    if (value == Value(6)) ksl.Call(ksl_Script_buff_stamina, kEnemy, 1);
    if (value < Value(6)) {
      ksl.Call(ksl_Script_sound_play, kSoundRaise);
      ksl.Call(ksl_Script_die_anim, "_degrade");
      d[v_next_value] = value + Value(1);
    }
    ksl.Call(ksl_Script_set_icon_shine, false, kEmberIcon, kEnemy);
  }
  if (ksl.global[v_g_enemy_ability].Get() == Value(kFirstDieYellow) && first) {
    d[v_next_color] = kSta;
    ksl.Call(ksl_Script_die_change_color);
  }
  ksl.Call(ksl_Script_die_add, d[v_nest].Get(), d[v_value].Get(), kEnemy);
  TellTheOffColourRule(ksl);
  if (ksl.global[v_dice_drafted].Get() == Value(6) && ksl.global[v_draft].Get().Truth()) {
    ksl.Call(ksl_Script_AI_use_stamina, true);
  }
}

}  // namespace

void battle::FlyDie(ksl::Context& ksl) {
  auto& d = ksl.self;
  const Value c = ksl.Call(f_animcurve_channel_evaluate, ksl.global[v_g_AI_pick_curve].Get(), d[v_AI_anim].Get());
  d[v_x] = d[v_start_x] + (d[v_target_x] - d[v_start_x]) * c;
  d[v_y] = d[v_start_y] + (d[v_target_y] - d[v_start_y]) * c;
  d[v_AI_anim] = d[v_AI_anim] + d[v_AI_anim_speed] / Value(2);
  if (d[v_AI_anim].Get() < Value(1)) return;
  d[v_AI_anim] = 0;
  if (d[v_from_voracity].Get().Truth()) return;
  if (d[v_from_buff].Get().Truth() && !d[v_init].Get().Truth()) {
    d[v_init] = true;
    ksl.Call(ksl_Script_die_add, d[v_nest].Get(), d[v_value].Get(), d[v_alignment].Get());
    return;
  }
  if (d[v_y].Get() < Value(kEnemyRowsBelow)) {
    LandEnemyDie(ksl);
  } else {
    ksl.Call(ksl_Script_die_anim, "_despawn");
  }
}

