/*
 * Defines the launch globals, all constant-initialised, so their defaults hold before any dynamic
 * initialiser runs.
 */
#include "runtime/Platform/LaunchSettings.h"

CommandLineArgumentList CommandLineArguments = {};
LaunchSettings g_LaunchSettings;
uint32_t DebugFlags = 0;
