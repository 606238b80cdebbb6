// Least stand-ins of the pause menu functions that the controller calls, until the menus are
// built: each records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(pause_resume);
KV_STAND_IN(menu_goto);
// The button on the bottom bar of a battle screen.
KV_STAND_IN(create_bottom_bar_btn);
// Shows or hides the bottom bar of the map's trading.
KV_STAND_IN(toggle_bottom_bar);
// Moves the map's view (floored, within the floor's scroll limits) and the interface on it.
KV_STAND_IN(set_camera);
// Whether the pointer is over the bottom bar's inventory strip: never, until the bar is built.
KV_SCRIPT(mouse_over_inventory) {
  ksl::LogCall("mouse_over_inventory", args);
  return false;
}
