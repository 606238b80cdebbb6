// obj_die, Alarm 2: the die takes its new colour and its nest entry follows (Slade's own colour
// counts 1 in his DEF nest outside a challenge); the orb rule looks at it next step.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_character_class);
KV_GLOBAL(challenge);
KV_VARIABLE(color);
KV_VARIABLE(next_color);
KV_VARIABLE(value);
KV_VARIABLE(alignment);
KV_VARIABLE(nest);
KV_VARIABLE(ind);
KV_VARIABLE(alarm);

KV_DECLARE_SCRIPT(die_update);

using ksl::Value;
using namespace battle;

KV_OBJECT_EVENT(obj_die, Alarm, 2) {
  auto& s = ksl.self;
  s[v_color] = s[v_next_color].Get();
  Value v = s[v_value].Get();
  if (ksl.global[v_g_character_class].Get() == Value(2) && s[v_alignment].Get() == Value(kHero) &&
      s[v_color].Get() == Value(1) && s[v_nest].Get() == Value(kDef) && v != Value(0) &&
      !ksl.global[v_challenge].Get().Truth()) {
    v = 1;
  }
  ksl.Call(ksl_Script_die_update, s[v_nest].Get(), s[v_ind].Get(), v, s[v_alignment].Get());
  s[v_alarm][4] = 1;
}
