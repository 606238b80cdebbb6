// set_enemy_stats_challenge_mode(id): a challenge run's enemy, the hero's own nest stats with
// stamina 2 and life 3 (the bosses keep their story stats) plus extra points by challenge level
// and tier: every even point on the hero's focus stat, every odd one on another nest stat.
// Small enemies end with a life of 2.
#include <string>

#include "game/enemies/EnemyStats.h"
#include "game/enemies/Roster.h"
#include "game/enemies/WholeValue.h"
#include "runtime/Files/Code/KSL.h"

// Builds the stats in three steps whose order matters: a base array, the extra points added to it
// one at a time, and last a fixed life for the enemies that have one. It and set_enemy_stats call
// each other: that script hands challenge runs over to this one, and this one goes back to it for
// enemies that keep their story stats.
KV_GLOBAL(set_enemy_stats_challenge_mode);
KV_GLOBAL(get_challenge_mode_level);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_dungeon_floor);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(array_create);
KV_FUNCTION(choose);

KV_DECLARE_SCRIPT(get_char_stats);
KV_DECLARE_SCRIPT(get_challenge_mode_level);
KV_DECLARE_SCRIPT(get_challenge_tier_by_enemy);
KV_DECLARE_SCRIPT(set_enemy_stats);

using ksl::Value;

namespace {

// The extra points by level (1..5; 0 undefined) for a tier step of 0 and for any other.
int32_t ExtraPoints(const Value& level, bool firstTier) {
  static constexpr int32_t kFirst[] = {0, 2, 3, 4, 5, 5};
  static constexpr int32_t kOther[] = {0, 2, 2, 3, 4, 4};
  const int32_t found = enemies::WholeIn(level, 1, 5);
  // WholeIn's negative answer for a level outside 1 to 5 is turned into entry 0, which gives no
  // points.
  const int32_t l = found < 0 ? 0 : found;
  return firstTier ? kFirst[l] : kOther[l];
}

Value Text(ksl::Context& ksl, const Value& v) { return ksl.Call(f_string, v); }

}  // namespace

KV_SCRIPT(set_enemy_stats_challenge_mode) {
  const Value& id = args[0];
  const Value hero = ksl.global[v_g_character_class].Get();
  Value heroStats[4];
  for (int32_t s = 0; s < 4; ++s) heroStats[s] = ksl.Call(ksl_Script_get_char_stats, hero, s);
  // An id without a tier answers false, which counts as 0.
  const double tierStep = ksl.Call(ksl_Script_get_challenge_tier_by_enemy, id).Real() - 1;
  const Value level = ksl.Call(ksl_Script_get_challenge_mode_level);
  // The step is added on top of the table value. At level 3, tier 1 gets 4 + 0 = 4 points, tier 2
  // gets 3 + 1 = 4 and tier 4 gets 3 + 3 = 6. An id without a tier has step -1 and gets 3 - 1 = 2;
  // a total of 0 or less skips the loop below.
  const int32_t extra = ExtraPoints(level, tierStep == 0) + int32_t(tierStep);

  const enemies::Combatant* combatant = enemies::FindCombatant(id);
  Value stats;
  // An enemy that is not in the roster takes the hero's stats as well.
  if (combatant == nullptr || !combatant->challengeStoryStats) {
    ksl.Call(f_show_debug_message, "getting champ stats as base");
    stats = ksl.Call(f_array_create, enemies::kStatsSize, 0);
    for (int32_t s = 0; s < 4; ++s) RValue_Assign(Array_WriteElement(stats.Raw(), s), heroStats[s].Raw());
    RValue_Assign(Array_WriteElement(stats.Raw(), 4), Value(2).Raw());
    RValue_Assign(Array_WriteElement(stats.Raw(), 5), Value(3).Raw());
  } else {
    ksl.Call(f_show_debug_message, "getting original story mode stats as base");
    // The last argument asks for the story stats, which keeps set_enemy_stats from handing the
    // call straight back here; without it the two would call each other without end.
    stats = ksl.Call(ksl_Script_set_enemy_stats, id, false, false, true);
  }
  static constexpr int32_t kFocusByHero[] = {1, 0, 3, 3};
  const int32_t c = enemies::WholeIn(hero, 0, 3);
  // A hero outside 0 to 3 uses the focus of hero 0.
  const int32_t focus = c < 0 ? kFocusByHero[0] : kFocusByHero[c];
  ksl.Call(f_show_debug_message, Text(ksl, id) + Value(" extra_stats--") + Text(ksl, extra) + Value("--floor:") +
                                     Text(ksl, ksl.global[v_g_dungeon_floor].Get()));
  // With 5 points, numbers 2 and 4 go to the focus stat and 1, 3 and 5 are drawn, so the focus
  // gains 2 and the others share 3.
  for (int32_t i = 1; i <= extra; ++i) {
    ksl.Call(f_show_debug_message, Value("assigned_stats--") + Text(ksl, i));
    int32_t pick = focus;
    if (i % 2 == 1) {
      // Draws again until the stat differs from the focus, leaving the other three equally likely;
      // the same one may come up for several points.
      do {
        pick = ksl.Call(f_choose, 0, 1, 2, 3).Int();
      } while (pick == focus);
    }
    ksl.Call(f_show_debug_message, Value("Picked stat for enemy: ") + Text(ksl, id) + Value(" with tier:") +
                                       Text(ksl, tierStep) + Value(" assignment--") + Text(ksl, i) + Value("/") +
                                       Text(ksl, extra) + Value("---") + Text(ksl, pick));
    RValue* cell = Array_WriteElement(stats.Raw(), pick);
    RValue_Assign(cell, (Value(cell) + Value(1)).Raw());
  }
  // Replaces the life of either base. The points above only reach entries 0 to 3, so none of them
  // is lost here.
  if (combatant != nullptr && combatant->challengeLife) {
    RValue_Assign(Array_WriteElement(stats.Raw(), enemies::kLife), Value(*combatant->challengeLife).Raw());
  }
  ksl.Call(f_show_debug_message, "FINAL STATS for this enemy--");
  ksl.Call(f_show_debug_message, stats);
  return stats;
}

KV_GLOBAL_SCRIPT(set_enemy_stats_challenge_mode) {
  ksl.self[v_set_enemy_stats_challenge_mode] = ksl.Method(ksl_Script_set_enemy_stats_challenge_mode, ksl.self.Object());
  // The level script is bound here too, next to this file's own.
  ksl.self[v_get_challenge_mode_level] = ksl.Method(ksl_Script_get_challenge_mode_level, ksl.self.Object());
  return Value();
}
