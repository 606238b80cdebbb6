// Least stand-in of the title sequence object (object 13, placed in room 0), until the menus are
// built: its Create event runs the game's boot once per start of the game; the global
// game_init_done, defined first, keeps a second entry into the title from running it again. The
// menus' issue replaces this event with the title sequence's own.
#include "runtime/Files/Code/KSL.h"

KV_GLOBAL(game_init_done);
KV_FUNCTION(variable_global_exists);

KV_DECLARE_SCRIPT(game_init);

KV_OBJECT_EVENT(obj_menu_intro, Create, 0) {
  if (ksl.Call(f_variable_global_exists, "game_init_done").Truth()) return;
  ksl.global[v_game_init_done] = true;
  ksl.Call(ksl_Script_game_init);
}
