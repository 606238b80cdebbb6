// The command-line parameters as parameter_count, parameter_string and the extensions' runner
// interface see them: every token of the command line that program entry parsed
// (CommandLineArguments, runtime/Platform/LaunchSettings.h), in order.
#pragma once
#include <cstdint>

int32_t Param_GetCount();
// Parameter `index`, or null outside 0 to count - 1.
const char* Param_GetString(int32_t index);
