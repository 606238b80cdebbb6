#include "runtime/Files/Run/RunFrameHooks.h"

RunFrameHooks g_RunFrameHooks;
