// Handlers that run a short run of instructions as one: a local or an argument against a local,
// an argument or an integer constant, added, subtracted or compared, and the result stored into
// a local (and a jump after it: a loop's step), left on the stack, or branched on; two whole
// values on the stack added or subtracted into a local; an integer constant stored into a
// variable of self; a run, a local, an argument or an integer constant made a whole number
// followed by a return, a run, a local or an argument followed by a script call, and two locals
// followed by a script call, which run at once. The translation installs one on the
// first instruction of such a run; the others keep their own handlers, so a branch into the
// middle runs them one by one.
//
// A fused run takes its short path only when the run's typed fast path would have been taken
// instruction by instruction (numbers where whole values are read, the locals in their frame
// array, no debugger); it leaves the same stack, locals, position and branch count. Otherwise it
// runs the first instruction's own handler, and the run goes on one instruction at a time. The
// runs are carried out by their register forms (VMFusedRunOn.h), which the run's thread slot
// holds; the fused handler is the run loop's way into them.
#pragma once
#include <cstdint>
#include <cstring>

#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMHandler.h"
#include "runtime/Files/Code/VM_Exec.h"

// The fused handler for the run starting at `at` (`left` bytes of code from there), or null when
// none applies. Only the engine's own handlers are fused: with others installed there is none.
VMHandler VM_ChooseFusedHandler(const uint8_t* at, int32_t left);

// How a handler may be run at once, without a turn of the run loop of its own: a run that starts
// no call and no return (a single instruction's form that goes on by VM_GoOn too), one that ends
// in a return, or one that ends in a script call. A plain run nests nothing (or goes on only as a
// branch does), a call's first run or a return's caller's next may be any of them, and a taken
// or untaken branch (a with-statement's turn to its next instance
// too) runs what follows it at once. Runs that go on into further runs (returns, calls, branches)
// do so only while the native stack lies above the invocation's floor
// (VM_RoomToRunOn): where the compiler turns the runs' calls into jumps they never get near it,
// and where it does not, the chain goes back to the run loop before the stack grows deep.
enum VMJoin : int32_t { VM_JOIN_NONE = 0, VM_JOIN_PLAIN = 1, VM_JOIN_RETURNS = 2, VM_JOIN_CALLS = 3 };
VMJoin VM_JoinKindOf(VMHandler handler);
// A buffer's join byte of an instruction: its kind in the low two bits and its size in words
// above them, so that a run at once finds where the next instruction starts without decoding.
inline uint8_t VM_JoinByte(VMJoin kind, int32_t instructionSize) { return uint8_t(kind | instructionSize / 4 << 2); }
inline VMJoin VM_JoinKind(uint8_t join) { return VMJoin(join & 3); }
// The instruction's size in bytes: its words above the kind are its bytes with the kind masked off.
inline int32_t VM_JoinSize(uint8_t join) { return join & ~3; }
// The native stack position, read without a frame of its own.
[[gnu::always_inline]] inline uintptr_t VM_NativeStackPosition() {
#if defined(__x86_64__)
  uintptr_t position;
  asm("mov %%rsp, %0" : "=r"(position));
  return position;
#elif defined(__aarch64__)
  uintptr_t position;
  asm("mov %0, sp" : "=r"(position));
  return position;
#else
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}
// How far below the run loop's own frame runs may go on into one another (VMExec::chainFloor).
constexpr uintptr_t VM_CHAIN_STACK_BYTES = 64 * 1024;
// True while a run may go on into the next one at once: the native stack lies above the floor
// the run loop set (an invocation no run loop runs has none: its floor is the highest address).
// On x86-64 the stack pointer is compared with the floor as it is, without a move first (and
// without telling the compiler, which would then set up a handler's frame before the test).
[[gnu::always_inline]] inline bool VM_RoomToRunOn(const VMExec* e) {
#if defined(__x86_64__) && defined(__GCC_ASM_FLAG_OUTPUTS__)
  bool room;
  asm("cmpq %%rsp, %1" : "=@ccb"(room) : "m"(e->chainFloor));
  return room;
#else
  return VM_NativeStackPosition() > e->chainFloor;
#endif
}

// Runs instruction `index` (at byte offset pc of the running function, whose buffer is `buffer`;
// `join` its join byte) by its handler, as the run loop would run it next: the place stored, then
// the handler. Only for a caller that knows no debugger asks before each step. The code and the
// handler are read from the buffer the caller holds, not from the invocation's copies it has just
// stored. A return's `value` goes to top once the state is read: the store could alias the state,
// which would then be read back.
[[gnu::always_inline]] inline uint8_t* VM_RunHandlerAtOnce(uint8_t* top, VMExec* e, const VMBuffer* buffer, int32_t pc,
                                                           int32_t index, uint8_t join,
                                                           const VMWholeHalves* value = nullptr) {
  const uint8_t* at = buffer->codeWords + pc;
  const uint32_t word = VM_Read<uint32_t>(at);
  const VMHandler handler = buffer->handlers[index];
  if (value != nullptr) VM_WriteHalves(top, *value);
  e->instrPc = pc;
  VM_StoreAlone(e->pc, pc + VM_JoinSize(join));
  VM_StoreAlone(e->threadIndex, index + 1);
  return handler(word, top, at + 4, e);
}

// The same by the instruction's thread slot (VMRunOn.h): its register form, which stores no place
// on its common way, or its handler's run at once (VM_AtOnce, VM_RunJoined). For an instruction
// the translation joins (`join` holds a kind).
[[gnu::always_inline]] inline uint8_t* VM_RunAtOnce(uint8_t* top, VMExec* e, const VMBuffer* buffer, int32_t pc,
                                                    int32_t index, uint8_t join,
                                                    const VMWholeHalves* value = nullptr) {
  // Without room on the native stack (always in the debug loop, whose debugger asks before each
  // instruction) the handler's own form, which runs a fused run's first instruction alone there.
  if (!VM_RoomToRunOn(e)) [[unlikely]] return VM_RunHandlerAtOnce(top, e, buffer, pc, index, join, value);
  const VMThreadSlot* slot = buffer->thread + index;
  if (value != nullptr) VM_WriteHalves(top, *value);
  return slot->run(top, e, buffer->codeWords + pc, slot);
}

// What a single instruction's handler did before it goes on (VM_GoOn): pushed (its stack position
// may now lie lower), or took entries or left them (the position lies where it lay or higher: the
// headroom the run loop or a push checked before this instruction is still there). A branch takes
// or leaves entries; at the code's end its handler number is the end's, whose join byte holds none.
enum class VMStep { kPushed, kTook };

// After the common way of a single instruction's handler: the next instruction (at the position
// and handler number the run left) at once by its thread slot (VMRunOn.h), as the run loop would
// run it next, where the native stack has room (never in the debug loop, whose debugger asks
// before each instruction) and, after a push, the value stack its headroom; otherwise the run loop
// takes it. So code the translation does not fuse goes from handler to handler without a turn of
// the loop each. The native stack is asked first: a handler called by itself (no run loop, no
// buffer) goes on into nothing.
template <VMStep kStep = VMStep::kPushed>
[[gnu::always_inline]] inline uint8_t* VM_GoOn(uint8_t* top, VMExec* e) {
  if (!VM_RoomToRunOn(e)) return top;
  if (kStep == VMStep::kPushed && VM_LacksHeadroom(top, e)) return top;
  const VMBuffer* buffer = e->buffer;
  const VMThreadSlot* slot = buffer->thread + e->threadIndex;
  return slot->run(top, e, buffer->codeWords + e->pc, slot);
}

// The state a branch at byte offset `branchPc` leaves for the run loop: the branch counts as the
// running instruction, as it would alone, and the run goes on at `pc`, handler number `index`.
[[gnu::always_inline]] inline void VM_StoreBranchPlace(VMExec* e, int32_t branchPc, int32_t pc, int32_t index) {
  e->instrPc = branchPc;
  e->pc = pc;
  e->threadIndex = index;
}

// The run at `pc` (handler number `index`) after the branch at `branchPc`, at once when it is one
// the translation joins (not the end, whose join byte holds none) and the native stack has room
// for it; otherwise the run loop takes it. Only for a caller that knows no debugger asks before
// each step.
[[gnu::always_inline]] inline uint8_t* VM_RunOnAfterBranch(uint8_t* top, VMExec* e, int32_t branchPc, int32_t pc,
                                                           int32_t index) {
  const VMBuffer* buffer = e->buffer;
  if (VM_RoomToRunOn(e)) {
    const uint8_t join = buffer->joins[index];
    if (VM_JoinKind(join) != VM_JOIN_NONE) return VM_RunAtOnce(top, e, buffer, pc, index, join);
  }
  VM_StoreBranchPlace(e, branchPc, pc, index);
  return top;
}

// The single-instruction forms the translation also installs for the push word at `at` (its
// operand checked present): an inline constant, and an argument variable; null for others.
VMHandler VM_ChooseFastPush(uint32_t word, const uint8_t* at);

// Code prepared within the scope gets no fused handlers: tests compare the one-by-one run with it.
class VMFusionOff {
 public:
  VMFusionOff();
  ~VMFusionOff();
  VMFusionOff(const VMFusionOff&) = delete;
  VMFusionOff& operator=(const VMFusionOff&) = delete;

 private:
  bool saved_;
};
