/*
 * Lets a connected debugging tool stop, step and resume bytecode. A breakpoint is a break word
 * written over an instruction, with the original word kept in the VM's table so the two can be
 * swapped by arming and disarming. The VM calls ShouldTrap and Trap through the installed hooks:
 * the first decides whether to stop, the second pauses, runs the real instruction and arms again.
 * Packets from the tool fill the table, and addresses in them are checked against the loaded
 * bytecode before anything is written.
 */
#include "runtime/Files/Debug/DebugBreakpoints.h"

#include <cstring>

#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/DebugInfo.h"
#include "runtime/Files/Code/DebugInfoListing.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMInstruction.h"
#include "runtime/Files/Code/VMWatchdog.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Debug/DebugLink.h"
#include "runtime/Files/Debug/DebugState.h"
#include "runtime/Files/Debug/DebugWatch.h"
#include "runtime/Files/Debug/DebugWire.h"
#include "runtime/Files/Debug/Profiler.h"
#include "runtime/Files/Networking/NetworkServer.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/MessagePump.h"
#include "runtime/Platform/Timing.h"

// -1 means no step is active. Mode 0 stops at the next change of line or source at any call depth.
// The other modes also need a depth no greater than g_DebugStepDepth, and mode 2 needs a different
// source as well.
int32_t g_DebugStepMode = -1;
int32_t g_DebugStepLine = -1;
const char* g_DebugStepSource = nullptr;
int32_t g_DebugStepDepth = 0;
bool g_DebugBreakpointsReceived = false;
uint32_t g_DebugInstructionCount = 0;



namespace {

constexpr int32_t kUsable = VM_BREAKPOINT_COUNT - 1;
bool g_Armed = false;  // the used locations hold the break word

VMBreakpoint* Table() { return const_cast<VMBreakpoint*>(VM_Breakpoints()); }

void Store(uintptr_t address, uint32_t word) { std::memcpy(reinterpret_cast<void*>(address), &word, 4); }

// Instructions vary in size, so starts can only be found by walking from offset 0. With sizes 4, 8
// and 4 the starts are 0, 4 and 12; offset 8 is passed over and gives false.
bool IsInstructionStart(const VMBuffer* buffer, int32_t offset) {
  for (int32_t at = 0; at < buffer->codeSize;) {
    if (at == offset) return true;
    if (at > offset) return false;
    uint32_t word;
    std::memcpy(&word, buffer->codeWords + at, 4);
    at += VM_InstructionSize(word);
  }
  return false;
}

VMBreakpoint* Find(uintptr_t address) {
  for (int32_t i = 0; i < kUsable; ++i) {
    if (Table()[i].address == address) return &Table()[i];
  }
  return nullptr;
}

// Does not restore the bytecode: callers write savedWord back first, because it is lost here.
void FreeEntry(VMBreakpoint* entry) {
  KV_FREE(entry->data);
  entry->data = nullptr;
  entry->value = 0;
  entry->address = VM_BREAKPOINT_FREE;
  entry->savedWord = 0;
}

void Remove(uintptr_t address) {
  VMBreakpoint* entry = Find(address);
  if (entry == nullptr) return;
  Store(entry->address, entry->savedWord);
  FreeEntry(entry);
}

// Service of the link while bytecode runs long, and the stepping test.
bool ShouldTrap(VMExec* e, uint32_t word) {
  if (g_DebugServer == nullptr) return false;  // the server went (quit): no more checks
  // Counting first keeps the clock from being read on each instruction; it is read on the 20001st,
  // and the link is serviced only if the last service is long enough ago.
  if (g_GameRunning && ++g_DebugInstructionCount > 20000) {
    g_DebugInstructionCount = 0;
    if (Timing_Time() - g_DebugLastServiceTime > 500000) Debug_NetworkTick();
  }
  if (g_DebugStepMode >= 0 && VM_SourceOf(e) != nullptr) {
    const int32_t line = Debug_LineOf(e, e->instrPc);
    const bool sameCode = VM_SourceOf(e) == g_DebugStepSource;
    // A step never stops on the line it started from, however many instructions that line has.
    if (!(sameCode && line == g_DebugStepLine)) {
      bool stop = g_DebugStepMode == 0;
      if (!stop && Debug_CallDepth(e) <= g_DebugStepDepth) stop = g_DebugStepMode != 2 || !sameCode;
      if (stop) {
        // A step is used up by its stop. Left at 0 or more, it would make Debug_PauseLoop leave
        // after one round.
        g_DebugStepMode = -1;
        g_CurrentVMExec = e;
        return true;
      }
    }
  }
  return word == kBreakpointWord;
}

// The condition of the breakpoint at the instruction, when it has one: false only when it was
// evaluated, without error, to 0.5 or less.
bool ConditionMet(VMExec* e) {
  if (!LayoutGeneration2) return true;
  const VMBreakpoint* entry = Find(reinterpret_cast<uintptr_t>(VM_CodeWords(e) + e->instrPc));
  if (entry == nullptr || entry->data == nullptr || entry->value <= 0) return true;
  dbg::Reader reader(static_cast<const uint8_t*>(entry->data), entry->value);
  RValue value = Debug_EvaluateCondition(&reader, true);
  // A condition that fails with an error pauses, and so does 0.6, while 0.5 does not. The error
  // flag is then cleared so it cannot decide the next condition.
  const bool met = g_SilencedErrorOccurred || RValue_ToReal(&value) > 0.5;
  g_SilencedErrorOccurred = false;
  RValue_FreeIfRef(&value);
  return met;
}

// Expects e->instrPc to be the start of the trapped instruction. The condition is tested first;
// the pause is skipped when it is not met, but the instruction is run either way.
uint8_t* Trap(VMExec* e, uint8_t* sp, VMHandlerFn handler) {
  const bool pause = ConditionMet(e);
  if (pause) Profiler::SetPaused(true);
  e->pc = e->instrPc;
  // Puts the original words back, so the word read below is the real instruction and not the break
  // word.
  VM_DisarmBreakpoints();
  if (pause && g_DebugServer != nullptr) Debug_PauseLoop();
  // The instruction that the break word (or the step) stood in for.
  const uint8_t* at = VM_CodeWords(e) + e->pc;
  uint32_t word;
  std::memcpy(&word, at, 4);
  // The handler expects pc already past the instruction: one of 8 bytes at 20 runs with pc at 28,
  // its operands starting at 24.
  e->pc += VM_InstructionSize(word);
  g_CurrentVMExec = e;
  sp = handler(word, sp, at + 4, e);
  // The handler may have run other code, so the current execution is set again.
  g_CurrentVMExec = e;
  VM_ArmBreakpoints();
  return sp;
}

}  // namespace

// Returns null unless location is the start of an instruction in loaded bytecode, since a break
// word written into an operand would corrupt the code.
uint32_t* Debug_CodeWordAt(uint64_t location) {
  if (location % 4 != 0) return nullptr;
  for (const CCode* code = g_CodeList; code != nullptr; code = code->next) {
    const VMBuffer* buffer = code->code;
    if (buffer == nullptr || buffer->codeWords == nullptr) continue;
    const uint64_t start = reinterpret_cast<uintptr_t>(buffer->codeWords);
    if (location < start || location >= start + uint64_t(buffer->codeSize)) continue;
    const int32_t offset = int32_t(location - start);
    if (offset % 4 == 0 && IsInstructionStart(buffer, offset)) return reinterpret_cast<uint32_t*>(uintptr_t(location));
  }
  return nullptr;
}

// Entries stay in the table, so VM_ArmBreakpoints can write them again. Repeating the call only
// stores the same words.
void VM_DisarmBreakpoints() {
  g_Armed = false;
  for (int32_t i = 0; i < VM_BREAKPOINT_COUNT; ++i) {
    const VMBreakpoint& entry = Table()[i];
    if (entry.address != VM_BREAKPOINT_FREE) Store(entry.address, entry.savedWord);
  }
}

void VM_ArmBreakpoints() {
  // While a restart is pending the break words stay out; Debug_RearmAfterRestart writes them
  // later.
  if (g_DebugRestartPending) return;
  g_Armed = true;
  for (int32_t i = 0; i < VM_BREAKPOINT_COUNT; ++i) {
    const VMBreakpoint& entry = Table()[i];
    if (entry.address != VM_BREAKPOINT_FREE) Store(entry.address, kBreakpointWord);
  }
}

void Debug_ClearBreakpoints() {
  for (int32_t i = 0; i < VM_BREAKPOINT_COUNT; ++i) {
    VMBreakpoint& entry = Table()[i];
    if (entry.address == VM_BREAKPOINT_FREE) continue;
    Store(entry.address, entry.savedWord);
    FreeEntry(&entry);
  }
}

// After 16 skipped bytes and a count, each entry is an 8-byte location and a 4-byte set flag,
// followed under LayoutGeneration2 by a length and that many condition bytes. A count larger than
// the packet holds ends the loop early: count 3 with 24 bytes left and no conditions handles two
// entries.
void Debug_SetBreakpoints(const uint8_t* bytes, int32_t size) {
  dbg::Reader r(bytes, size);
  r.position = 16;
  const uint32_t count = r.U32();
  g_DebugBreakpointsReceived = true;
  for (uint32_t n = 0; n < count && r.Has(12); ++n) {
    const uint64_t location = r.U64();
    const uint32_t set = r.U32();
    uint8_t* condition = nullptr;
    int32_t length = 0;
    if (LayoutGeneration2) {
      const uint32_t n = r.U32();
      if (!r.Has(n)) return;  // a length past the packet: the rest is not read
      if (n > 0) {
        condition = static_cast<uint8_t*>(KV_ALLOC(n));
        std::memcpy(condition, r.bytes + r.position, n);
        r.position += int32_t(n);
        length = int32_t(n);
      }
    }
    uint32_t* word = Debug_CodeWordAt(location);
    if (word == nullptr) {
      // Not an instruction of loaded bytecode: nothing is written anywhere.
      if (g_DebugConsole) g_DebugConsole->Output("Debug_SetBreakpoints: 0x%llx is not an instruction\n", (unsigned long long)location);
      KV_FREE(condition);
      continue;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(word);
    if (set != 0) {
      const VMBreakpointResult result = VM_AddBreakpoint(address, length, condition);
      // The table owns the condition once the breakpoint is added, and FreeEntry releases it;
      // otherwise it is still owned here.
      if (!result.added) KV_FREE(condition);
    } else {
      Remove(address);
      KV_FREE(condition);
    }
  }
}

void Debug_RearmAfterRestart() {
  if (g_DebugServer == nullptr || !g_DebugRestartPending) return;
  // Must be cleared before arming, because VM_ArmBreakpoints returns at once while it is set.
  g_DebugRestartPending = false;
  VM_ArmBreakpoints();
}

// Keeps the window and the link served while the bytecode stands still, until a step is requested,
// the pause is lifted, the game quits or the server goes. The server is tested after both the
// messages and the poll, as either may end it.
void Debug_PauseLoop() {
  Debug_SetPausedFlag(true);
  for (;;) {
    Debug_PickInstanceUnderMouse();
    g_DebugLastServiceTime = Timing_Time();
    ProcessMessages();
    if (g_DebugServer == nullptr) break;
    DebugLink_Lock();
    g_DebugServer->Poll();
    DebugLink_Unlock();
    if (g_DebugStepMode >= 0 || !g_DebugPaused || g_Quit || g_DebugServer == nullptr) break;
    // Wait for the tool rather than spin.
    kvServer_WaitReadable(g_DebugServer, 16);
  }
  VM_WatchdogRestart();  // the pause is not the code's running time
}

// Gives -1 when the code has no debug info.
int32_t Debug_LineOf(const VMExec* e, int32_t offset) {
  const auto* info = static_cast<const DebugInfo*>(VM_DebugInfoOf(e));
  if (info == nullptr) return -1;
  return DebugInfo_GetLine(DebugInfo_FindEntry(info, offset), VM_SourceOf(e), nullptr);
}

int32_t Debug_CallDepth(const VMExec* e) {
  int32_t depth = 0;
  // Each execution counts as one plus its own nested calls: an inner one at depth 2 within an
  // outer one at depth 0 gives 3 + 1 = 4.
  for (; e != nullptr; e = e->outer) depth += 1 + e->depth;
  return depth;
}

void Debug_InstallVMHooks() {
  g_VMDebugHooks.shouldTrap = ShouldTrap;
  g_VMDebugHooks.trap = Trap;
  // Reports whether the break words were in place, so the caller can tell if arming again is
  // needed.
  g_VMDebugHooks.disarm = [] {
    const bool were = g_Armed;
    VM_DisarmBreakpoints();
    return were;
  };
  g_VMDebugHooks.arm = VM_ArmBreakpoints;
}
