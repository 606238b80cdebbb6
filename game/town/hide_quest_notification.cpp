// hide_quest_notification(): the game controller's quest banner starts to slide away (a banner
// already below full view is left as it is).
#include "game/town/TownScreen.h"

KV_VARIABLE(quest_time);
KV_VARIABLE(quest_anim_speed);
KV_VARIABLE(quest_inc);

using ksl::Value;
using namespace town;

KV_SCRIPT(hide_quest_notification) {
  ksl.With(kObjControl, [&] {
    auto& s = ksl.self;
    if (s[v_quest_time].Get() < Value(1)) return;
    s[v_quest_time] = s[v_quest_time].Get() - s[v_quest_anim_speed].Get();
    s[v_quest_inc] = -1;
  });
  return Value();
}
