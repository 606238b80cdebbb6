// set_enemy_stats(id, [swap_one_stat], [subtract_one_hp], [story_stats]): a new array of an
// enemy's starting ATK, DEF, ACC, SPD, STA and life by chapter and hero, one stat raised on hard
// difficulty past the first quest, optionally one random nest stat or the life lowered by one.
// In a challenge run the challenge stats answer instead, unless the story stats are asked for.
// An id or hero the table has no row for gets the fallback row (logged), so the later steps
// always find six entries.
#include <string>

#include "game/enemies/EnemyStats.h"
#include "game/enemies/WholeValue.h"

KV_GLOBAL(set_enemy_stats);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_character_class);
KV_GLOBAL(g_current_quest);
KV_GLOBAL(g_difficulty);
KV_FUNCTION(show_debug_message);
KV_FUNCTION(string);
KV_FUNCTION(array_create);
KV_FUNCTION(random_range);
KV_FUNCTION(irandom_range);

KV_DECLARE_SCRIPT(get_chapter);
KV_DECLARE_SCRIPT(set_enemy_stats_challenge_mode);

using ksl::Value;
using enemies::WholeIn;

KV_SCRIPT(set_enemy_stats) {
  const Value& id = args[0];
  const bool swapOneStat = args[1].Truth();
  const bool subtractOneHp = args[2].Truth();
  const bool storyStats = args[3].Truth();
  if (ksl.global[v_g_challenge_mode].Get().Truth() && !storyStats) {
    return ksl.Call(ksl_Script_set_enemy_stats_challenge_mode, id);
  }
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  ksl.Call(f_show_debug_message, Value("current chapter----------") + ksl.Call(f_string, chapter));

  const std::string name = id.Kind() == KIND_STRING ? id.Text() : "";
  const int32_t hero = WholeIn(ksl.global[v_g_character_class].Get(), 0, 3);
  bool listed = false;
  const enemies::EnemyStatsRow* row = enemies::FindEnemyStatsRow(name.c_str(), WholeIn(chapter, 1, 6), hero, &listed);
  if (row != nullptr && name == "fleet") {
    static const char* const kTraces[4] = {nullptr, "loading Fleet vs Hamir stats", "loading Fleet vs Slade stats",
                                           "loading Fleet vs Artemis stats"};
    if (hero > 0) ksl.Call(f_show_debug_message, kTraces[hero]);
  }
  if (row == nullptr) {
    ksl.Call(f_show_debug_message, "Could not load enemy _stats. Enemy name unlisted");
    row = &enemies::kFallbackStatsRow;
  }
  Value stats = ksl.Call(f_array_create, enemies::kStatsSize, 0);
  for (int32_t i = 0; i < enemies::kStatsSize; ++i) {
    RValue_Assign(Array_WriteElement(stats.Raw(), i), Value(row->At(i)).Raw());
  }
  auto entry = [&stats](int32_t i) { return Array_WriteElement(stats.Raw(), i); };

  if (!ksl.global[v_g_challenge_mode].Get().Truth() && ksl.global[v_g_current_quest].Get() > Value(1) &&
      ksl.global[v_g_difficulty].Get() == Value(2)) {
    entry(row->hard)->real += 1;
  }
  const Value prob = ksl.Call(f_random_range, 0, 100);
  ksl.Call(f_show_debug_message, Value("prob-----") + ksl.Call(f_string, prob));
  if (swapOneStat) {
    ksl.Call(f_show_debug_message, "SWAP ONE STAT TRIGGERED-----");
    const int32_t i = ksl.Call(f_irandom_range, 0, 3).Int();
    RValue* cell = entry(i);
    cell->real -= 1;
    if (cell->real < 0) cell->real = 0;
    if (cell->real > 10) cell->real = 10;
  }
  if (subtractOneHp) {
    ksl.Call(f_show_debug_message, "SUBSTRACT ONE HP TRIGGERED-----");
    entry(enemies::kLife)->real -= 1;
  }
  return stats;
}

KV_GLOBAL_SCRIPT(set_enemy_stats) {
  ksl.self[v_set_enemy_stats] = ksl.Method(ksl_Script_set_enemy_stats, ksl.self.Object());
  return Value();
}
