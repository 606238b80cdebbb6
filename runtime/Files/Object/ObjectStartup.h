// The object code's steps in the start-up and shutdown tables.
#pragma once

#include "runtime/Files/Object/Object_Main.h"  // Object_Prepare, the preparing step

// Frees the event lists, the collision pairs and the object table.
void ObjectStartup_Free();
