// The remote debugger's breakpoint table. An entry is free while its address is
// VM_BREAKPOINT_FREE; an entry in use keeps the instruction word it will patch over.
#include <cstring>

#include "runtime/Files/Code/DebugInfoListing.h"

namespace {

VMBreakpoint g_Breakpoints[VM_BREAKPOINT_COUNT];

}  // namespace

void VM_ResetBreakpoints() {
  for (VMBreakpoint& entry : g_Breakpoints) {
    entry.address = VM_BREAKPOINT_FREE;
    entry.savedWord = 0;
  }
}

VMBreakpointResult VM_AddBreakpoint(uintptr_t address, int32_t value, void* data) {
  VMBreakpointResult result;
  for (VMBreakpoint& entry : g_Breakpoints) {
    if (entry.address == address) {
      result.existing = &entry;
      return result;
    }
  }
  // The last entry is never handed out.
  constexpr int32_t kUsable = VM_BREAKPOINT_COUNT - 1;
  for (int32_t i = 0; i < kUsable; ++i) {
    VMBreakpoint& entry = g_Breakpoints[i];
    if (entry.address != VM_BREAKPOINT_FREE) continue;
    entry.address = address;
    entry.value = value;
    entry.data = data;
    std::memcpy(&entry.savedWord, reinterpret_cast<const void*>(address), sizeof entry.savedWord);
    result.added = true;
    result.savedWord = entry.savedWord;
    return result;
  }
  result.searched = kUsable;
  return result;
}

const VMBreakpoint* VM_Breakpoints() { return g_Breakpoints; }
