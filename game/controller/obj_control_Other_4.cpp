// obj_control, Room Start: the town and the map reset their per-map flags and close the bubble;
// every room clears the menu nameplate.
#include "game/controller/Transitions.h"

KV_VARIABLE(menu_nameplate_str);
KV_VARIABLE(menu_nameplate_str_next);
KV_VARIABLE(menu_nameplate_tween);

KV_DECLARE_SCRIPT(init_map_globals);
KV_DECLARE_SCRIPT(tooltip_clear);

KV_OBJECT_EVENT(obj_control, Other, 4) {
  const int32_t room = controller::CurrentRoom();
  if (room == controller::kRoomMap || room == controller::kRoomTown) {
    ksl.Call(ksl_Script_init_map_globals);
    ksl.Call(ksl_Script_tooltip_clear);
  }
  ksl.self[v_menu_nameplate_str] = "";
  ksl.self[v_menu_nameplate_str_next] = "";
  ksl.self[v_menu_nameplate_tween] = 0;
}
