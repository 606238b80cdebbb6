// handle_death(): the hero dies in a battle: the death cry, the music fades out, and either the
// conversation of a first defeat by kohler (while its tip is unseen) or the defeat: the fade 150
// steps later, no victory exit, the turn stopped, no second attack.
#include "game/battle/AttackRules.h"

KV_GLOBAL(handle_death);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_kohler_tip);
KV_GLOBAL(g_total_deaths);
KV_VARIABLE(alarm);
KV_VARIABLE(wait);

KV_DECLARE_SCRIPT(bgm_bookmark_clear);
KV_DECLARE_SCRIPT(bgm_stop);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kVictoryAlarm = 0;
constexpr int32_t kDefeatAlarm = 2;
constexpr int32_t kKohlerTalkAlarm = 3;
constexpr int32_t kSecondAttackAlarm = 6;
constexpr int32_t kSteps = 150;

}  // namespace

KV_SCRIPT(handle_death) {
  const Value names = ksl.global[v_g_character_name];
  PlayCombatantSound(ksl, kHero, "_death");
  ksl.Call(ksl_Script_bgm_bookmark_clear);
  ksl.Call(ksl_Script_bgm_stop);

  if (At(names, kEnemy) == Value("kohler") && !ksl.global[v_g_kohler_tip].Get().Truth()) {
    ksl.With(kObjBattle, [&] { ksl.self[v_alarm][kKohlerTalkAlarm] = kSteps; });
    return Value();
  }
  ksl.global[v_g_total_deaths] = true;
  ksl.With(kObjBattle, [&] {
    ksl.self[v_alarm][kDefeatAlarm] = kSteps;
    ksl.self[v_alarm][kVictoryAlarm] = -1;
    ksl.self[v_wait] = -1;
  });
  ksl.With(kObjControl, [&] { ksl.self[v_alarm][kSecondAttackAlarm] = -1; });
  return Value();
}

KV_GLOBAL_SCRIPT(handle_death) {
  ksl.self[v_handle_death] = ksl.Method(ksl_Script_handle_death, ksl.self.Object());
  return Value();
}
