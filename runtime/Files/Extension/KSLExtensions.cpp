// Extension functions by name for compiled game code (KSLRuntime.h).
#include "runtime/Files/Code/KSLRuntime.h"
#include "runtime/Files/Extension/ExtensionPackages.h"

int32_t ksl::ExtensionFunctionNumber(const char* name) { return Extension_FindFunctionId(name); }
