// What the runtime asks of the bytecode interpreter and the remote debugger before they exist:
// their switches and the debugger's string table. The debugger's message queue is
// DebugMessages.h, included here for the producers.
#pragma once
#include <cstdint>

#include "runtime/Platform/DebugMessages.h"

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

// The remote debugger's checks in the interpreter, installed while a debugger server exists;
// with `trap` set, invocations run in the debug run loop. Before each instruction is dispatched,
// shouldTrap (given the fetched word) answers whether the break trap runs in its place; the trap
// runs the instruction itself with the handler the loop fetched for it. Bytecode is prepared
// with the breakpoints disarmed, so its translation never sees a break word.
struct VMExec;
using VMHandlerFn = uint8_t* (*)(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);
struct VMDebugHooks {
  bool (*shouldTrap)(VMExec* exec, uint32_t word) = nullptr;
  uint8_t* (*trap)(VMExec* exec, uint8_t* top, VMHandlerFn handler) = nullptr;
  // Around the preparation of bytecode: disarm answers whether the breakpoints were armed, and
  // only then does the interpreter arm them again.
  bool (*disarm)() = nullptr;
  void (*arm)() = nullptr;
};
extern VMDebugHooks g_VMDebugHooks;
