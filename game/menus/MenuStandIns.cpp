// Least stand-ins of the pause menu functions that the controller calls, until the menus are
// built: each records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(menu_goto);
