// debug_get_callstack: the script call stack as an array of texts, newest frame first, built
// from the stack-trace frames that compiled functions link, and ended by the number 0.
#pragma once

#include "runtime/Files/Code/BuiltinTable.h"

constexpr int32_t DEBUG_CALLSTACK_DEFAULT_LIMIT = 100;

// Argument 0, when given, is the largest number of frames to list (a negative limit lists none).
KV_BUILTIN(F_DebugGetCallstack);
