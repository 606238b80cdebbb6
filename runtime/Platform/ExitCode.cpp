/*
 * Gives the process-wide exit status its storage and its zero start.
 */
#include "runtime/Platform/ExitCode.h"

int32_t g_ExitCode = 0;
