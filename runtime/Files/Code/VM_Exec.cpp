// The run of one invocation: VM_ExecCode lays out its stack block, the loop calls the prepared
// handler of each instruction, and the invocation is undone on every way out (an escaping script
// exception included: the caller's arguments are written back and the block and an owned locals
// object are given back).
#include "runtime/Files/Code/VM_Exec.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/HostEnv.h"
#include "host/HostThread.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeSeam.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/DebugInfoListing.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ScriptArguments.h"
#include "runtime/Files/Code/ScriptException.h"
#include "runtime/Files/Code/VMAbandonedEntries.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMFramePop.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMWatchdog.h"
#include "runtime/Platform/Bucket.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/ProfilerSections.h"

VMExec* g_CurrentVMExec = nullptr;
bool g_ScriptCallTrace = false;
bool g_VMExceptionPending = false;
VMExec* g_VMExceptionTarget = nullptr;
uint8_t* g_VMExceptionStackTop = nullptr;
int32_t g_VMExceptionArgCount = 0;
RValue* g_VMExceptionArgs = nullptr;
RValue g_VMPendingException = {{0}, 0, KIND_UNDEFINED};

namespace {

using StackPool = CBucket<VM_STACK_BLOCK, 1048576, 0>;
StackPool g_VMStackPool;
bool g_PoolRegistered = false;
int32_t g_VMLocalsCount = 0;

StackPool& Pool() {
  if (!g_PoolRegistered) {
    g_PoolRegistered = true;
    MemoryManager_RegisterStackPool(&g_VMStackPool);
  }
  return g_VMStackPool;
}

void GiveBlockBack(uint8_t* block) {
  if (block != nullptr && !Pool().Free(block)) KV_FREE(block);
}

uint8_t* TopOf(const VMExec* e) { return e->stack + e->stackSize; }

int32_t ThreadIndexAt(const VMExec* e) {
  return e->pc >= 0 && e->pc < VM_CodeSize(e) ? VM_IndexTable(e)[e->pc / 4] : 0;
}

// The thrown value goes just below the handler's stack position; its reference moves there.
uint8_t* ResumeAtHandler(VMExec* e) {
  uint8_t* sp = g_VMExceptionStackTop - 16;
  std::memcpy(sp, &g_VMPendingException, 16);
  RValue_StoreWhole(&g_VMPendingException, 0, 0, KIND_UNDEFINED);
  g_VMExceptionPending = false;
  g_ScriptArguments.count = g_VMExceptionArgCount;
  g_ScriptArguments.values = g_VMExceptionArgs;
  g_CurrentVMExec = e;
  return sp;
}

// A silenced error ended the run inside calls (depth 0 with a callee's frame current): those
// calls are returned from so that their arguments and locals are released; the run hands back
// nothing.
uint8_t* ReturnFromAbandonedCalls(VMExec* e) {
  while (e->frame != nullptr && e->frame->buffer != nullptr) {
    ++e->depth;
    VM_PopFrame(nullptr, e);
  }
  e->pc = VM_CodeSize(e);
  return reinterpret_cast<uint8_t*>(e->frame);
}

// The loop proper; answers the final stack position. Leaves the block to the caller. The debug
// form asks the debugger before each dispatch (breakpoints, steps, the link's service). It starts
// on a cache line, so that where the rest of the program's code falls does not move its hot loop
// across lines (a run of counting loops took some 6% longer with the loop's lines shifted).
template <bool kDebug>
[[gnu::aligned(64)]] uint8_t* RunLoop(VMExec* e) {
  uint8_t* sp = reinterpret_cast<uint8_t*>(e->frame);
  const uint8_t* at = nullptr;  // the running handler's first instruction, for a raise
  g_CurrentVMExec = e;
  for (;;) {
    try {
      e->threadIndex = ThreadIndexAt(e);
      VMHandler handler = VM_Handlers(e)[e->threadIndex++];
      for (;;) {
        while (e->pc < VM_CodeSize(e)) {
          if (VM_LacksHeadroom(sp, e)) sp = VM_GrowStack(sp, e);
          e->instrPc = e->pc;
          at = VM_CodeWords(e) + e->pc;
          const uint32_t word = VM_Read<uint32_t>(at);
          e->pc += VM_InstructionSize(word);
          if constexpr (kDebug) {
            sp = g_VMDebugHooks.shouldTrap(e, word) ? g_VMDebugHooks.trap(e, sp, handler) : handler(word, sp, at + 4, e);
          } else {
            sp = handler(word, sp, at + 4, e);
          }
          handler = VM_Handlers(e)[e->threadIndex++];
          if (g_VMExceptionPending) {
            // The unwinder set pc and threadIndex during the handler: the fetch above took the
            // try handler's first instruction.
            if (g_VMExceptionTarget != e) return sp;
            sp = ResumeAtHandler(e);
          }
        }
        if (e->depth == 0) return e->frame->buffer != nullptr ? ReturnFromAbandonedCalls(e) : sp;
        // A called function ran off its end: its caller receives the number 0.
        sp = VM_PopFrame(sp, e) - 16;
        RValue_StoreWhole(reinterpret_cast<RValue*>(sp), 0, 0, KIND_NUMBER);
        e->threadIndex = ThreadIndexAt(e);
        handler = VM_Handlers(e)[e->threadIndex++];
      }
    } catch (const KVKSLException& exception) {
      if (!VM_InTryBlock()) {
        VM_ReleaseAllEntries(e, sp, at);
        throw;
      }
      VM_ReleaseRaisedEntries(e, sp, at, VM_TryPlaceOf(e, e->frame));
      VM_ThrowValue(exception.Value());
      if (g_VMExceptionPending) {
        if (g_VMExceptionTarget != e) return sp;
        sp = ResumeAtHandler(e);
      }
    } catch (...) {
      VM_ReleaseAllEntries(e, sp, at);
      throw;
    }
  }
}

// The loop, runs going on into one another down to VM_CHAIN_STACK_BYTES below here (set outside
// the loop's own code, which keeps its place on its cache lines). In the debug loop nothing goes
// on at once: the debugger asks before each instruction.
uint8_t* Run(VMExec* e, bool debug) {
  e->chainFloor = debug ? UINTPTR_MAX : VM_NativeStackPosition() - VM_CHAIN_STACK_BYTES;
  return debug ? RunLoop<true>(e) : RunLoop<false>(e);
}

void FinishRun(VMExec* e, uint8_t* sp, RValue* result) {
  const uint8_t* frame = reinterpret_cast<const uint8_t*>(e->frame);
  // Only a whole value is handed back: a raw entry above the frame is not one.
  const bool taken = result != nullptr && !g_VMExceptionPending && frame - sp >= 16;
  if (taken) std::memcpy(result, sp, 16);
  // A silenced error ends the run wherever it was: its stack has no known shape.
  if (!g_VMExceptionPending && !g_ErrorSilenced) VM_ReleaseEndEntries(e, sp, taken);
  VM_FreeTryRecords(e->frame);  // a try the entry function never left
  GiveBlockBack(e->stack);
  e->stack = nullptr;
  VM_FreeOwnedLocals(e, true);
}

// After a raise: the calls still open are returned from, so their arguments and locals are
// released, and the try records of the run's first frame go.
void ReleaseOpenCalls(VMExec* e) {
  while (e->depth > 0) VM_PopFrame(nullptr, e);
  VM_FreeTryRecords(e->frame);
}

// The native stack and the chain of invocations must leave room for one more run.
void GuardStack(const CCode* code) {
  int32_t invocations = 0;
  for (const VMExec* e = g_CurrentVMExec; e != nullptr; e = e->outer) ++invocations;
  if (invocations < VM_MAX_INVOCATIONS && host::CurrentStackHeadroom() >= VM_MIN_NATIVE_STACK) return;
  std::fputs("Stack Overflow detected!!! exiting...\n", stdout);
  std::fflush(stdout);
  char text[512];
  std::snprintf(text, sizeof text, "Stack overflow detected - %s", code->name != nullptr ? code->name : "");
  Error_ReportFatal(text);
  std::exit(1);
}

}  // namespace

CBucketBase* VM_StackPool() { return &Pool(); }
void VM_SetLocalsCount(int32_t count) { g_VMLocalsCount = count > 0 ? count : 0; }
int32_t VM_LocalsCount() { return g_VMLocalsCount; }
void VM_SetScriptTrace(bool on) { g_ScriptCallTrace = on; }
bool VM_IsUnwinding() { return g_VMExceptionPending; }

void VM_Reset() {
  g_CurrentVMExec = nullptr;
  g_VMExceptionPending = false;
  g_VMExceptionTarget = nullptr;
  RValue_FreeIfRef(&g_VMPendingException);
  RValue_StoreWhole(&g_VMPendingException, 0, 0, KIND_UNDEFINED);
  VM_ResetBreakpoints();
}

static bool DebugRun() { return g_VMDebugHooks.trap != nullptr && g_VMDebugHooks.shouldTrap != nullptr; }

void VM_Run(VMExec* exec, RValue* result) {
  const int32_t savedCount = g_ScriptArguments.count;
  uint8_t* sp = Run(exec, false);
  g_ScriptArguments.count = savedCount;
  FinishRun(exec, sp, result);
}

void VM_RunDebug(VMExec* exec, RValue* result) {
  const int32_t savedCount = g_ScriptArguments.count;
  uint8_t* sp = nullptr;
  try {
    sp = Run(exec, DebugRun());
  } catch (...) {
    // A raise the code did not catch: its open calls, try records, stack block and own locals go.
    g_ScriptArguments.count = savedCount;
    ReleaseOpenCalls(exec);
    GiveBlockBack(exec->stack);
    exec->stack = nullptr;
    VM_FreeOwnedLocals(exec, false);
    throw;
  }
  g_ScriptArguments.count = savedCount;
  FinishRun(exec, sp, result);
}

void VM_ExecCode(CCode* code, KVObjectBase* self, KVObjectBase* other, RValue* result, KVObjectBase* locals,
                 int32_t argc, RValue* args, RValue*) {
  if (code == nullptr || code->code == nullptr) return;
  VMBuffer* buffer = code->code;
  if (g_ScriptCallTrace && g_DebugConsole) g_DebugConsole->Output("script = %s\n", code->name ? code->name : "");
  GuardStack(code);
  if (g_CurrentVMExec == nullptr) VM_WatchdogStartRun();
  const bool debugRun = DebugRun();
  const bool wereArmed = debugRun && g_VMDebugHooks.disarm && g_VMDebugHooks.disarm();
  const bool prepared = buffer->PrepareThreadedCode(code->name);
  if (wereArmed && g_VMDebugHooks.arm) g_VMDebugHooks.arm();
  if (!prepared) return;
  if (g_VMDebugSwitches.listCode && g_DebugConsole) VM_ListCode(buffer->codeWords, buffer->codeSize, g_DebugConsole);
  if (argc < 0) argc = 0;
  const int32_t n = std::max<int32_t>(argc, code->argCount);
  // The whole argument area and the frame must fit with the headroom to spare.
  const int64_t need = 16 + int64_t(n) * 16 + int64_t(sizeof(VMFrame)) + VM_STACK_HEADROOM;
  int32_t size = VM_STACK_BLOCK;
  uint8_t* block = nullptr;
  if (need <= VM_STACK_BLOCK) {
    block = static_cast<uint8_t*>(Pool().Alloc());
  } else {
    size = int32_t(VM_STACK_BLOCK + (need - VM_STACK_BLOCK + VM_STACK_GROWTH - 1) / VM_STACK_GROWTH * VM_STACK_GROWTH);
    block = static_cast<uint8_t*>(KV_ALLOC_CLEAR(uint64_t(size)));
  }
  if (block == nullptr) return;  // the memory manager has reported it
  const int32_t argsFromTop = 16 + n * 16;
  RValue* area = reinterpret_cast<RValue*>(block + size - argsFromTop);
  if (argc > 0) std::memcpy(static_cast<void*>(area), args, sizeof(RValue) * size_t(argc));
  for (int32_t i = argc; i < n; ++i) RValue_StoreWhole(&area[i], 0, 0, KIND_UNDEFINED);

  const ScriptArgumentVector savedArgs = g_ScriptArguments;
  const uintptr_t savedOwner = g_CurrentArrayOwner;
  g_ScriptArguments.values = area;
  g_ScriptArguments.count = n;
  g_CurrentArrayOwner = reinterpret_cast<uintptr_t>(self);

  VMExec e;
  e.stack = block;
  e.stackSize = size;
  e.self = self;
  e.other = other;
  e.code = code;
  e.args = area;
  e.argCount = n;
  e.buffer = buffer;
  VMFrame* base = reinterpret_cast<VMFrame*>(area) - 1;
  VM_StartBaseFrame(base, n);
  e.frame = base;
  e.baseFrameFromTop = int32_t(block + size - reinterpret_cast<uint8_t*>(base));
  e.pc = 0;
  e.outer = g_CurrentVMExec;
  if (e.outer != nullptr) e.outer->inner = &e;
  g_CurrentVMExec = &e;
  // Borrowed locals are the caller's object; the entry's own are made on demand.
  if (locals != nullptr) {
    e.locals = VMLocalsState{.object = locals, .borrowed = 1};
  } else {
    VM_PendingLocals(&e.locals, g_VMLocalsCount, VM_LOCALS_ENTRY);
  }

  // Undoes the invocation: the chain, the caller's arguments (with every change the script made),
  // padding slots, the argument globals and the owner token.
  auto unlink = [&](bool blockAlive) {
    VM_ForgetWithRecords(&e);
    if (e.outer != nullptr) e.outer->inner = nullptr;
    g_CurrentVMExec = e.outer;
    if (blockAlive) {
      RValue* now = reinterpret_cast<RValue*>(TopOf(&e) - argsFromTop);
      if (argc > 0) std::memcpy(static_cast<void*>(args), now, sizeof(RValue) * size_t(argc));
      for (int32_t i = argc; i < n; ++i) RValue_FreeIfRef(&now[i]);
    }
    g_ScriptArguments = savedArgs;
    g_CurrentArrayOwner = savedOwner;
  };
  uint8_t* sp = nullptr;
  try {
    sp = Run(&e, debugRun);
  } catch (...) {
    ReleaseOpenCalls(&e);
    unlink(true);
    GiveBlockBack(e.stack);
    VM_FreeOwnedLocals(&e, false);
    throw;
  }
  unlink(true);
  FinishRun(&e, sp, result);
}

uint8_t* VM_GrowStack(uint8_t* sp, VMExec* e, int32_t bytes) {
  if (sp - e->stack >= bytes) return sp;
  const int32_t oldSize = e->stackSize;
  int32_t added = 0;
  while (sp - e->stack + added < bytes) added += VM_STACK_GROWTH;
  uint8_t* block = static_cast<uint8_t*>(KV_ALLOC_CLEAR(uint64_t(oldSize) + uint64_t(added)));
  std::memcpy(block + added, e->stack, size_t(oldSize));
  const ptrdiff_t delta = (block + added) - e->stack;
  auto move = [delta](auto* pointer) {
    return reinterpret_cast<decltype(pointer)>(reinterpret_cast<uint8_t*>(pointer) + delta);
  };
  uint8_t* oldBlock = e->stack;
  const auto inOld = [&](const void* p) {
    return p >= static_cast<const void*>(oldBlock) && p < static_cast<const void*>(oldBlock + oldSize);
  };
  if (inOld(g_ScriptArguments.values)) g_ScriptArguments.values = move(g_ScriptArguments.values);
  if (inOld(e->args)) e->args = move(e->args);
  e->frame = move(e->frame);
  // Each frame's pointer to its caller's moves with the block (the base frame has none).
  for (VMFrame* frame = e->frame; inOld(frame->caller); frame = frame->caller) frame->caller = move(frame->caller);
  e->stack = block;
  e->stackSize = oldSize + added;
  GiveBlockBack(oldBlock);
  return sp + delta;
}

const void* VM_DebugInfoOf(const VMExec* e) { return e->code != nullptr ? e->code->debugCode : nullptr; }
const char* VM_SourceOf(const VMExec* e) { return e->code != nullptr ? e->code->text : nullptr; }
const char* VM_RawNameOf(const VMExec* e) { return e->code != nullptr ? e->code->name : nullptr; }
const char* VM_NameOf(const VMExec* e) { return VM_RawNameOf(e) != nullptr ? VM_RawNameOf(e) : "<unnamed code>"; }

[[noreturn]] void VM_AbortLostMarker() { host::Abort("VM stack corrupt: a frame lost its marker\n"); }

void VM_FreeTryRecords(VMFrame* frame) {
  while (TryRecord* record = frame->tryRecords) {
    frame->tryRecords = record->previous;
    delete record;
  }
}

void VM_FreeLocalsObject(KVObjectBase* object, bool keepSmallMap) {
  GC_ForgetObject(object);
  KVObjectBase::FreeAndPool(object, keepSmallMap);
}

uint8_t* VM_PopFrame(uint8_t*, VMExec* e) { return VM_PopFrameInline(e); }
