// Least stand-ins of the scene background object (object 93), until this area is built: each
// event records that it ran; the area's issue replaces each with the event's body.
#include "runtime/Files/Code/KSL.h"

KV_OBJECT_EVENT(obj_bg, Create, 0) { ksl::LogCall("obj_bg Create", ksl::Arguments(0, nullptr)); }
