// What the runtime asks of the bytecode interpreter and the remote debugger before they exist:
// their switches and the debugger's string table. The debugger's message queue is
// DebugMessages.h, included here for the producers.
#pragma once
#include <cstdint>

#include "runtime/Files/Debug/DebugMessages.h"

// The interpreter's switches; debug_event and the command line set them. The trace switch is
// the launch setting "-vmtrace" sets (LaunchSettings::instructionTrace).
struct VMDebugSwitches {
  bool ignoreBadReferences = false;  // debug_event "VMBadRefsIgnore" / "VMBadRefsCrash"
  bool listCode = false;             // print each code entry with VM_ListCode before it runs
};
extern VMDebugSwitches g_VMDebugSwitches;

// Texts the debugger supplied with injected code (type-7 operands of a code listing).
struct DebugStringTable {
  const char* const* texts = nullptr;
  int32_t count = 0;
};
extern DebugStringTable g_DebugStringTable;
