#include "runtime/Files/Function/OsFacts.h"

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/FunctionTable.h"
#include "runtime/Files/Support/DSEntryPoints.h"
#include "runtime/Files/Support/DSTables.h"

OsFacts g_OsFacts;

namespace {

KV_BUILTIN(F_CodeIsCompiled) { RValue_FromReal(result, g_OsFacts.codeIsCompiled ? 1.0 : 0.0); }

// A new map of device facts that the caller destroys, or -1.
KV_BUILTIN(F_OsGetInfo) {
  int32_t map = g_OsFacts.infoAvailable ? DS_MapCreateIndex(0) : -1;
  if (map >= 0) {
    DS_MapAddReal(map, "is64bit", 1);
    if (g_OsFacts.hasAdapter) {
      DS_MapAddString(map, "video_adapter_description", g_OsFacts.adapterDescription.c_str());
    }
  }
  RValue_FromReal(result, map);
}

constexpr BuiltinTableEntry kOsFactBuiltins[] = {
    {"code_is_compiled", F_CodeIsCompiled, 0},
    {"os_get_info", F_OsGetInfo, 0},
};

}  // namespace

void OsFacts_RegisterBuiltins() { Function_RegisterTable(kOsFactBuiltins); }
