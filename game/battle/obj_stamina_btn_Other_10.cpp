// obj_stamina_btn, User event 0 (press): a plus press spends one stamina on the stat while the
// enemy lives, a minus press takes one back.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(g_stamina);
KV_GLOBAL(g_stat_value);
KV_VARIABLE(type);
KV_VARIABLE(plus);
KV_VARIABLE(click_time);
KV_FUNCTION(event_user);
KV_FUNCTION(instance_destroy);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(enemy_dead);
KV_DECLARE_SCRIPT(buff_stat_with_stamina);
KV_DECLARE_SCRIPT(tutorial_proceed);

using ksl::Value;
using namespace battle;

namespace {
using namespace assets;
}  // namespace

KV_OBJECT_EVENT(obj_stamina_btn, Other, 10) {
  auto& s = ksl.self;
  s[v_click_time] = 5;
  ksl.Call(ksl_Script_sound_play, kSoundGrab);
  if (!s[v_plus].Get().Truth()) {
    ksl.Call(f_event_user, 2);
    return;
  }
  const int32_t stat = Index(s[v_type].Get());
  if (!ksl.Call(ksl_Script_enemy_dead).Truth() && Cell(ksl, v_g_stamina, stat, kHero) < Value(9) &&
      Cell(ksl, v_g_stat_value, kSta, kHero) > Value(0)) {
    ksl.Call(ksl_Script_buff_stat_with_stamina, stat, kHero, 1);
    if (Cell(ksl, v_g_stamina, kAtk, kHero) == Value(3)) ksl.Call(ksl_Script_tutorial_proceed, 4);
  }
  ksl.With(kObjTutorialHighlight, [&] { ksl.Call(f_instance_destroy); });
}

// User event 2: one stamina die of the stat goes back to the pool.
KV_OBJECT_EVENT(obj_stamina_btn, Other, 12) {
  const int32_t stat = Index(ksl.self[v_type].Get());
  if (!ksl.Call(ksl_Script_enemy_dead).Truth() && Cell(ksl, v_g_stamina, stat, kHero) > Value(0)) {
    ksl.Call(ksl_Script_buff_stat_with_stamina, stat, kHero, -1);
  }
}
