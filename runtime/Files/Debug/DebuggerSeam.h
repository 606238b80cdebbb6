// What the runtime asks of the bytecode interpreter and the remote debugger before they exist:
// their switches, the debugger's string table and its message queue. The remote debugger is
// never connected in this program, so queueing a message keeps nothing until the debugger
// installs its own queue.
#pragma once
#include <cstdint>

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

// The debugger's message queue: a typed text for its status reply (1 debug output, 2 status).
// Null while no debugger exists; Debug_QueueMessage then drops the text.
using DebugMessageQueue = void (*)(int32_t type, const char* text);
extern DebugMessageQueue g_DebugMessageQueue;

// Formats into 512 bytes and hands the text to the queue.
void Debug_QueueMessage(int32_t type, const char* format, ...) __attribute__((format(printf, 2, 3)));
