#include "runtime/Files/Object/ObjectStartup.h"

#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Run/FrameTickRunSeam.h"

void ObjectStartup_RunStart() {
  ObjectLists_Build();
  RunSeam_Start();
}

void ObjectStartup_Free() {
  ObjectLists_Free();
  ObjectTable_Free();
}
