// run_start(): a run leaves the town for the dungeon: the run's counters and flags start afresh,
// the town music fades, the map room is asked for, the controller generates the first floor on
// its next step, and the items the hero sets out with are marked as the run's starting ones.
#include "game/town/Town.h"

KV_GLOBAL(g_run_time);
KV_GLOBAL(g_total_food);
KV_GLOBAL(g_total_enemies);
KV_GLOBAL(g_gold_collected);
KV_GLOBAL(in_town);
KV_GLOBAL(quest_completed);
KV_GLOBAL(boss_slain);
KV_GLOBAL(g_inv_size);
KV_VARIABLE(alarm);
KV_VARIABLE(player);
KV_VARIABLE(equipable);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(starting);
KV_VARIABLE(textures_loaded);
KV_FUNCTION(room_goto);

KV_DECLARE_SCRIPT(bgm_stop);

using namespace town;

KV_SCRIPT(run_start) {
  ksl.Call(ksl_Script_bgm_stop);
  ksl.global[v_g_run_time] = 1;
  ksl.global[v_g_total_food] = 0;
  ksl.global[v_g_total_enemies] = 0;
  ksl.global[v_g_gold_collected] = 0;
  ksl.global[v_in_town] = false;
  ksl.global[v_quest_completed] = false;
  ksl.global[v_boss_slain] = false;
  // The room changes at the end of the frame: what follows still runs in the town.
  ksl.Call(f_room_goto, kRoomMap);
  ksl.With(kObjControl, [&] { ksl.self[v_alarm][3] = 1; });
  ksl.With(kObjInvBtn, [&] {
    auto& slot = ksl.self;
    if (!slot[v_player].Get().Truth() && !slot[v_equipable].Get().Truth()) return;
    const ksl::Value size = At(ksl.global[v_g_inv_size].Get(), slot[v_alignment].Get().Int());
    if (slot[v_type].Get() < size) slot[v_starting] = true;
  });
  ksl.With(kObjMap, [&] { ksl.self[v_textures_loaded] = false; });
  return ksl::Value();
}
