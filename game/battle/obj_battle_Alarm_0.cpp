// obj_battle, Alarm 0: the end of a won battle. Kohler's defeat talk comes first (once a run; its
// closing arms this alarm again), the story's Greed ends in its own dialog, and every other
// victory closes the game controller's shutters towards the room after a battle (after the
// challenge's final victory, the room after that).
#include "game/battle/BattleState.h"
#include "game/setup/AssetIndices.h"

KV_DECLARE_SCRIPT(dialog_create);

KV_GLOBAL(g_character_name);
KV_GLOBAL(g_challenge_mode);
KV_GLOBAL(kohler_defeated_dialogue_played);
KV_GLOBAL(finale_progression);
KV_VARIABLE(shutters_inc);
KV_VARIABLE(shutters_time);
KV_VARIABLE(shutters_speed);
KV_VARIABLE(shutters_room);

using ksl::Value;
using namespace battle;

KV_OBJECT_EVENT(obj_battle, Alarm, 0) {
  auto& g = ksl.global;
  const Value name = At(g[v_g_character_name].Get(), kEnemy);
  const bool challengeMode = g[v_g_challenge_mode].Get().Truth();
  if (name == Value("kohler") && !g[v_kohler_defeated_dialogue_played].Get().Truth()) {
    ksl.Call(ksl_Script_dialog_create, 12);
    g[v_kohler_defeated_dialogue_played] = true;
    return;
  }
  if (name == Value("greed") && !challengeMode) {
    g[v_finale_progression] = 3;
    ksl.Call(ksl_Script_dialog_create, 62);
    return;
  }
  using namespace assets;
  ksl.With(kObjControl, [&] {
    auto& c = ksl.self;
    c[v_shutters_inc] = 1;
    c[v_shutters_time] = c[v_shutters_speed].Get();
    c[v_shutters_room] = kRoomSpoils;
    if (name == Value("greed") && challengeMode) c[v_shutters_room] = kRoomRunEnd;
  });
}
