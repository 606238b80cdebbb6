// tutorial_end(): the battle lesson is over: the battle HUD's panels go back to their places, the
// hero's statistics are worked out again and the run ends in the town. The stage stays where it
// is.
#include "game/tutorial/Tutorial.h"

KV_GLOBAL(g_stats_section_y);
KV_GLOBAL(g_wounds_section_x);
KV_GLOBAL(boss_slain);
KV_GLOBAL(returning_from_dungeon);

KV_DECLARE_SCRIPT(set_char_stats);
KV_DECLARE_SCRIPT(return_to_town);

KV_SCRIPT(tutorial_end) {
  auto& g = ksl.global;
  g[v_g_stats_section_y] = 2;
  g[v_g_wounds_section_x][0] = 14;
  g[v_g_wounds_section_x][1] = 466;
  g[v_boss_slain] = true;
  ksl.Call(ksl_Script_set_char_stats);
  ksl.Call(ksl_Script_return_to_town);
  g[v_returning_from_dungeon] = false;
  return ksl::Value();
}
