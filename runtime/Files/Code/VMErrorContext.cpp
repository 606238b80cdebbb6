// Where the running bytecode is, for the error text: the function, and with debug information the
// line of the instruction being run and that line's text.
#include <cstdio>

#include "runtime/Files/Code/DebugInfo.h"
#include "runtime/Files/Code/VMErrorContext.h"
#include "runtime/Files/Code/VM_Exec.h"

int32_t VM_ErrorContext(char* buffer, int32_t size) {
  if (size <= 0) return 0;
  buffer[0] = '\0';
  const VMExec* e = g_CurrentVMExec;
  if (e == nullptr) return 0;
  const char* name = VM_RawNameOf(e) != nullptr ? VM_RawNameOf(e) : "";
  const auto* info = static_cast<const DebugInfo*>(VM_DebugInfoOf(e));
  int written = 0;
  if (info != nullptr) {
    const DebugInfoEntry* entry = DebugInfo_FindEntry(info, e->instrPc);
    written = std::snprintf(buffer, size_t(size), " at %s (line %d) - %s\n", name,
                            DebugInfo_GetLine(entry, VM_SourceOf(e), nullptr), DebugInfo_GetSourceLine(entry, VM_SourceOf(e)));
  } else {
    written = std::snprintf(buffer, size_t(size), "at %s\n", name);
  }
  return written < 0 ? 0 : (written >= size ? size - 1 : written);
}

const char* VM_RunningName() { return g_CurrentVMExec != nullptr ? VM_RawNameOf(g_CurrentVMExec) : nullptr; }
