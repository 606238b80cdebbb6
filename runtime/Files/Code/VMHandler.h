// The instruction handler contract: the execution context a handler works in, the handler form,
// the fixed 32-slot handler table, and the routines every handler shares (operand loading,
// narrowing of variable operands, result placement, error reports).
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMInstruction.h"
#include "runtime/Files/Code/VMLocalSlots.h"

struct RValue;
class KVObjectBase;
struct CCode;
struct VMBuffer;
struct VMExec;
struct VMFrame;

// (word, stack top, address after the word, context) -> the new stack top.
using VMHandler = uint8_t* (*)(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec);

// The register form of a handler that goes on into the next instruction itself (VMRunOn.h):
// (stack top, context, the instruction's address, its slot in the buffer's thread) -> the new
// stack top. A thread slot holds the form for its handler number.
struct VMThreadSlot;
using VMRunOn = uint8_t* (*)(uint8_t* top, VMExec* exec, const uint8_t* at, const VMThreadSlot* slot);
struct VMThreadSlot {
  VMRunOn run;
  // A branch's: the distances in bytes from its own slot to its target's and from its word to the
  // target's (the translation checked the target), so that the branch's register form goes there
  // without the code's index table or decoding its word.
  int32_t jumpSlotBytes;
  int32_t jumpCodeBytes;
};
static_assert(sizeof(VMThreadSlot) == 16);
// A branch's target slot and target instruction, from the branch's slot and its word's address.
[[gnu::always_inline]] inline const VMThreadSlot* VM_JumpSlot(const VMThreadSlot* slot) {
  return reinterpret_cast<const VMThreadSlot*>(reinterpret_cast<const uint8_t*>(slot) + slot->jumpSlotBytes);
}
[[gnu::always_inline]] inline const uint8_t* VM_JumpCode(const uint8_t* at, const VMThreadSlot* slot) {
  return at + slot->jumpCodeBytes;
}

// A helper kept in the handler form, so that a handler goes on into it without moving its
// arguments: GCC would otherwise drop an unused word across the call; clang keeps the form.
#if defined(__clang__)
#define KV_HANDLER_FORM_KEPT
#else
#define KV_HANDLER_FORM_KEPT [[gnu::noipa]]
#endif

// The state of one running invocation (VM_Exec.h runs it). Positions that outlive an instruction
// are kept in the frames as offsets from the stack block's top end.
struct VMExec {
  VMExec* inner = nullptr;  // the invocation started while this one runs
  VMExec* outer = nullptr;  // the invocation that was innermost when this one started
  uint8_t* stack = nullptr;  // the current stack block
  VMLocalsState locals{};  // the running function's locals (object, or frame array until made)
  KVObjectBase* self = nullptr;
  KVObjectBase* other = nullptr;
  CCode* code = nullptr;  // the running function's name and debug information are read from here
  RValue* args = nullptr;  // never null while argCount > 0
  int32_t argCount = 0;
  int32_t stackSize = 0;
  VMFrame* frame = nullptr;
  // The running function's prepared code: its words and tables are read from here (VMBuffer.h's
  // VM_CodeWords...), not copied in on every call and return.
  VMBuffer* buffer = nullptr;
  // The position, handler number and running instruction lag behind while register forms go on
  // into one another (VMRunOn.h): each stores them before anything else may read them.
  int32_t pc = 0;
  int32_t threadIndex = 0;  // number of the next instruction in the buffer's handler table
  int32_t depth = 0;        // frames pushed by calls inside this invocation
  int32_t instrPc = 0;      // offset of the instruction being run
  int32_t baseFrameFromTop = 0;  // the run's first frame, from the block's top end
  // The native stack position below which runs stop going on into one another at once (the run
  // loop sets it; VM_RoomToRunOn).
  uintptr_t chainFloor = UINTPTR_MAX;
};

// A field the run loop reads back as soon as the handler returns, stored by itself: otherwise the
// compiler packs it with its neighbour into one wider store, which takes instructions to build,
// and a narrower read of part of a wider store is taken from it on fewer processors than a read
// of the whole.
template <typename T>
[[gnu::always_inline]] inline void VM_StoreAlone(T& field, T value) {
  *const_cast<volatile T*>(&field) = value;
}
// The same for a read of a field stored alone just before: read by itself, it is taken from that
// store, where a read joined with its neighbour's would wait for both stores to finish.
template <typename T>
[[gnu::always_inline]] inline T VM_LoadAlone(const T& field) {
  return *const_cast<const volatile T*>(&field);
}

// The running function's name: its code entry's (null for a run without one, or a nameless
// entry), and the same for a report ("<unnamed code>" there).
const char* VM_RawNameOf(const VMExec* exec);
const char* VM_NameOf(const VMExec* exec);

// The running function's debug information and source text: its code entry's (null without one).
// Read from the entry when asked, so that a call and a return need not carry them.
const void* VM_DebugInfoOf(const VMExec* exec);
const char* VM_SourceOf(const VMExec* exec);

// The running function's locals object, made from its frame array when it is not made yet.
inline KVObjectBase* VM_Locals(VMExec* exec) {
  return exec->locals.slots == nullptr ? exec->locals.object : VM_MakeLocalsObject(&exec->locals);
}

// Handlers by operation.
// A buffer takes its handlers from here when it is prepared.
extern VMHandler VMHandlerTable[32];
// The handler's name by operation ("DoPush" .. "DoPopNull").
const char* VM_HandlerName(int32_t operation);

// Errors-silenced and error-occurred flags of the interpreter (those of Error_Report).
// Reports an interpreter error. Sets the error-occurred flag; while errors are silenced ends the
// running code (pc = codeSize, depth = 0) and returns. Otherwise the message goes to the
// error handler, which raises it as a script exception; should that return, the process ends
// with exit code -1.
void VM_Error(VMExec* exec, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Loads the stack entry at `at` as `type` into `out` (no reference taken); answers the address
// after the entry. Types that load nothing leave `out` untouched and consume no bytes.
const uint8_t* VM_LoadOperand(const uint8_t* at, int32_t type, RValue* out);

// Narrowing of a variable operand on the typed path: the operand type its value computes as, or
// -1 with the refusal's text in `error`. Strings narrow to the string type; the handler decides.
int32_t VM_NarrowKind(uint32_t kindWord, const char** error);

// The operands of a binary operator on the typed path: the top entry is walked and narrowed,
// then the entry below it. Refusals are reported as "<handler> :1: <text>" (top) or ":2:".
struct VMOperands {
  const uint8_t* right;  // top entry
  const uint8_t* left;   // entry below it
  const uint8_t* end;    // address after both
  int32_t narrowed;      // type byte after narrowing (second type high nibble, first low)
};
VMOperands VM_NarrowOperands(uint32_t word, const uint8_t* top, const char* handler, VMExec* exec);

// Where a binary operator's result goes: a whole value (16 bytes) ending at `end` when either
// nibble of the word's type byte is a variable, else a raw entry of `rawSize` bytes.
inline uint8_t* VM_ResultPlace(int32_t placingByte, int32_t rawSize, const uint8_t* end) {
  const bool variable = (placingByte & 0xF) == VM_TYPE_VARIABLE || (placingByte >> 4 & 0xF) == VM_TYPE_VARIABLE;
  return const_cast<uint8_t*>(end) - (variable ? 16 : rawSize);
}
