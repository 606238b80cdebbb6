// obj_town, User event 3: the town's progress, recounted when the town room starts: the quests
// finished and the buildings introduced (all three from chapter 3 on), and how far the town is
// corrupted (begun in chapter 5 or at the fourth chapter's step 30003, complete in chapter 6; it
// never goes back).
#include "game/town/TownScreen.h"

KV_GLOBAL(g_quests_completed);
KV_GLOBAL(g_buildings_introduced);
KV_GLOBAL(g_quest_intro);
KV_GLOBAL(g_quest_progression);
KV_GLOBAL(g_town_corruption_level);
KV_VARIABLE(town_corruption_underway);

KV_DECLARE_SCRIPT(get_chapter);

using ksl::Value;
using namespace town;

KV_OBJECT_EVENT(obj_town, Other, 13) {
  int32_t finished = 0, introduced = 0;
  const Value intro = ksl.global[v_g_quest_intro].Get();
  for (int32_t i = 0; i < 3; ++i) {
    const Value stage = At(intro, i);
    finished += stage >= Value(4) ? 1 : 0;
    introduced += stage == Value(5) ? 1 : 0;
  }
  const Value chapter = ksl.Call(ksl_Script_get_chapter);
  if (chapter > Value(2)) finished = introduced = 3;
  ksl.global[v_g_quests_completed] = finished;
  ksl.global[v_g_buildings_introduced] = introduced;
  if (chapter >= Value(5)) ksl.self[v_town_corruption_underway] = true;
  if (chapter >= Value(6)) {
    ksl.global[v_g_town_corruption_level] = 2;
  } else if (chapter == Value(5) || ksl.global[v_g_quest_progression].Get() == Value(30003)) {
    ksl.global[v_g_town_corruption_level] = 1;
  }
}
