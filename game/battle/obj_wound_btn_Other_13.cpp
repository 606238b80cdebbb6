// obj_wound_btn, User event 3: the selection follows the side's pointer; a newly chosen slot
// restarts its slide and click flash.
#include "game/battle/BattleState.h"

KV_GLOBAL(g_pointer);
KV_VARIABLE(selected);
KV_VARIABLE(type);
KV_VARIABLE(alignment);
KV_VARIABLE(mouseover_time);
KV_VARIABLE(click_time);

using namespace battle;

KV_OBJECT_EVENT(obj_wound_btn, Other, 13) {
  auto& s = ksl.self;
  const bool was = s[v_selected].Get().Truth();
  const bool now = s[v_type].Get() == At(ksl.global[v_g_pointer].Get(), Index(s[v_alignment].Get()));
  s[v_selected] = now;
  if (now && !was) {
    s[v_mouseover_time] = 0;
    s[v_click_time] = 1;
  }
}
