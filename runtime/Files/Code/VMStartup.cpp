// The interpreter's set-up at start-up: its exception state and breakpoints cleared, and the
// script-call trace taken from "-trace" (the options file's Trace key sets it through the
// options hook).
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Platform/LaunchSettings.h"

void VM_StartUp() {
  VM_Reset();
  if (g_LaunchSettings.scriptCallTrace) VM_SetScriptTrace(true);
}
