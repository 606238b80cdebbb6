// obj_wound_btn, User event 1 (hover start): none while a dialogue box shows; a trap chosen on the
// side closes the hint pointers; the first hover starts the discovery pip.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_pointer);
KV_GLOBAL(g_wound_is_a_trap);
KV_VARIABLE(shown);
KV_VARIABLE(mouseover);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(alignment);
KV_VARIABLE(ability_pip_time);
KV_VARIABLE(ability_pip_speed);
KV_VARIABLE(player_hover);
KV_FUNCTION(event_inherited);
KV_FUNCTION(event_user);

using ksl::Value;
using namespace battle;

KV_OBJECT_EVENT(obj_wound_btn, Other, 11) {
  auto& s = ksl.self;
  bool dialogue = false;
  ksl.With(kObjDialog, [&] { dialogue = dialogue || ksl.self[v_shown].Get().Truth(); });
  if (dialogue) {
    s[v_mouseover] = false;
    s[v_mouseover_time] = 0;
    return;
  }
  const int32_t side = Index(s[v_alignment].Get());
  const Value chosen = At(ksl.global[v_g_pointer].Get(), side);
  if (!chosen.IsUndefined() && Cell(ksl, v_g_wound_is_a_trap, side, Index(chosen)).Truth()) {
    ksl.Call(f_event_user, 4);
  }
  if (s[v_ability_pip_time].Get() == Value(1)) s[v_ability_pip_time] -= s[v_ability_pip_speed].Get();
  ksl.Call(f_event_inherited);
  s[v_player_hover] = true;
}
