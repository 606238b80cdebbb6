// begin_passives_showcase(): on the battle controller, the opening banner that presents the
// enemy's passive icons left to right: 90 steps before it starts, 240 steps an entry, sliding in
// from 100 to the right and fading in; no banner when the enemy shows no icon.
#include <algorithm>
#include <vector>

#include "game/battle/BattleState.h"

KV_VARIABLE(alignment);
KV_VARIABLE(xstart);
KV_VARIABLE(id);
KV_VARIABLE(hud_passives_display);
KV_VARIABLE(hud_enemy_passives);
KV_VARIABLE(hud_show_description);
KV_VARIABLE(hud_triggered);
KV_VARIABLE(hud_passives_index);
KV_VARIABLE(hud_passives_timer_max);
KV_VARIABLE(hud_passives_timer);
KV_VARIABLE(hud_passives_countdown);
KV_VARIABLE(hud_passives_x_offset_def);
KV_VARIABLE(hud_passives_x_offset);
KV_VARIABLE(hud_passives_y_offset_def);
KV_VARIABLE(hud_passives_y_offset);
KV_VARIABLE(hud_passives_enter_rate);
KV_VARIABLE(hud_passives_exit_rate);
KV_VARIABLE(hud_passives_a);
KV_VARIABLE(hud_passives_a_rate);
KV_FUNCTION(array_create);
KV_FUNCTION(array_push);

using ksl::Value;
using namespace battle;

KV_SCRIPT(begin_passives_showcase) {
  // Holds an icon's id and position by value, so sorting and list building can run after the With
  // block, when self is the controller again.
  struct Icon {
    Value id;
    Value xstart;
  };
  std::vector<Icon> icons;
  ksl.With(kObjStatusEffect, [&] {
    // Inside With, self is the status effect, so its id and xstart have to be read here; effects
    // of the hero's side are skipped.
    if (ksl.self[v_alignment].Get() == Value(kEnemy)) icons.push_back({ksl.self[v_id].Get(), ksl.self[v_xstart].Get()});
  });
  // Icons sharing an xstart keep the order they were collected in: 300, 120, 120 becomes 120, 120,
  // 300 with the two 120s unswapped.
  std::stable_sort(icons.begin(), icons.end(), [](const Icon& a, const Icon& b) { return a.xstart < b.xstart; });

  // With no icons only this flag differs in kind: the arrays below are still created, empty, and
  // the counters still reset.
  ksl.self[v_hud_passives_display] = !icons.empty();
  const Value list = ksl.Call(f_array_create, 0);
  for (const Icon& icon : icons) ksl.Call(f_array_push, list, icon.id);
  ksl.self[v_hud_enemy_passives] = list;
  const int32_t count = int32_t(icons.size());
  // Both flag arrays run parallel to the sorted id list, one element per icon; three icons give
  // three true here and three false in hud_triggered.
  ksl.self[v_hud_show_description] = ksl.Call(f_array_create, count, true);
  ksl.self[v_hud_triggered] = ksl.Call(f_array_create, count, false);

  ksl.self[v_hud_passives_index] = 0;
  ksl.self[v_hud_passives_timer_max] = 240;
  ksl.self[v_hud_passives_countdown] = 90;
  // Copied from the maximum, which therefore has to be assigned first; the two offsets below
  // depend on their _def values in the same way.
  ksl.self[v_hud_passives_timer] = ksl.self[v_hud_passives_timer_max].Get();
  ksl.self[v_hud_passives_x_offset_def] = 100;
  ksl.self[v_hud_passives_x_offset] = ksl.self[v_hud_passives_x_offset_def].Get();
  ksl.self[v_hud_passives_y_offset_def] = -1;
  ksl.self[v_hud_passives_y_offset] = ksl.self[v_hud_passives_y_offset_def].Get();
  ksl.self[v_hud_passives_enter_rate] = 1.25;
  ksl.self[v_hud_passives_exit_rate] = 1.2;
  ksl.self[v_hud_passives_a] = 0;
  ksl.self[v_hud_passives_a_rate] = 0.05;
  return Value();
}
