// The process's exit code: 0 at start; game_end and the uncaught-error handler store into it,
// and program entry returns it.
#pragma once
#include <cstdint>

extern int32_t g_ExitCode;
