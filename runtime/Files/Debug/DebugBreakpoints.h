// Breakpoints, pause and stepping. A breakpoint overwrites an instruction word of loaded
// bytecode with the break word; the debug run loop hands a break word, and the instruction where
// a step ends, to the break trap, which holds the game in the pause loop and then runs the
// instruction that stood there.
#pragma once
#include <cstdint>

struct VMExec;

constexpr uint32_t kBreakpointWord = 0xFFFF0000u;

// Every used location holds its saved word again / the break word (not while a restart is
// pending).
void VM_DisarmBreakpoints();
void VM_ArmBreakpoints();
// Frees every breakpoint, its saved word written back first.
void Debug_ClearBreakpoints();
// Command 9. A location is accepted only when it is the start of an instruction inside the code
// words of a code entry's bytecode; any other address is ignored and nothing is written there.
void Debug_SetBreakpoints(const uint8_t* bytes, int32_t size);
// The room change's restart hook: arms again once the restarted game begins.
void Debug_RearmAfterRestart();
// Serves the link while the game stands still; returns when resumed, stepped or quitting.
void Debug_PauseLoop();
// The source line of the instruction at `offset` of the invocation; -1 without debug information.
int32_t Debug_LineOf(const VMExec* exec, int32_t offset);
// The sum over the running invocations of 1 plus their pushed frames.
int32_t Debug_CallDepth(const VMExec* exec);
// The pause flag alone (the frame loop's hold follows it).
void Debug_SetPausedFlag(bool paused);
// Installs the interpreter's debugger checks.
void Debug_InstallVMHooks();
// The location of the entry (an address of an instruction word) when it is valid, else null.
uint32_t* Debug_CodeWordAt(uint64_t location);
