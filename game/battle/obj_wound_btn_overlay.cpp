// obj_wound_btn_overlay, Draw: the battle's speech-bubble tooltip, and a warning sign on the
// hovered hero attack when choosing it now would go wrong: a connecting attack that cannot
// break the enemy's DEF, or an attack whose price in stamina or gold does not suit the moment.
#include <cmath>

#include "game/battle/BattleState.h"
#include "runtime/Files/Code/KSLGraphics.h"

KV_GLOBAL(g_battle_ui_visible);
KV_GLOBAL(g_wound_id);
KV_GLOBAL(g_wound_should_connect);
KV_GLOBAL(g_stat_value);
KV_GLOBAL(g_gold);
KV_GLOBAL(g_gold_robbed);
KV_GLOBAL(g_challenge_mode);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(alignment);
KV_VARIABLE(type);
KV_VARIABLE(x);
KV_VARIABLE(y);

KV_DECLARE_SCRIPT(draw_speech_bubble);
KV_DECLARE_SCRIPT(get_stat_value);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kWarningSprite = 91;
constexpr int32_t kStaminaAttack = 7;
constexpr int32_t kRobberyAttack = 1;
constexpr int32_t kBribeAttack = 13;

bool Warns(ksl::Context& ksl, int32_t slot) {
  auto& g = ksl.global;
  const Value attack = Cell(ksl, v_g_wound_id, kHero, slot);
  if (Cell(ksl, v_g_wound_should_connect, kHero, slot).Truth() &&
      !(ksl.Call(ksl_Script_get_stat_value, kAtk, kHero) > ksl.Call(ksl_Script_get_stat_value, kDef, kEnemy))) {
    return true;
  }
  if (attack == Value(kStaminaAttack) && Cell(ksl, v_g_stat_value, kSta, kHero) > Value(3)) return true;
  if (attack == Value(kRobberyAttack) &&
      (g[v_g_gold_robbed].Get() > Value(6) || (g[v_g_challenge_mode].Get().Truth() && g[v_g_gold].Get() >= Value(20)))) {
    return true;
  }
  return attack == Value(kBribeAttack) && g[v_g_gold].Get() < Value(10);
}

}  // namespace

KV_OBJECT_EVENT(obj_wound_btn_overlay, Draw, 0) {
  if (!ksl.global[v_g_battle_ui_visible].Get().Truth()) return;
  ksl.Call(ksl_Script_draw_speech_bubble);
  ksl.With(kObjWoundBtn, [&] {
    auto& b = ksl.self;
    if (!b[v_mouseover].Get().Truth() || b[v_alignment].Get() != Value(kHero)) return;
    if (!Warns(ksl, Index(b[v_type].Get()))) return;
    ksl::DrawSprite(ksl, kWarningSprite, std::floor(b[v_mouseover_time].Get().Real() / 2), b[v_x].Get().Real() + 61,
                    b[v_y].Get().Real());
  });
}
