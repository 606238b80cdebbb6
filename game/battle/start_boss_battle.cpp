// start_boss_battle([kind = 0]): from the map screen, the way into a boss fight: the run's boss
// flags, the map controller's transit countdown (it closes the shutters toward the battle room)
// and the boss music at once. Kind 1 is the necromancer, 2 the greed, any other the normal boss;
// the map controller keeps the kind as given.
#include "game/battle/BattleState.h"

KV_GLOBAL(start_boss_battle);
KV_GLOBAL(boss);
KV_GLOBAL(boss_music);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_bg_object);
KV_GLOBAL(finale_progression);
KV_VARIABLE(boss_transit_countdown);
KV_VARIABLE(boss_transit_dur);
KV_VARIABLE(boss_transit_type);
KV_FUNCTION(ds_list_clear);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(trace);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(sound_play);

using ksl::Value;
using namespace battle;

namespace {

constexpr int32_t kNecromancer = 1;
constexpr int32_t kGreed = 2;
constexpr int32_t kBossFloor = 4;
constexpr int32_t kNormalBossMusic = 124;
constexpr int32_t kNormalBossSound = 148;
constexpr int32_t kNecromancerMusic = 173;
constexpr int32_t kGreedStoryMusic = 186;
constexpr int32_t kGreedChallengeMusic = 23;

}  // namespace

KV_SCRIPT(start_boss_battle) {
  auto& g = ksl.global;
  const Value kind = args[0].IsUndefined() ? Value(0) : args[0];
  const bool challengeRun = g[v_g_challenge_mode].Get().Truth();
  g[v_boss_music] = true;
  // The story's second chapter has its boss on the floor the run is on.
  if (challengeRun || ksl.Call(ksl_Script_get_chapter) != Value(2)) {
    if (!challengeRun) g[v_g_dungeon_floor] = kBossFloor;
    g[v_boss] = true;
  }
  ksl.With(kObjMap, [&] {
    ksl.self[v_boss_transit_countdown] = ksl.self[v_boss_transit_dur].Get();
    ksl.self[v_boss_transit_type] = kind;
  });
  ksl.Call(f_ds_list_clear, g[v_g_bg_object].Get());

  const Value type = FirstField(ksl, kObjMap, v_boss_transit_type);
  if (type == Value(kNecromancer)) {
    ksl.Call(ksl_Script_trace, "start_boss_battle: necromancer");
    ksl.Call(ksl_Script_bgm_play, kNecromancerMusic, true);
  } else if (type == Value(kGreed)) {
    ksl.Call(ksl_Script_trace, "start_boss_battle: greed");
    g[v_finale_progression] = challengeRun ? 3 : 1;
    ksl.Call(ksl_Script_bgm_play, challengeRun ? kGreedChallengeMusic : kGreedStoryMusic, true);
  } else {
    ksl.Call(ksl_Script_trace, "start_boss_battle: normal");
    ksl.Call(ksl_Script_bgm_play, kNormalBossMusic, true);
    ksl.Call(ksl_Script_sound_play, kNormalBossSound);
  }
  return Value();
}

KV_GLOBAL_SCRIPT(start_boss_battle) {
  ksl.self[v_start_boss_battle] = ksl.Method(ksl_Script_start_boss_battle, ksl.self.Object());
  return Value();
}
