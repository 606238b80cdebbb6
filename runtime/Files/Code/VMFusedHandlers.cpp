#include "runtime/Files/Code/VMFusedHandlers.h"

#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMDebugSeam.h"
#include "runtime/Files/Code/VMFusedOperands.h"
#include "runtime/Files/Code/VMFusedRunOn.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMNumberCompare.h"
#include "runtime/Files/Code/VMPlainCall.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VMVerifier.h"
#include "runtime/Files/Code/VM_Exec.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableStoreInPlace.h"

namespace {

constexpr int32_t kOpPush = 0;
constexpr int32_t kOpPushLocal = 1;
constexpr int32_t kOpPushI = 4;
constexpr int32_t kOpPop = 5;
constexpr int32_t kOpAdd = 12;
constexpr int32_t kOpSub = 13;
constexpr int32_t kOpSet = 21;
constexpr int32_t kOpBranch = 22;
constexpr int32_t kOpConv = 7;
constexpr int32_t kOpPopEnv = 27;
constexpr int32_t kOpReturn = 28;
constexpr int32_t kOpBranchTrue = 23;
constexpr int32_t kOpBranchFalse = 24;
constexpr uint32_t kLocalScope = 0xFFF9;     // instance -7
constexpr uint32_t kArgumentScope = 0xFFF1;  // instance -15
// A reference that names its scope in the word and takes no index: nothing below it is read.
constexpr uint32_t kPlainReference = VM_REF_NO_INDEX | VM_REF_SCOPE_IN_WORD;
constexpr uint32_t kReferenceForm = VM_REF_NO_INDEX | VM_REF_SCOPE_IN_WORD | VM_REF_MAKE_ARRAY | VM_REF_INSTANCE_ID;

bool g_FusionOn = true;

using namespace vm_fused;

// Where a fused run's result goes.
enum Sink {
  kIntoLocal,
  kIntoLocalThenJump,
  kOnStack,
  kOnStackThenReturn,
  kOnStackThenCall,
  kBranch
};
constexpr bool IsIntoLocal(Sink sink) {
  return sink == kIntoLocal || sink == kIntoLocalThenJump;
}

uint8_t* FastPushArgument(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e);

// The first instruction alone, by its own handler.
template <Source kSource>
uint8_t* First(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  if constexpr (kSource == kLocal) return VM_DoPushLocal(word, top, operand, e);
  return FastPushArgument(word, top, operand, e);
}

// A run's positions count from the position the run loop (or the run before, at once) stored
// for it: its first instruction's end. So a run reads neither its code's start nor the stores'
// neighbours (a read of both fields at once would wait for the two stores).
[[gnu::always_inline]] inline int32_t FirstEnd(const VMExec* e) { return VM_LoadAlone(e->pc); }

// The instruction at `at` (byte offset `pc`) that follows a run (a return, or a script call
// taking the run's result as its last argument), run at once as the run loop would run it next.
// kSteps: the handler numbers from the running one to that instruction's.
template <int32_t kSize, int32_t kSteps = 1>
[[gnu::always_inline]] inline uint8_t* RunNext(uint8_t* top, VMExec* e, const uint8_t* at, int32_t pc,
                                               VMHandler handler) {
  const uint32_t word = VM_Read<uint32_t>(at);
  e->instrPc = pc;
  VM_StoreAlone(e->pc, pc + kSize);
  VM_StoreAlone(e->threadIndex, e->threadIndex + kSteps);
  return handler(word, top, at + 4, e);
}
// The register forms' calls and returns, which hold their place as the instruction's address and
// slot: no debugger asks before each step (VMFusedRunOn.h).
// The script call at `call` (slot `callSlot`), its arguments at `top`: the caller's place after it
// goes straight into the new frame (the place the run loop would have stored first, on the call's
// other ways).
[[gnu::always_inline]] inline uint8_t* CallFrom(uint8_t* top, VMExec* e, const uint8_t* call, const VMThreadSlot* callSlot) {
  const auto place = [=] {
    const VMBuffer* buffer = e->buffer;
    return VMCallPlace{int32_t(call - buffer->codeWords) + 8, int32_t(callSlot - buffer->thread) + 1};
  };
  return VM_PlainScriptCall<true>(VM_Read<uint32_t>(call), top, call + 4, e, place,
                                  [=] { VM_StorePlace(e, call, 8, callSlot); });
}
// The return at `ret` (slot `retSlot`) of the run's result, which would lie just below `top`:
// straight into the caller's slot where the frame pops plainly (on the return's other ways the
// result is pushed and the place stored first).
[[gnu::always_inline]] inline uint8_t* ReturnFrom(uint8_t* top, VMWholeHalves value, VMExec* e, const uint8_t* ret,
                                                  const VMThreadSlot* retSlot) {
  return VM_ReturnThenRun(VM_Read<uint32_t>(ret), value, top, e, [=] { VM_StorePlace(e, ret, 4, retSlot); });
}

// A fused handler's way in from the run loop (the handler contract): its first instruction alone
// (`first`) while a debugger asks before each instruction, else the run's register form from the
// slot the run loop stored.
template <VMHandler kFirst>
[[gnu::always_inline]] inline uint8_t* EnterForm(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  if (g_VMDebugHooks.shouldTrap != nullptr) return kFirst(word, top, operand, e);
  const VMThreadSlot* slot = e->buffer->thread + (e->threadIndex - 1);
  return slot->run(top, e, operand - 4, slot);
}

// --- The fused handlers ----------------------------------------------------------------------------

// Left (a whole value) and right, then add, sub or a typed comparison, then the sink. The stack
// entries the instructions would have pushed and taken are not written: only the result is.
// A comparison and its branch (kBranch) may know the comparison's mode (kMode, 0: read from the
// word) and whether the branch goes on true (kOnTrue 1) or false (0; -1: read from the word).
// A branch and a store into a local are run by their register form (VMFusedRunOn.h), which the
// run's thread slot holds, where no debugger asks before each instruction.
template <Source kLeft, Source kRight, Sink kSink, int32_t kMode = 0, int32_t kOnTrue = -1>
uint8_t* Fused(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  if constexpr (kSink == kBranch) {
    if (g_VMDebugHooks.shouldTrap != nullptr) return First<kLeft>(word, top, operand, e);
    return TestOn<kLeft, kRight, kMode, kOnTrue>(top, e, operand - 4, e->buffer->thread + (e->threadIndex - 1));
  }
  return EnterForm<First<kLeft>>(word, top, operand, e);  // the form its words chose
}

// The register form of a left and a right added or subtracted, the result left on the stack and
// run on (kOnStack), returned or passed to the script call after it as its last argument.
template <Source kLeft, Source kRight, Sink kSink>
uint8_t* OperandsOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const uint8_t* op = at + SizeOf(kLeft) + SizeOf(kRight);
  RValue left;
  double right = 0;
  if (!ReadNumber<kLeft>(at, e, &left) || !ReadRight<kRight>(at + SizeOf(kLeft), e, &right)) [[unlikely]] {
    return FirstAlone<kLeft>(top, e, at, slot);
  }
  // The typed path's whole-number result: in the left entry's place, its flags word kept.
  left.real = VM_Operation(VM_Read<uint32_t>(op)) == kOpAdd ? left.real + right : left.real - right;
  if constexpr (kSink == kOnStackThenReturn) {
    return ReturnFrom(top, VM_ReadHalves(reinterpret_cast<const uint8_t*>(&left)), e, op + 4, slot + 3);
  }
  std::memcpy(top - 16, &left, 16);
  if constexpr (kSink == kOnStackThenCall) return CallFrom(top - 16, e, op + 4, slot + 3);
  return VM_Next<4, VMStep::kPushed>(top - 16, e, op, slot + 2);
}

// Two whole numbers on the stack added or subtracted, the result stored into a local or returned:
// the operator's whole-number path and the pop or the return as one, by their register forms.
// kVerified: the code passed the stack check, which made sure the two values lie above the frame.
template <bool kReturn, bool kVerified = false>
uint8_t* StackNumbers(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  if (VM_Operation(word) == kOpAdd) return EnterForm<VM_DoAdd>(word, top, operand, e);
  return EnterForm<VM_DoSub>(word, top, operand, e);
}

// The register form of two whole numbers on the stack added (kAdd) or subtracted and returned.
template <bool kAdd, bool kVerified>
uint8_t* StackReturnOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const uint8_t* frame = reinterpret_cast<const uint8_t*>(e->frame);
  if ((!kVerified && frame != nullptr && frame - top < 32) || VM_Read<uint32_t>(top + 12) != KIND_NUMBER ||
      VM_Read<uint32_t>(top + 28) != KIND_NUMBER) [[unlikely]] {
    return VM_RunPlain<kAdd ? VM_DoAdd : VM_DoSub, 4>(top, e, at, slot);
  }
  RValue left;
  std::memcpy(&left, top + 16, 16);
  const double right = VM_Read<double>(top);
  left.real = kAdd ? left.real + right : left.real - right;
  return ReturnFrom(top + 32, VM_ReadHalves(reinterpret_cast<const uint8_t*>(&left)), e, at + 4, slot + 1);
}

// A local or an argument that holds a scalar, pushed and returned (or passed to the script call
// after it) as one.
template <Source kSource, bool kCall>
uint8_t* PushThen(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  return EnterForm<First<kSource>>(word, top, operand, e);
}
template <Source kSource, bool kCall>
uint8_t* PushThenOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const uint32_t reference = VM_Read<uint32_t>(at + 4);
  const RValue* value = nullptr;
  bool found = false;
  if constexpr (kSource == kLocal) {
    const VMLocalsState& locals = e->locals;
    const uint32_t cell = reference & VM_REF_SLOT_MASK;
    found = cell < uint32_t(locals.slotCount);
    if (found) value = &locals.slots[cell];
  } else {
    found = ArgumentOf(reference, e, &value);
  }
  if (!found || !VM_IsFrameScalar(RValue_Kind(value))) [[unlikely]] return FirstAlone<kSource>(top, e, at, slot);
  if constexpr (kSource == kArgument) g_VariableNotFound = false;
  if constexpr (kCall) {
    std::memcpy(top - 16, value, 16);
    return CallFrom(top - 16, e, at + 8, slot + 1);
  }
  return ReturnFrom(top, VM_ReadHalves(reinterpret_cast<const uint8_t*>(value)), e, at + 8, slot + 1);
}

// An integer constant in the word pushed, made a whole number and returned (`return 1`), as one:
// the number as the conversion leaves it, its flags word the stack's bytes the conversion kept.
uint8_t* ConstantThenReturn(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  return EnterForm<VM_DoPushI>(word, top, operand, e);
}
uint8_t* ConstantThenReturnOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const double number = double(VM_Immediate(VM_Read<uint32_t>(at)));
  uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  const VMWholeHalves value{bits, uint64_t{KIND_NUMBER} << 32 | VM_Read<uint32_t>(top - 8)};
  return ReturnFrom(top, value, e, at + 8, slot + 2);
}

// Two locals that hold scalars pushed, then the script call that takes the second as its last
// argument (the first stays below, as a caller's pending operand does), as one.
uint8_t* TwoLocalsThenCall(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  return EnterForm<VM_DoPushLocal>(word, top, operand, e);
}
uint8_t* TwoLocalsThenCallOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const VMLocalsState& locals = e->locals;
  const uint32_t first = VM_Read<uint32_t>(at + 4) & VM_REF_SLOT_MASK;
  const uint32_t second = VM_Read<uint32_t>(at + 12) & VM_REF_SLOT_MASK;
  if (first >= uint32_t(locals.slotCount) || second >= uint32_t(locals.slotCount) ||
      !VM_IsFrameScalar(RValue_Kind(&locals.slots[first])) || !VM_IsFrameScalar(RValue_Kind(&locals.slots[second])))
      [[unlikely]] {
    return FirstAlone<kLocal>(top, e, at, slot);
  }
  std::memcpy(top - 16, &locals.slots[first], 16);
  std::memcpy(top - 32, &locals.slots[second], 16);
  return CallFrom(top - 32, e, at + 16, slot + 2);
}

template <Source kLeft, Sink kSink>
VMHandler ForRight(Source right) {
  switch (right) {
    case kLocal: return Fused<kLeft, kLocal, kSink>;
    case kArgument: return Fused<kLeft, kArgument, kSink>;
    case kImmediate: return Fused<kLeft, kImmediate, kSink>;
    default: return Fused<kLeft, kInt32, kSink>;
  }
}

template <Sink kSink>
VMHandler ForOperands(Source left, Source right) {
  return left == kLocal ? ForRight<kLocal, kSink>(right) : ForRight<kArgument, kSink>(right);
}

// A comparison and its branch: the usual tests of a loop or a recursion (< and >) know their mode
// and the branch's sense; the others read them from the words.
template <Source kLeft, Source kRight>
VMHandler ForTest(int32_t mode, bool onTrue) {
  if (mode == 1) return onTrue ? Fused<kLeft, kRight, kBranch, 1, 1> : Fused<kLeft, kRight, kBranch, 1, 0>;
  if (mode == 6) return onTrue ? Fused<kLeft, kRight, kBranch, 6, 1> : Fused<kLeft, kRight, kBranch, 6, 0>;
  return Fused<kLeft, kRight, kBranch>;
}
template <Source kLeft>
VMHandler ForTestRight(Source right, int32_t mode, bool onTrue) {
  switch (right) {
    case kLocal: return ForTest<kLeft, kLocal>(mode, onTrue);
    case kArgument: return ForTest<kLeft, kArgument>(mode, onTrue);
    case kImmediate: return ForTest<kLeft, kImmediate>(mode, onTrue);
    default: return ForTest<kLeft, kInt32>(mode, onTrue);
  }
}
VMHandler ForBranch(Source left, Source right, int32_t mode, bool onTrue) {
  return left == kLocal ? ForTestRight<kLocal>(right, mode, onTrue) : ForTestRight<kArgument>(right, mode, onTrue);
}

// The general write of ConstantIntoSelf, apart so that its in-place write saves no registers; then
// the with-statement's closing instruction at `close` at once (kThenPopEnv), unless the write moved
// the run: to an exception's handler, or to the end (a silenced error).
template <bool kThenPopEnv>
[[gnu::noinline]] uint8_t* StoreInFull(uint8_t* top, VMExec* e, KVObjectBase* self, int32_t slot, const RValue* value,
                                       const uint8_t* close, int32_t closePc) {
  Variable_SetOnObject(self, slot, int32_t(VM_NO_INDEX), value);
  if constexpr (kThenPopEnv) {
    if (!g_VMExceptionPending && e->pc == closePc) return RunNext<4>(top, e, close, closePc, VM_DoPopEnv);
  }
  return top;
}

// An integer constant into a variable of self: the constant's push and the pop as one, when the
// pop's own fast path would take it (self there, a user variable). kThenPopEnv: the pop ends a
// with-statement's body, and the closing instruction after it runs at once (it starts no call
// and no return, so nothing nests deeper).
template <Source kConstant, bool kThenPopEnv = false>
uint8_t* ConstantIntoSelf(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  const uint8_t* at = operand - 4;
  const uint8_t* pop = at + SizeOf(kConstant);
  const int32_t slot = int32_t(VM_Read<uint32_t>(pop + 4) & VM_REF_SLOT_MASK);
  KVObjectBase* self = e->self;
  if (self == nullptr || Variable_IsBuiltInId(slot) || g_VMDebugHooks.shouldTrap != nullptr) {
    return VM_Operation(word) == kOpPushI ? VM_DoPushI(word, top, operand, e) : VM_DoPush(word, top, operand, e);
  }
  double number = 0;
  ReadRight<kConstant>(at, e, &number);
  RValue value;
  RValue_StoreWholeReal(&value, number, KIND_NUMBER);
  const int32_t popPc = FirstEnd(e);
  const int32_t closePc = popPc + 8;
  e->pc = closePc;
  e->threadIndex += 1;
  e->instrPc = popPc;  // a report of the store names the pop, as it would alone
  ArrayBoundsError_Clear();
  if (!Variable_StoreInPlace(self, slot, &value)) {
    return StoreInFull<kThenPopEnv>(top, e, self, slot, &value, pop + 8, closePc);
  }
  if constexpr (kThenPopEnv) {
    // The pass's next turns in this one, while the closing instruction would turn to the next
    // instance and come straight back here: the same store into each.
    const uint8_t* close = pop + 8;
    const uint32_t closeWord = VM_Read<uint32_t>(close);
    // After the first turn only the pass's cursor moves: the stores in place run no code.
    if (g_VMDebugHooks.shouldTrap == nullptr && VM_WithTurnToNext(closeWord, top, e)) {
      do {
        self = e->self;
        ArrayBoundsError_Clear();
        if (!Variable_StoreInPlace(self, slot, &value)) return StoreInFull<true>(top, e, self, slot, &value, close, closePc);
      } while (g_VMDebugHooks.shouldTrap == nullptr && VM_WithTurnAgain(top, e));
    }
    return RunNext<4>(top, e, close, closePc, VM_DoPopEnv);
  }
  return top;
}

// --- Single pushes ---------------------------------------------------------------------------------

// An argument variable that holds a scalar is copied; anything else takes the general read (null).
[[gnu::always_inline]] inline uint8_t* PushArgumentCopy(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* e) {
  const RValue* value = nullptr;
  if (!ArgumentOf(VM_Read<uint32_t>(operand), e, &value) || !VM_IsFrameScalar(RValue_Kind(value))) return nullptr;
  g_VariableNotFound = false;
  std::memcpy(top - 16, value, 16);
  return top - 16;
}
uint8_t* FastPushArgument(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  if (uint8_t* pushed = PushArgumentCopy(word, top, operand, e)) return VM_GoOn(pushed, e);
  return VM_DoPush(word, top, operand, e);
}

// Inline constants, as the general push places them (it allocates nothing for these).
template <int32_t kBytes>
[[gnu::always_inline]] inline uint8_t* PushInlineCopy(uint32_t, uint8_t* top, const uint8_t* operand, VMExec*) {
  std::memcpy(top - kBytes, operand, kBytes);
  return top - kBytes;
}
template <int32_t kBytes>
uint8_t* PushInline(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* e) {
  return VM_GoOn(PushInlineCopy<kBytes>(word, top, operand, e), e);
}

// --- Recognising the forms -------------------------------------------------------------------------

bool IsEngines(int32_t op, VMHandler handler) { return VMHandlerTable[op] == handler; }

bool Classify(const uint8_t* at, int32_t left, Source* out) {
  if (left < 4) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  if (VM_IsBreak(word)) return false;
  const int32_t op = VM_Operation(word);
  const int32_t size = VM_InstructionSize(word);
  if (size > left) return false;
  if (op == kOpPushLocal && size == 8 && IsEngines(op, VM_DoPushLocal)) {
    *out = kLocal;
    return true;
  }
  if (op == kOpPushI && size == 4 && IsEngines(op, VM_DoPushI)) {
    *out = kImmediate;
    return true;
  }
  if (op != kOpPush || !IsEngines(op, VM_DoPush)) return false;
  const int32_t type = VM_FirstType(word);
  if (type == VM_TYPE_INT16 && size == 4) {
    *out = kImmediate;
    return true;
  }
  if (type == VM_TYPE_INT32 && size == 8) {
    *out = kInt32;
    return true;
  }
  if (type == VM_TYPE_VARIABLE && size == 8 && (word & 0xFFFF) == kArgumentScope &&
      (VM_Read<uint32_t>(at + 4) & kReferenceForm) == kPlainReference) {
    *out = kArgument;
    return true;
  }
  return false;
}

bool IsPlainLocalPop(const uint8_t* at, int32_t left) {
  if (left < 8) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  return !VM_IsBreak(word) && VM_Operation(word) == kOpPop && VM_TypeByte(word) == 0x55 &&
         (word & 0xFFFF) == kLocalScope && VM_InstructionSize(word) == 8 && IsEngines(kOpPop, VM_DoPop) &&
         (VM_Read<uint32_t>(at + 4) & kReferenceForm) == kPlainReference;
}

bool IsValueReturn(const uint8_t* at, int32_t left) {
  if (left < 4) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  return !VM_IsBreak(word) && VM_InstructionSize(word) == 4 && VM_Operation(word) == kOpReturn &&
         VM_TypeByte(word) == VM_TYPE_VARIABLE && IsEngines(kOpReturn, VM_DoRet);
}

// The conversion of an int32 entry into a whole value, by the engine's handler.
bool IsIntToWhole(const uint8_t* at, int32_t left) {
  if (left < 4) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  return !VM_IsBreak(word) && VM_InstructionSize(word) == 4 && VM_Operation(word) == kOpConv && VM_Mode(word) == 0 &&
         VM_TypeByte(word) == 0x52 && IsEngines(kOpConv, VM_DoConv);
}

bool IsScriptCall(const uint8_t* at, int32_t left) {
  if (left < 8) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  return VM_InstructionSize(word) == 8 && VM_IsScriptCallById(word, at + 4);
}

bool IsJump(const uint8_t* at, int32_t left) {
  if (left < 4) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  return !VM_IsBreak(word) && VM_InstructionSize(word) == 4 && VM_Operation(word) == kOpBranch &&
         IsEngines(kOpBranch, VM_DoB);
}

// A with-statement's closing instruction (the turn to the next instance, or the end).
bool IsWithClose(const uint8_t* at, int32_t left) {
  if (left < 4) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  return !VM_IsBreak(word) && VM_InstructionSize(word) == 4 && VM_Operation(word) == kOpPopEnv &&
         IsEngines(kOpPopEnv, VM_DoPopEnv);
}

bool IsConditionalBranch(const uint8_t* at, int32_t left) {
  if (left < 4) return false;
  const uint32_t word = VM_Read<uint32_t>(at);
  if (VM_IsBreak(word) || VM_InstructionSize(word) != 4) return false;
  const int32_t op = VM_Operation(word);
  return (op == kOpBranchTrue && IsEngines(op, VM_DoBT)) || (op == kOpBranchFalse && IsEngines(op, VM_DoBF));
}

// The operator word's kind: 1 add or sub on their whole-number path, 2 a typed comparison, 0
// neither. The types must be the entries the two pushes make.
int32_t OperatorKind(uint32_t word, Source right) {
  if (VM_IsBreak(word) || VM_InstructionSize(word) != 4) return 0;
  const int32_t rightType = IsWhole(right) ? VM_TYPE_VARIABLE : VM_TYPE_INT32;
  if (VM_FirstType(word) != rightType || VM_SecondType(word) != VM_TYPE_VARIABLE) return 0;
  const int32_t op = VM_Operation(word);
  const int32_t mode = VM_Mode(word);
  if (op == kOpAdd && mode != 1 && mode != 2 && IsEngines(op, VM_DoAdd)) return 1;
  if (op == kOpSub && mode != 1 && IsEngines(op, VM_DoSub)) return 1;
  if (op == kOpSet && mode >= 1 && mode <= 6 && IsEngines(op, VM_DoSet)) return 2;
  return 0;
}

}  // namespace

VMFusionOff::VMFusionOff() : saved_(g_FusionOn) { g_FusionOn = false; }
VMFusionOff::~VMFusionOff() { g_FusionOn = saved_; }

VMHandler VM_ChooseFusedHandler(const uint8_t* at, int32_t left) {
  if (!g_FusionOn) return nullptr;
  // Two whole values on the stack added or subtracted into a local.
  if (left >= 8) {  // the return needs only its own word after the operator, even at the code's end
    const uint32_t word = VM_Read<uint32_t>(at);
    const bool verified = VM_StackVerifierOn();
    if (OperatorKind(word, kLocal) == 1 && IsPlainLocalPop(at + 4, left - 4)) {
      return verified ? StackNumbers<false, true> : StackNumbers<false>;
    }
    if (OperatorKind(word, kLocal) == 1 && IsValueReturn(at + 4, left - 4)) {
      return verified ? StackNumbers<true, true> : StackNumbers<true>;
    }
  }
  Source first;
  Source second;
  if (!Classify(at, left, &first)) return nullptr;
  if (IsWhole(first) && IsValueReturn(at + 8, left - 8)) {
    return first == kLocal ? PushThen<kLocal, false> : PushThen<kArgument, false>;
  }
  if (first == kImmediate && IsIntToWhole(at + 4, left - 4) && IsValueReturn(at + 8, left - 8)) return ConstantThenReturn;
  // Runs that end in a script call only in code the verifier checked: their call takes its
  // arguments without looking whether they lie above the frame.
  const bool calls = VM_StackVerifierOn();
  if (calls && IsWhole(first) && IsScriptCall(at + 8, left - 8)) {
    return first == kLocal ? PushThen<kLocal, true> : PushThen<kArgument, true>;
  }
  if (calls && first == kLocal && Classify(at + 8, left - 8, &second) && second == kLocal &&
      IsScriptCall(at + 16, left - 16)) {
    return TwoLocalsThenCall;
  }
  if (!IsWhole(first)) {
    // An integer constant stored into a variable of self.
    const uint8_t* pop = at + SizeOf(first);
    if (left - SizeOf(first) < 8) return nullptr;
    const uint32_t popWord = VM_Read<uint32_t>(pop);
    if (!VM_IsPlainSelfPop(popWord, pop + 4) || VM_SecondType(popWord) != VM_TYPE_INT32) return nullptr;
    if (IsWithClose(pop + 8, left - SizeOf(first) - 8)) {
      return first == kImmediate ? ConstantIntoSelf<kImmediate, true> : ConstantIntoSelf<kInt32, true>;
    }
    return first == kImmediate ? ConstantIntoSelf<kImmediate> : ConstantIntoSelf<kInt32>;
  }
  const int32_t firstSize = SizeOf(first);
  if (!Classify(at + firstSize, left - firstSize, &second)) return nullptr;
  const int32_t opAt = firstSize + SizeOf(second);
  if (left - opAt < 4) return nullptr;
  const int32_t kind = OperatorKind(VM_Read<uint32_t>(at + opAt), second);
  const uint8_t* sink = at + opAt + 4;
  const int32_t sinkLeft = left - opAt - 4;
  if (kind == 2) {
    if (!IsConditionalBranch(sink, sinkLeft)) return nullptr;
    const bool onTrue = VM_Operation(VM_Read<uint32_t>(sink)) == kOpBranchTrue;
    return ForBranch(first, second, VM_Mode(VM_Read<uint32_t>(at + opAt)), onTrue);
  }
  if (kind != 1) return nullptr;
  if (IsValueReturn(sink, sinkLeft)) return ForOperands<kOnStackThenReturn>(first, second);
  if (IsScriptCall(sink, sinkLeft)) return calls ? ForOperands<kOnStackThenCall>(first, second) : nullptr;
  if (!IsPlainLocalPop(sink, sinkLeft)) return ForOperands<kOnStack>(first, second);
  return IsJump(sink + 8, sinkLeft - 8) ? ForOperands<kIntoLocalThenJump>(first, second)
                                        : ForOperands<kIntoLocal>(first, second);
}

namespace {

constexpr Source kWholes[] = {kLocal, kArgument};
constexpr Source kRights[] = {kLocal, kArgument, kImmediate, kInt32};

template <Sink kSink>
bool IsFused(VMHandler handler) {
  for (const Source left : kWholes) {
    for (const Source right : kRights) {
      if (handler == ForOperands<kSink>(left, right)) return true;
      if constexpr (kSink == kBranch) {
        for (const int32_t mode : {1, 6}) {
          if (handler == ForBranch(left, right, mode, true) || handler == ForBranch(left, right, mode, false)) return true;
        }
      }
    }
  }
  return false;
}

}  // namespace

VMJoin VM_JoinKindOf(VMHandler handler) {
  if (handler == StackNumbers<true> || handler == StackNumbers<true, true> || handler == PushThen<kLocal, false> ||
      handler == PushThen<kArgument, false> || handler == ConstantThenReturn) {
    return VM_JOIN_RETURNS;
  }
  if (handler == PushThen<kLocal, true> || handler == PushThen<kArgument, true> || handler == TwoLocalsThenCall) {
    return VM_JOIN_CALLS;
  }
  if (handler == StackNumbers<false> || handler == StackNumbers<false, true>) return VM_JOIN_PLAIN;
  // A with-statement's body of one store: its closing instruction goes on into the next turn only
  // with room on the native stack.
  if (handler == ConstantIntoSelf<kImmediate, true> || handler == ConstantIntoSelf<kInt32, true>) return VM_JOIN_PLAIN;
  if (IsFused<kBranch>(handler)) return VM_JOIN_PLAIN;
  constexpr Source kWholes[] = {kLocal, kArgument};
  constexpr Source kRights[] = {kLocal, kArgument, kImmediate, kInt32};
  for (const Source left : kWholes) {
    for (const Source right : kRights) {
      if (handler == ForOperands<kOnStackThenReturn>(left, right)) return VM_JOIN_RETURNS;
      if (handler == ForOperands<kOnStackThenCall>(left, right)) return VM_JOIN_CALLS;
      // A joined store runs a loop step or test after it, which itself starts nothing.
      if (handler == ForOperands<kIntoLocal>(left, right) || handler == ForOperands<kIntoLocalThenJump>(left, right) ||
          handler == ForOperands<kOnStack>(left, right)) {
        return VM_JOIN_PLAIN;
      }
    }
  }
  return VM_JOIN_NONE;
}

VMHandler VM_ChooseFastPush(uint32_t word, const uint8_t* at) {
  if (VM_IsBreak(word) || VM_Operation(word) != kOpPush || !IsEngines(kOpPush, VM_DoPush)) return nullptr;
  const bool operand = VM_HasOperand(word);
  switch (VM_FirstType(word)) {
    case VM_TYPE_DOUBLE:
    case VM_TYPE_INT64: return operand ? PushInline<8> : nullptr;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT32:
    case VM_TYPE_BOOL: return operand ? PushInline<4> : nullptr;
    case VM_TYPE_VARIABLE:
      if (!operand || (word & 0xFFFF) != kArgumentScope) return nullptr;
      return (VM_Read<uint32_t>(at + 4) & kReferenceForm) == kPlainReference ? FastPushArgument : nullptr;
    default: return nullptr;
  }
}

VMRunOn VM_FastPushRunOnOf(VMHandler handler, int32_t size) {
  if (handler == FastPushArgument && size == 8) return VM_RunOnForm<PushArgumentCopy, VM_DoPush, 8, VMStep::kPushed>;
  if (handler == PushInline<4> && size == 8) return VM_RunOnForm<PushInlineCopy<4>, PushInline<4>, 8, VMStep::kPushed>;
  if (handler == PushInline<8> && size == 12) {
    return VM_RunOnForm<PushInlineCopy<8>, PushInline<8>, 12, VMStep::kPushed>;
  }
  return nullptr;
}

namespace {

// The loop's turn (LoopOn) for a step in place by kStepRight whose jump lands on `test`, a fused
// test of the same local with its mode and sense known (`handler`), or null.
template <Source kStepRight, bool kAdd, Source kTestRight>
VMRunOn LoopFor(VMHandler handler) {
  if (handler == Fused<kLocal, kTestRight, kBranch, 1, 1>) return LoopOn<kStepRight, kAdd, kTestRight, 1, 1>;
  if (handler == Fused<kLocal, kTestRight, kBranch, 1, 0>) return LoopOn<kStepRight, kAdd, kTestRight, 1, 0>;
  if (handler == Fused<kLocal, kTestRight, kBranch, 6, 1>) return LoopOn<kStepRight, kAdd, kTestRight, 6, 1>;
  if (handler == Fused<kLocal, kTestRight, kBranch, 6, 0>) return LoopOn<kStepRight, kAdd, kTestRight, 6, 0>;
  return nullptr;
}
template <Source kStepRight, bool kAdd>
VMRunOn LoopOf(VMHandler handler) {
  if (VMRunOn form = LoopFor<kStepRight, kAdd, kLocal>(handler)) return form;
  if (VMRunOn form = LoopFor<kStepRight, kAdd, kArgument>(handler)) return form;
  if (VMRunOn form = LoopFor<kStepRight, kAdd, kImmediate>(handler)) return form;
  return LoopFor<kStepRight, kAdd, kInt32>(handler);
}

// The register form of the step at `at` (kThenJump: the loop's jump after it): its operator and
// whether its store goes back into its left local are read from the words; a step in place by a
// constant whose jump lands on a fused test of the same local (`handlerAt` answers the handler
// the translation chose for an address) is the loop's turn as one.
template <Source kLeft, Source kRight, bool kThenJump, typename HandlerAt>
VMRunOn StepFor(const uint8_t* at, const HandlerAt& handlerAt) {
  constexpr int32_t kOperator = SizeOf(kLeft) + SizeOf(kRight);
  const bool add = VM_Operation(VM_Read<uint32_t>(at + kOperator)) == kOpAdd;
  const uint32_t into = VM_Read<uint32_t>(at + kOperator + 8) & VM_REF_SLOT_MASK;
  if (kLeft != kLocal || into != (VM_Read<uint32_t>(at + 4) & VM_REF_SLOT_MASK)) {
    return add ? StepOn<kLeft, kRight, true, false, kThenJump> : StepOn<kLeft, kRight, false, false, kThenJump>;
  }
  if constexpr (kThenJump && (kRight == kImmediate || kRight == kInt32)) {
    const uint8_t* jump = at + kOperator + 12;
    const uint8_t* test = jump + int64_t(VM_BranchOffset(VM_Read<uint32_t>(jump))) * 4;
    // The jump may land at the code's end, whose handler is none: the test's words are read only
    // once its handler says they are a fused test's.
    const VMRunOn loop = add ? LoopOf<kRight, true>(handlerAt(test)) : LoopOf<kRight, false>(handlerAt(test));
    if (loop != nullptr && VM_Read<uint32_t>(test + 4) == VM_Read<uint32_t>(at + 4)) return loop;  // the same local
  }
  return add ? StepOn<kLocal, kRight, true, true, kThenJump> : StepOn<kLocal, kRight, false, true, kThenJump>;
}

// The register form of the fused handler `handler` at `at` for a left and a right: its test's or
// its step's, or null.
template <Source kLeft, Source kRight, typename HandlerAt>
VMRunOn FormFor(VMHandler handler, const uint8_t* at, const HandlerAt& handlerAt) {
  if (handler == Fused<kLeft, kRight, kIntoLocal>) return StepFor<kLeft, kRight, false>(at, handlerAt);
  if (handler == Fused<kLeft, kRight, kIntoLocalThenJump>) return StepFor<kLeft, kRight, true>(at, handlerAt);
  if (handler == Fused<kLeft, kRight, kOnStack>) return OperandsOn<kLeft, kRight, kOnStack>;
  if (handler == Fused<kLeft, kRight, kOnStackThenReturn>) return OperandsOn<kLeft, kRight, kOnStackThenReturn>;
  if (handler == Fused<kLeft, kRight, kOnStackThenCall>) return OperandsOn<kLeft, kRight, kOnStackThenCall>;
  if (handler == Fused<kLeft, kRight, kBranch>) return TestOn<kLeft, kRight, 0, -1>;
  if (handler == Fused<kLeft, kRight, kBranch, 1, 1>) return TestOn<kLeft, kRight, 1, 1>;
  if (handler == Fused<kLeft, kRight, kBranch, 1, 0>) return TestOn<kLeft, kRight, 1, 0>;
  if (handler == Fused<kLeft, kRight, kBranch, 6, 1>) return TestOn<kLeft, kRight, 6, 1>;
  if (handler == Fused<kLeft, kRight, kBranch, 6, 0>) return TestOn<kLeft, kRight, 6, 0>;
  return nullptr;
}
template <Source kLeft, typename HandlerAt>
VMRunOn FormForLeft(VMHandler handler, const uint8_t* at, const HandlerAt& handlerAt) {
  if (VMRunOn form = FormFor<kLeft, kLocal>(handler, at, handlerAt)) return form;
  if (VMRunOn form = FormFor<kLeft, kArgument>(handler, at, handlerAt)) return form;
  if (VMRunOn form = FormFor<kLeft, kImmediate>(handler, at, handlerAt)) return form;
  return FormFor<kLeft, kInt32>(handler, at, handlerAt);
}

}  // namespace

VMRunOn VM_FusedRunOnOf(const uint8_t* code, int32_t off, const int32_t* index, const VMHandler* table) {
  const uint8_t* at = code + off;
  const VMHandler handler = table[index[off / 4]];
  // Only a step's jump is asked about, which the translation checked to land on an instruction or at
  // the end (whose entry in both tables is there: the end's number, no handler).
  const auto handlerAt = [&](const uint8_t* place) { return table[index[(place - code) / 4]]; };
  const bool add = VM_Operation(VM_Read<uint32_t>(at)) == kOpAdd;
  if (handler == StackNumbers<true>) return add ? StackReturnOn<true, false> : StackReturnOn<false, false>;
  if (handler == StackNumbers<true, true>) return add ? StackReturnOn<true, true> : StackReturnOn<false, true>;
  if (handler == PushThen<kLocal, false>) return PushThenOn<kLocal, false>;
  if (handler == PushThen<kArgument, false>) return PushThenOn<kArgument, false>;
  if (handler == PushThen<kLocal, true>) return PushThenOn<kLocal, true>;
  if (handler == PushThen<kArgument, true>) return PushThenOn<kArgument, true>;
  if (handler == ConstantThenReturn) return ConstantThenReturnOn;
  if (handler == TwoLocalsThenCall) return TwoLocalsThenCallOn;
  if (handler == StackNumbers<false>) return add ? StackIntoLocalOn<true, false> : StackIntoLocalOn<false, false>;
  if (handler == StackNumbers<false, true>) return add ? StackIntoLocalOn<true, true> : StackIntoLocalOn<false, true>;
  if (VMRunOn form = FormForLeft<kLocal>(handler, at, handlerAt)) return form;
  return FormForLeft<kArgument>(handler, at, handlerAt);
}

VMRunOn VM_FusedAtOnceOf(VMHandler handler) {
  // A with-statement's body of one store, whose closing instruction it runs (a plain join).
  if (handler == ConstantIntoSelf<kInt32, true>) return VM_AtOnce<ConstantIntoSelf<kInt32, true>, 8>;
  if (handler == ConstantIntoSelf<kImmediate, true>) return VM_AtOnce<ConstantIntoSelf<kImmediate, true>, 4>;
  return nullptr;
}
