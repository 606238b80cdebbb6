/*
 * Both functions read the shared argument table directly, so they reflect what it holds when
 * called.
 */
#include "runtime/Files/IO/CommandLineParameters.h"

#include "runtime/Platform/LaunchSettings.h"

int32_t Param_GetCount() { return CommandLineArguments.count; }

const char* Param_GetString(int32_t index) {
  if (index < 0 || index >= CommandLineArguments.count) return nullptr;
  return CommandLineArguments.items[index];
}
