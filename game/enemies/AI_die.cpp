// AI_die(): what follows the enemy's defeat once its callers set its death animation: the death
// cry, the end of the battle's pending steps, the victory music, the stamina of item 84, the
// records of beaten opponents, the achievements of the first and the last opponent, and the
// timer that closes the battle; after "greed" the finale begins. A mutual defeat (the hero at
// as many wounds as lives) stops after the pending steps: the hero's defeat ends the battle instead.
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"
#include "game/setup/ObjectIndices.h"

KV_GLOBAL(AI_die);
KV_GLOBAL(g_character_name);
KV_GLOBAL(g_enemy_ability);
KV_GLOBAL(g_greed_voracity_pause);
KV_GLOBAL(g_wounds);
KV_GLOBAL(g_life);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_difficulty);
KV_GLOBAL(g_difficulty_changed);
KV_GLOBAL(g_total_deaths);
KV_GLOBAL(g_total_amsidian_used);
KV_GLOBAL(g_paused);
KV_GLOBAL(challenge);
KV_GLOBAL(boss_music);
KV_GLOBAL(boss);
KV_GLOBAL(boss_slain);
KV_GLOBAL(fleet_defeated);
KV_GLOBAL(kohler_defeated_dialogue_played);
KV_VARIABLE(is_dice_VFX);
KV_VARIABLE(anim_speed);
KV_VARIABLE(wait);
KV_VARIABLE(alarm);
KV_VARIABLE(artemis_passive_triggered);
KV_VARIABLE(parallax_speed);
KV_VARIABLE(bg_focus_side);
KV_FUNCTION(string_pos);
KV_FUNCTION(asset_get_index);

KV_DECLARE_SCRIPT(sound_play);
KV_DECLARE_SCRIPT(sound_stop);
KV_DECLARE_SCRIPT(bgm_play);
KV_DECLARE_SCRIPT(inv_count);
KV_DECLARE_SCRIPT(buff_stamina);
KV_DECLARE_SCRIPT(set_icon_shine);
KV_DECLARE_SCRIPT(award_achievement);
KV_DECLARE_SCRIPT(advance_finale_progression);

using ksl::Value;
using namespace battle;

namespace {

using namespace assets;
constexpr int32_t kMusicVictory = 8;
constexpr int32_t kMusicChallengeVictory = 116;
constexpr int32_t kMusicBossVictory = 129;
constexpr int32_t kMusicFinale = 119;
constexpr int32_t kStaminaItem = 84;
constexpr int32_t kEndAlarm = 0;
constexpr int32_t kFadeAlarm = 2;
constexpr int32_t kEndSteps = 150;
constexpr int32_t kKohlerEndSteps = 200;
constexpr int32_t kGreedEndSteps = 540;
constexpr int32_t kGreedChallengeEndSteps = 350;
constexpr double kBossBgSpeed = 0.9;

bool Flag(ksl::Context& ksl, const ksl::Name& global) { return ksl.global[global].Get().Truth(); }

void DeathCry(ksl::Context& ksl, const Value& name) {
  if (ksl.Call(f_string_pos, "_digger", name) > Value(0)) {
    ksl.Call(ksl_Script_sound_play, kSoundDiggerDeath);
    return;
  }
  ksl.Call(ksl_Script_sound_play, ksl.Call(f_asset_get_index, Value("snd_") + name + Value("_death")));
}

// The last opponent's achievements, in their order; none in a challenge run.
void GreedAchievements(ksl::Context& ksl) {
  if (Flag(ksl, v_g_challenge_mode)) return;
  ksl.Call(ksl_Script_award_achievement, "CHAPTER_6");
  if (!Flag(ksl, v_g_difficulty_changed) && ksl.global[v_g_difficulty].Get() == Value(2)) {
    ksl.Call(ksl_Script_award_achievement, "HARD");
  }
  if (ksl.global[v_g_total_deaths].Get() == Value(0)) ksl.Call(ksl_Script_award_achievement, "ONE_SHOT");
  if (ksl.global[v_g_total_amsidian_used].Get() == Value(0)) ksl.Call(ksl_Script_award_achievement, "NO_AMSIDIAN");
}

}  // namespace

KV_SCRIPT(AI_die) {
  const Value name = At(ksl.global[v_g_character_name].Get(), kEnemy);
  const bool greed = name == Value("greed");
  DeathCry(ksl, name);
  ksl.With(kObjFx, [&] {
    if (!ksl.self[v_is_dice_VFX].Get().Truth()) return;
    ksl.self[v_anim_speed] = 3;
    ksl.self[v_is_dice_VFX] = false;
  });
  ksl.With(kObjBattle, [&] { ksl.self[v_wait] = -1; });
  ksl.With(kObjControl, [&] { ksl.self[v_alarm][6] = -1; });
  ksl.global[v_g_enemy_ability] = -1;
  ksl.global[v_g_greed_voracity_pause] = false;

  // The hero is dead at as many wounds as lives, as the damage rules judge it: an armoured
  // hero (four lives) who wins at three wounds lives on and wins.
  if (At(ksl.global[v_g_wounds].Get(), kHero) >= At(ksl.global[v_g_life].Get(), kHero) &&
      !FirstField(ksl, kObjBattle, v_artemis_passive_triggered).Truth()) {
    return Value();
  }

  int32_t track = kMusicVictory;
  if (Flag(ksl, v_challenge)) track = kMusicChallengeVictory;
  if (Flag(ksl, v_boss_music)) track = kMusicBossVictory;
  if (!greed) ksl.Call(ksl_Script_bgm_play, track, 1);

  bool fading = false;
  ksl.With(kObjBattle, [&] { fading = fading || ksl.self[v_alarm][kFadeAlarm].Get() > Value(0); });
  if (fading) return Value();

  const Value count = ksl.Call(ksl_Script_inv_count, kStaminaItem);
  if (!Flag(ksl, v_challenge) && count != Value(0)) {
    ksl.Call(ksl_Script_buff_stamina, kHero, count);
    ksl.Call(ksl_Script_set_icon_shine, true, kStaminaItem, kHero);
  }
  if (Flag(ksl, v_boss)) {
    ksl.global[v_boss] = false;
    ksl.global[v_boss_slain] = true;
    ksl.With(kObjBg, [&] { ksl.self[v_parallax_speed] = kBossBgSpeed; });
  }
  if (name == Value("fleet")) ksl.global[v_fleet_defeated] = true;

  ksl.With(kObjBattle, [&] {
    ksl.self[v_alarm][kEndAlarm] = kEndSteps;
    if (name == Value("kohler")) {
      ksl.global[v_kohler_defeated_dialogue_played] = ksl.global[v_g_challenge_mode].Get();
      if (!Flag(ksl, v_g_challenge_mode)) ksl.Call(ksl_Script_award_achievement, "CHAPTER_1");
      ksl.Call(ksl_Script_sound_stop, kSoundKohlerTheme);
      ksl.self[v_alarm][kEndAlarm] = kKohlerEndSteps;
    }
    if (greed) {
      ksl.self[v_alarm][kEndAlarm] = Flag(ksl, v_g_challenge_mode) ? kGreedChallengeEndSteps : kGreedEndSteps;
      GreedAchievements(ksl);
    }
  });

  if (greed) {
    ksl.Call(ksl_Script_bgm_play, kMusicFinale);
    ksl.global[v_g_paused] = true;
    ksl.Call(ksl_Script_advance_finale_progression);
    ksl.With(kObjBg, [&] { ksl.self[v_bg_focus_side] = 0; });
  }
  return Value();
}

KV_GLOBAL_SCRIPT(AI_die) {
  ksl.self[v_AI_die] = ksl.Method(ksl_Script_AI_die, ksl.self.Object());
  return Value();
}
