// The controller's Begin Step moves the gamepad cursor on every screen; until the navigation step
// is built it leaves the cursor where it is.
#include "runtime/Files/Code/KSL.h"

KV_OBJECT_EVENT(obj_control, Step, 1) {}
