// Least stand-in of the main menu object (object 97), until the menus are built: its Game Start
// event runs the game's boot. The menus' issue replaces it with the main menu's own events.
#include "runtime/Files/Code/KSL.h"

KV_DECLARE_SCRIPT(game_init);

KV_OBJECT_EVENT(obj_menu, Other, 2) { ksl.Call(ksl_Script_game_init); }
