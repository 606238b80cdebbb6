// obj_bg, Draw End: the foreground pass of the scene after every instance of the room has drawn.
// In the battle room the battle screen's Draw raises that pass itself, between its own drawings.
#include "game/scenes/Scene.h"

KV_VARIABLE(fg_mode);
KV_VARIABLE(fg_is_drawing);
KV_FUNCTION(event_user);

KV_OBJECT_EVENT(obj_bg, Draw, 73) {
  if (!ksl.self[v_fg_mode].Get().Truth() || scenes::CurrentRoom() == scenes::kRoomBattle) return;
  ksl.self[v_fg_is_drawing] = true;
  ksl.Call(f_event_user, 14);
  ksl.self[v_fg_is_drawing] = false;
}
