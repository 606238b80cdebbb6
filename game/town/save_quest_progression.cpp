// save_quest_progression(): packs the stages of the chapter's quests into the progression:
// 10^count x (chapter - 1), plus the stages as decimal digits, slot 0 the ones digit. Only the
// chapters with quests (2 and 3) pack; elsewhere there is no count and nothing changes.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_quest_intro);
KV_FUNCTION(power);
KV_FUNCTION(real);

KV_DECLARE_SCRIPT(get_quest_count);
KV_DECLARE_SCRIPT(get_chapter);

KV_SCRIPT(save_quest_progression) {
  const ksl::Value count = ksl.Call(ksl_Script_get_quest_count);
  if (count.IsUndefined()) return ksl::Value();
  ksl::Value progression = ksl.Call(f_power, 10, count) * (ksl.Call(ksl_Script_get_chapter) - ksl::Value(1));
  ksl::Value weight = 1;
  for (int32_t i = 0; ksl::Value(i) < count; ++i) {
    progression += ksl.Call(f_real, ksl.global[v_g_quest_intro][i].Get()) * weight;
    weight = weight * ksl::Value(10);
  }
  ksl.global[v_g_quest_progression] = progression;
  return ksl::Value();
}
