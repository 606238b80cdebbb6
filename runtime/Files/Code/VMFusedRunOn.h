// The register forms (VMRunOn.h) of the fused runs that end in a branch or a store into a local:
// a test (two operands compared, then the conditional branch), a step (two operands added or
// subtracted into a local, then the next instruction or the loop's jump), a loop's step and its
// test as one turn, and two whole values on the stack added or subtracted into a local. (The runs
// that end in a call or a return have theirs beside their handlers, VMFusedHandlers.cpp.) The
// operands are read where they lie, named by the code words at `at`: a local's slot, an
// argument's number, a constant. On the common way a form stores no place (a branch's target slot
// and address are the branch slot's distances away) and goes on into the next form by its slot,
// so that a loop of such runs keeps its place in registers from turn to turn. Every other way
// stores the place the run loop would have stored before the run's first instruction and runs
// that instruction by its own handler: the run goes on one instruction at a time, each with its
// own checks, reports and debugger view. The fused handler (the run loop's way in) hands its run
// to the same form.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/VMFusedOperands.h"
#include "runtime/Files/Code/VMNumberCompare.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/ValueOperators.h"

namespace vm_fused {

// The run's first instruction alone, by its own handler, the place stored as the run loop would.
// Out of line in the register form, so that a form moves none of its arguments for it.
template <Source kLeft>
[[gnu::noinline, gnu::cold]] uint8_t* FirstAlone(uint8_t* top, VMExec* e, const uint8_t* at,
                                                  const VMThreadSlot* slot) {
  if constexpr (kLeft == kLocal) return VM_RunPlain<VM_DoPushLocal, 8>(top, e, at, slot);
  return VM_RunPlain<VM_DoPush, 8>(top, e, at, slot);
}

// The test at `at` (slot `slot`) of its left's number `left`: right, a typed comparison (kMode, 0:
// the word's), the branch on true (kOnTrue 1) or false (0; -1: the word's). The branch is counted
// taken or not, as it is alone.
template <Source kLeft, Source kRight, int32_t kMode, int32_t kOnTrue>
[[gnu::always_inline]] inline uint8_t* TestNumber(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot,
                                                  double left) {
  constexpr int32_t kOperator = SizeOf(kLeft) + SizeOf(kRight);
  double right = 0;
  if (!ReadRight<kRight>(at + SizeOf(kLeft), e, &right)) [[unlikely]] return FirstAlone<kLeft>(top, e, at, slot);
  const double epsilon = g_CompareEpsilon;
  const double difference = IsWhole(kRight) ? VM_RealDifference(left, right, epsilon) : left - right;
  const int32_t mode = kMode != 0 ? kMode : VM_Mode(VM_Read<uint32_t>(at + kOperator));
  const bool truth = VM_CompareByDifference(mode, difference, epsilon);
  const uint8_t* branch = at + kOperator + 4;
  const uint32_t branchWord = VM_Read<uint32_t>(branch);
  // Only bt and bf are fused here, which differ in one bit of the operation (bt's clear).
  const bool onTrue = kOnTrue >= 0 ? kOnTrue == 1 : (branchWord & uint32_t{8} << 24) == 0;
  const VMThreadSlot* branchSlot = slot + 3;
  // Taken or not, one way on: the branch is predicted, its target chosen without a jump.
  const bool taken = truth == onTrue;
  const uint8_t* next = taken ? VM_JumpCode(branch, branchSlot) : branch + 4;
  const VMThreadSlot* nextSlot = taken ? VM_JumpSlot(branchSlot) : branchSlot + 1;
  if (!VM_CountBranchQuietly()) [[unlikely]] return VM_BranchTurn(top, e, branch, next, nextSlot);
  return VM_RunOnAt<VMStep::kTook>(top, e, next, nextSlot);
}

// Left (a whole number) and the test of it.
template <Source kLeft, Source kRight, int32_t kMode, int32_t kOnTrue>
uint8_t* TestOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  const RValue* left = NumberAt<kLeft>(at, e);
  if (left == nullptr) [[unlikely]] return FirstAlone<kLeft>(top, e, at, slot);
  return TestNumber<kLeft, kRight, kMode, kOnTrue>(top, e, at, slot, left->real);
}

// Left (a whole number) and right added (kAdd) or subtracted on the whole-number way, the result
// stored into the local the pop after them names, its flags word the left's (as the typed path
// leaves it); then the jump after the pop (kThenJump) or the instruction after it. kInPlace: the
// pop names the left local itself, whose flags word and kind stay as they are.
template <Source kLeft, Source kRight, bool kAdd, bool kInPlace, bool kThenJump>
uint8_t* StepOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  static_assert(!kInPlace || kLeft == kLocal);
  constexpr int32_t kOperator = SizeOf(kLeft) + SizeOf(kRight);
  const RValue* left = NumberAt<kLeft>(at, e);
  double right = 0;
  VMLocalsState& locals = e->locals;
  const uint32_t into = kInPlace ? 0 : VM_Read<uint32_t>(at + kOperator + 8) & VM_REF_SLOT_MASK;
  if (left == nullptr || !ReadRight<kRight>(at + SizeOf(kLeft), e, &right) ||
      (!kInPlace && into >= uint32_t(locals.slotCount))) [[unlikely]] {
    return FirstAlone<kLeft>(top, e, at, slot);
  }
  const double result = kAdd ? left->real + right : left->real - right;
  if constexpr (kInPlace) {
    VM_Write<double>(reinterpret_cast<uint8_t*>(const_cast<RValue*>(left)), result);
  } else {
    // The flags and kind as one half, read before the store: the target may be the left itself.
    const uint64_t high = VM_Read<uint64_t>(reinterpret_cast<const uint8_t*>(left) + 8);
    uint8_t* target = reinterpret_cast<uint8_t*>(&locals.slots[into]);
    VM_Write<double>(target, result);
    VM_Write<uint64_t>(target + 8, high);
  }
  const uint8_t* pop = at + kOperator + 4;
  if constexpr (kThenJump) return VM_GoToTarget(top, e, pop + 8, slot + 4);
  return VM_Next<8, VMStep::kTook>(top, e, pop, slot + 3);
}

// A loop's turn as one: the step at `at` of a local in place by a right (kStepRight, kAdd as
// StepOn's), the jump back after it, and the test of the same local that the jump lands on
// (kTestRight, kMode, kOnTrue as TestOn's), which takes the number the step stored. The jump
// goes on as it does alone: counted, and into the test only with room on the native stack.
template <Source kStepRight, bool kAdd, Source kTestRight, int32_t kMode, int32_t kOnTrue>
uint8_t* LoopOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  constexpr int32_t kJump = SizeOf(kLocal) + SizeOf(kStepRight) + 4 + 8;
  const RValue* left = NumberAt<kLocal>(at, e);
  double right = 0;
  if (left == nullptr || !ReadRight<kStepRight>(at + SizeOf(kLocal), e, &right)) [[unlikely]] {
    return FirstAlone<kLocal>(top, e, at, slot);
  }
  const double result = kAdd ? left->real + right : left->real - right;
  VM_Write<double>(reinterpret_cast<uint8_t*>(const_cast<RValue*>(left)), result);
  const uint8_t* jump = at + kJump;
  const VMThreadSlot* jumpSlot = slot + 4;
  const uint8_t* test = VM_JumpCode(jump, jumpSlot);
  const VMThreadSlot* testSlot = VM_JumpSlot(jumpSlot);
  if (!VM_CountBranchQuietly()) [[unlikely]] return VM_BranchTurn(top, e, jump, test, testSlot);
  if (!VM_RoomToRunOn(e)) [[unlikely]] return VM_LeaveAt(top, e, test, testSlot);
  return TestNumber<kLocal, kTestRight, kMode, kOnTrue>(top, e, test, testSlot, result);
}

// Two whole numbers on the stack added (kAdd) or subtracted on the whole-number way and stored
// into the local the pop after the operator names, its flags word the left's; then the
// instruction after the pop. kVerified: the code passed the stack check, which made sure the two
// values lie above the frame.
template <bool kAdd, bool kVerified>
uint8_t* StackIntoLocalOn(uint8_t* top, VMExec* e, const uint8_t* at, const VMThreadSlot* slot) {
  VMLocalsState& locals = e->locals;
  const uint32_t into = VM_Read<uint32_t>(at + 8) & VM_REF_SLOT_MASK;
  const uint8_t* frame = reinterpret_cast<const uint8_t*>(e->frame);
  if ((!kVerified && frame != nullptr && frame - top < 32) || into >= uint32_t(locals.slotCount) ||
      VM_Read<uint32_t>(top + 12) != KIND_NUMBER || VM_Read<uint32_t>(top + 28) != KIND_NUMBER) [[unlikely]] {
    return VM_RunPlain<kAdd ? VM_DoAdd : VM_DoSub, 4>(top, e, at, slot);
  }
  const double right = VM_Read<double>(top);
  const double left = VM_Read<double>(top + 16);
  const uint64_t high = VM_Read<uint64_t>(top + 24);
  uint8_t* target = reinterpret_cast<uint8_t*>(&locals.slots[into]);
  VM_Write<double>(target, kAdd ? left + right : left - right);
  VM_Write<uint64_t>(target + 8, high);
  return VM_Next<8, VMStep::kTook>(top + 32, e, at + 4, slot + 1);
}

}  // namespace vm_fused
