// Least stand-ins of the main menu's dialogue functions that the box calls, until the menus area
// has them: each records its call and answers undefined.
#include "runtime/Files/Code/KSL.h"

KV_STAND_IN(dialog_proceed);
KV_STAND_IN(destroy_dialog_button);
