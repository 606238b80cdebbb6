/*
 * Shuts the object code down, freeing the lists before the definitions.
 */
#include "runtime/Files/Object/ObjectStartup.h"

#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"

void ObjectStartup_Free() {
  ObjectLists_Free();
  ObjectTable_Free();
}
