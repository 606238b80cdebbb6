// descend(): the hero takes the floor's exit. The floor's food joins the run's, the keys of the
// floor are gone and the floor number grows. A challenge run follows its zones by floor, saves
// and has the game controller start the floor with a new map controller in the next step; a
// campaign floor starts at once with the same controller (the music stops on the way to floor 4).
#include "game/map/generation/Floor.h"

KV_GLOBAL(elevator_used);
KV_GLOBAL(g_total_food);
KV_GLOBAL(g_food);
KV_GLOBAL(g_dungeon_floor);
KV_GLOBAL(g_key_count);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(g_current_zone);
KV_GLOBAL(g_total_tiles_revealed);
KV_VARIABLE(alarm);
KV_VARIABLE(visited);
KV_FUNCTION(event_user);

KV_DECLARE_SCRIPT(bgm_stop);
KV_DECLARE_SCRIPT(generate_floor);

using ksl::Value;
using namespace floor_gen;

namespace {

// The zone a challenge run enters on the floor; -1: it keeps its zone.
int32_t ChallengeZone(const Value& floor) {
  constexpr int32_t kZones[][2] = {{4, 3}, {5, 4}, {7, 2}, {8, 5}};
  for (const auto& [f, zone] : kZones) {
    if (floor == Value(f)) return zone;
  }
  return -1;
}

}  // namespace

KV_SCRIPT(descend) {
  auto& g = ksl.global;
  g[v_elevator_used] = false;
  g[v_g_total_food] += g[v_g_food].Get();
  g[v_g_dungeon_floor] += 1;
  g[v_g_key_count] = 0;
  if (g[v_g_challenge_mode].Get().Truth()) {
    const int32_t zone = ChallengeZone(g[v_g_dungeon_floor].Get());
    if (zone >= 0) g[v_g_current_zone] = zone;
    ksl.With(kObjControl, [&] {
      ksl.self[v_alarm][3] = 1;
      ksl.Call(f_event_user, 2);
    });
  } else {
    if (g[v_g_dungeon_floor].Get() == Value(4)) ksl.Call(ksl_Script_bgm_stop);
    ksl.Call(ksl_Script_generate_floor);
  }
  ksl.With(kObjRoom, [&] {
    if (!ksl.self[v_visited].Get().Truth()) g[v_g_total_tiles_revealed] = true;
  });
  return Value();
}
