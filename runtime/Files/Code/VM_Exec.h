// The bytecode interpreter's execution engine: invocations (VMExec), the call frames on the VM
// stack (VMFrame), the pool of stack blocks, the run loop, stack growth, returns, and the
// delivery of script exceptions to the try records of interpreted code.
//
// Layout of an invocation's stack block (it grows downward): one free 16-byte slot at the top
// end, the entry function's arguments, its base frame, then the evaluation stack. A call pushes
// the callee's arguments, then its frame, below the caller's values: a function's arguments lie
// just above its frame. A frame points at its caller's frame (growth, a copy to the top end of a
// larger block, moves the pointers with it); try records keep positions as offsets from the
// block's top end.
//
// Invariants: g_CurrentVMExec is the innermost running invocation (null when no bytecode runs);
// every frame carries an intact marker (VM_FrameMarkerIntact); the base frame's buffer is null.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Files/Code/VMHandler.h"

struct CScript;
class CBucketBase;

// A frame's marker is VM_FRAME_MARKER with its three low bits telling what its return has to do
// besides the plain return's work, so that the plain return, which checks for the plain marker,
// asks once. Bit 0 cleared: the function gathered a with-statement's instances into a list, and
// its return, whichever way, gives back the lists still open there. Bit 1 set: the function
// entered a try block, or its call replaced self's prototype (a constructor's). All eight are intact.
constexpr uint32_t VM_FRAME_MARKER = 0xAABBCCDDu;
constexpr uint32_t VM_FRAME_MARK_PLAIN_WITH = 1u;  // cleared when instances were gathered
constexpr uint32_t VM_FRAME_MARK_FULL = 2u;
// Bit 2 cleared: the call moved its arguments down 4 bytes (the caller's entries ended at an odd
// 4-byte step) so that they and the frame lie aligned; the full return adds the 4 bytes back.
constexpr uint32_t VM_FRAME_MARK_UNSHIFTED = 4u;
static_assert((VM_FRAME_MARKER & VM_FRAME_MARK_UNSHIFTED) != 0);
inline bool VM_FrameMarkerIntact(uint32_t marker) { return (marker | 7u) == (VM_FRAME_MARKER | 7u); }
// A run's first frame carries the full mark from the start: a return there ends the run, so the
// plain return, which checks for the plain marker, need not ask for it apart.
constexpr uint32_t VM_BASE_FRAME_MARKER = VM_FRAME_MARKER | VM_FRAME_MARK_FULL;
inline uint32_t VM_FrameShift(uint32_t marker) { return ~marker & VM_FRAME_MARK_UNSHIFTED; }
inline bool VM_FrameGathered(uint32_t marker) { return (marker & VM_FRAME_MARK_PLAIN_WITH) == 0; }
constexpr int32_t VM_STACK_BLOCK = 32768;
constexpr int32_t VM_STACK_GROWTH = 16384;
constexpr int32_t VM_STACK_HEADROOM = 1024;  // bytes kept free below the stack position

// Code-entry flags the interpreter reads.
constexpr uint32_t VM_CODE_FLAG_NO_LOCALS = 0x4;
constexpr uint32_t VM_CODE_FLAG_CONSTRUCTOR = 0x80000000u;

// One entered try block of the function that owns a frame, newest first.
struct TryRecord {
  TryRecord* previous;
  KVObjectBase* self;
  KVObjectBase* other;
  int32_t stackOffset;  // the stack position after the hook's arguments, from the block's top
  int32_t catchPos;     // byte offset, -1 none
  int32_t finallyPos;   // byte offset, -1 none
  int32_t argCount;
  int32_t argsOffset;   // the function's arguments, from the block's top
};

// The caller's state a call keeps. Its debug information and source text are its code entry's
// (a run without an entry has neither), read from `code` when asked.
struct VMFrame {
  uint32_t marker;
  int32_t pc;
  int32_t threadIndex;  // the handler number of the instruction at pc
  int32_t argCount;
  // The caller's frame, null in the base frame. The caller's arguments lie just above it
  // (VM_CallerArguments), so a call stores no pointer to them.
  VMFrame* caller;
  KVObjectBase* self;
  KVObjectBase* other;
  CCode* code;       // its name and debug information are read from here when asked
  VMBuffer* buffer;  // null only in the base frame
  TryRecord* tryRecords;
  VMLocalsState locals;  // the caller's
  // Read only under VM_FRAME_MARK_FULL (a plain call leaves them unwritten): the self whose
  // prototype a constructor's call replaced (null for any other call), and that prototype, put
  // back by the return whatever self is by then (a with-statement's instance).
  KVObjectBase* constructed;
  KVObjectBase* savedPrototype;  // read only when constructed is set
};
static_assert(sizeof(VMFrame) % 16 == 0);

// The arguments of the function that runs behind `frame` (the run's first frame's too).
inline RValue* VM_ArgumentsAbove(const VMFrame* frame) {
  return reinterpret_cast<RValue*>(const_cast<VMFrame*>(frame) + 1);
}
// The arguments of the caller that `frame` keeps the state of.
inline RValue* VM_CallerArguments(const VMFrame* frame) { return VM_ArgumentsAbove(frame->caller); }

// Makes `base` a run's first frame over `argCount` arguments: no caller, no buffer, no try block,
// locals that give nothing back. Inline: every run starts with it.
inline void VM_StartBaseFrame(VMFrame* base, int32_t argCount) {
  std::memset(static_cast<void*>(base), 0, sizeof *base);
  base->locals = VMLocalsState{};  // a zeroed state would give the arena back to its start
  base->marker = VM_BASE_FRAME_MARKER;
  base->argCount = argCount;
}

extern VMExec* g_CurrentVMExec;
extern bool g_ScriptCallTrace;
// Script exception delivery to a try record of interpreted code.
extern bool g_VMExceptionPending;
extern VMExec* g_VMExceptionTarget;
extern uint8_t* g_VMExceptionStackTop;
extern int32_t g_VMExceptionArgCount;
extern RValue* g_VMExceptionArgs;
extern RValue g_VMPendingException;

// Limits of the stack-overflow guard: running invocations, and native stack left (bytes).
constexpr int32_t VM_MAX_INVOCATIONS = 4096;
constexpr uint64_t VM_MIN_NATIVE_STACK = 256 * 1024;

// The plain run loop over a prepared invocation; result (may be null) gets the value on top.
void VM_Run(VMExec* exec, RValue* result);
// The same with the remote debugger's checks while a debugger server exists.
void VM_RunDebug(VMExec* exec, RValue* result);
// Pops the running function's frame; answers the caller's stack position just above the callee's
// arguments.
uint8_t* VM_PopFrame(uint8_t* sp, VMExec* exec);
// True when some frame of some running invocation has an active try record.
bool VM_InTryBlock();
// Makes sure `bytes` lie free below sp (at least the headroom), growing the block in 16 KB steps.
uint8_t* VM_GrowStack(uint8_t* sp, VMExec* exec, int32_t bytes = VM_STACK_HEADROOM);
// True when less than the headroom lies free below the stack position `top` (the headroom taken
// off the position rather than added to the block's start: one instruction less).
[[gnu::always_inline]] inline bool VM_LacksHeadroom(const uint8_t* top, const VMExec* e) {
  return reinterpret_cast<uintptr_t>(top) - VM_STACK_HEADROOM < reinterpret_cast<uintptr_t>(e->stack);
}
// Enters a script's bytecode in the running invocation (see VMCall.cpp).
uint8_t* VM_CallScript(CScript* script, int32_t argc, uint8_t* sp, VMExec* exec, KVObjectBase* locals);

// Makes the value the pending exception and unwinds to the nearest try record.
void VM_ThrowValue(const RValue* value);
void VM_UnwindToHandler();
// The try intrinsics: a record on the running function's frame, and its removal.
void VM_PushTryRecord(int32_t catchPos, int32_t finallyPos, const uint8_t* stackPosition);
void VM_PopTryRecord();

// The stack block pool (31 blocks of 32 KB per page) and the interpreter's reset at start-up.
CBucketBase* VM_StackPool();
void VM_Reset();
// The start-up step: VM_Reset, and the trace switch from the command line.
void VM_StartUp();
void VM_SetLocalsCount(int32_t count);
void VM_SetScriptTrace(bool on);
