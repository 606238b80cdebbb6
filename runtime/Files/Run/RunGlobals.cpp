#include "runtime/Files/Run/RunGlobals.h"

int64_t g_DeltaTime = 0;
bool Run_DeferManagedDestroys = false;
