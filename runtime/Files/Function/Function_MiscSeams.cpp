#include "runtime/Files/Function/Function_MiscSeams.h"

MiscServices g_MiscServices;
int32_t DebugOverlay_Flags = DEBUG_OVERLAY_VISIBLE;
