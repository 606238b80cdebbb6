// The specialised handlers of frequent instruction forms: the pop of a whole value into a local
// variable (a scalar into the frame array while the locals object is not made; apart for a
// reference that takes no index and names its scope in the word), the pop of a
// number into a variable of self, and the conversion of an int32 entry to a value.
#include <cstddef>
#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CodeVariableBuiltIn.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/VMBuffer.h"
#include "runtime/Files/Code/VMFusedHandlers.h"
#include "runtime/Files/Code/VMHandlers.h"
#include "runtime/Files/Code/VMRunOn.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/Code/VariableStoreInPlace.h"
#include "runtime/Files/Code/VariableNameSeam.h"

namespace {

constexpr uint32_t kNoIndex = 0x80000000u;
constexpr uint32_t kScopeInWord = 0x20000000u;
constexpr uint32_t kSlotMask = 0x07FFFFFFu;
constexpr int32_t kLocalScope = -7;

// The pop's way through the locals object (made on demand): apart, so that the frame array's way
// saves no registers for it.
[[gnu::noinline]] uint8_t* PopIntoLocalsObject(uint8_t* at, int32_t slot, int32_t index, VMExec* exec) {
  RValue entry;
  std::memcpy(static_cast<void*>(&entry), at, 16);
  RValue* const value = &entry;
  if (KVObjectBase* locals = VM_Locals(exec)) {
    GC_PushContext(locals);
    ArrayBoundsError_Clear();
    if (locals->slotCount != 0) {
      // A slot beyond the fixed slots lives in the member map, never past the slot array.
      RValue* target = locals->slots != nullptr && slot < locals->slotCount ? &locals->slots[slot]
                                                                            : locals->ResolveMemberForWrite(slot);
      Variable_StoreSlot(target, value, nullptr, index);
    }
    GC_PopContext(1);
    if (g_ArrayBoundsError.set) {
      const char* name = Variable_GetName(nullptr, slot);
      VM_Error(exec, "Pop :: Execution Error - Variable Index [%d] out of range [%d] - %d.%s(%d,%d)",
               g_ArrayBoundsError.index, g_ArrayBoundsError.length, kLocalScope, name ? name : "", slot,
               index);
    }
  }
  RValue_FreeIfRef(value);
  RValue_StoreWhole(reinterpret_cast<RValue*>(at), 0, 0, KIND_UNDEFINED);
  return at + 16;
}

// The same for a plain reference (the value on top, no index), in the handler's own form
// (KV_HANDLER_FORM_KEPT), so that the handler goes on into it without moving its arguments.
KV_HANDLER_FORM_KEPT uint8_t* PopPlainIntoLocalsObject(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return PopIntoLocalsObject(top, int32_t(VM_Read<uint32_t>(operand) & kSlotMask), int32_t(kNoIndex), exec);
}

}  // namespace

namespace {

// The pop of a whole value into a local, a scalar into the frame array; null where the general
// pop must answer. kPlain: the reference names its scope in the word and takes no index, so the
// value is the top entry and nothing below it is read. kVerified: the code passed the stack check,
// which made sure the entries lie above the frame (else missing entries answer null too).
template <bool kPlain, bool kVerified>
[[gnu::always_inline]] inline uint8_t* PopLocalToFrame(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  const uint32_t reference = VM_Read<uint32_t>(operand);
  const int32_t slot = int32_t(reference & kSlotMask);
  if (!kPlain && (reference & kNoIndex) == 0) return nullptr;  // an index: the general pop
  uint8_t* at = top;
  if (!kPlain && (reference & kScopeInWord) == 0) at += 4;  // the instance word below is discarded
  const uint8_t* frameEnd = reinterpret_cast<const uint8_t*>(exec->frame);
  if (!kVerified && frameEnd != nullptr && frameEnd - top < (at - top) + 16) return nullptr;
  // The entry is read by its bytes (the stack's values lie at 4-byte steps), its kind in place.
  VMLocalsState& frame = exec->locals;
  const uint32_t kind = VM_Read<uint32_t>(at + offsetof(RValue, kind)) & RVALUE_KIND_MASK;
  // A made object leaves the array no cells.
  if (uint32_t(slot) >= uint32_t(frame.slotCount) || !VM_IsFrameScalar(kind)) return nullptr;
  // A scalar: nothing to release on either side, and the copy left below the stack top holds no
  // reference either. Read in halves, written whole: an operator before may have written the
  // payload alone, and the next read of the local reads it whole, while a whole read of two writes
  // waits for both to reach the cache.
  const VMWholeHalves value = VM_ReadHalves(at);
  RValue_StoreWhole(&frame.slots[slot], value.low, uint32_t(value.high), uint32_t(value.high >> 32));
  return at + 16;
}

// The pop of a whole value into a local: the frame array's way, else through the locals object.
template <bool kPlain, bool kVerified = false>
[[gnu::always_inline]] inline uint8_t* PopLocal(uint8_t* top, const uint8_t* operand, VMExec* exec) {
  const uint32_t reference = VM_Read<uint32_t>(operand);
  const int32_t slot = int32_t(reference & kSlotMask);
  int32_t index = int32_t(kNoIndex);
  uint8_t* at = top;
  const int64_t taken =
      kPlain ? 16 : ((reference & kNoIndex) == 0 ? 4 : 0) + ((reference & kScopeInWord) == 0 ? 4 : 0) + 16;
  if (!kVerified && !VM_HasEntries(exec, top, taken, "Pop")) return top;
  uint8_t* const popped = PopLocalToFrame<kPlain, true>(0, top, operand, exec);
  if (popped != nullptr) return VM_GoOn<VMStep::kTook>(popped, exec);
  if constexpr (kPlain) return PopPlainIntoLocalsObject(0, top, operand, exec);
  if ((reference & kNoIndex) == 0) {
    index = VM_Read<int32_t>(top);
    at = top + 4;
  }
  if ((reference & kScopeInWord) == 0) at += 4;  // the instance word below is discarded
  return PopIntoLocalsObject(at, slot, index, exec);
}

[[gnu::always_inline]] inline uint8_t* ConvIntToVar(uint32_t, uint8_t* top, const uint8_t*, VMExec*) {
  const int32_t number = VM_Read<int32_t>(top);
  uint8_t* entry = top - 12;
  VM_Write<double>(entry, double(number));
  VM_Write<uint32_t>(entry + 12, KIND_NUMBER);  // the flags word stays as it was
  return entry;
}

}  // namespace

uint8_t* VM_FastPopLocal(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return PopLocal<false>(top, operand, exec);
}

uint8_t* VM_FastPopPlainLocal(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return PopLocal<true>(top, operand, exec);
}

uint8_t* VM_VerifiedPopLocal(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return PopLocal<false, true>(top, operand, exec);
}

uint8_t* VM_VerifiedPopPlainLocal(uint32_t, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return PopLocal<true, true>(top, operand, exec);
}

uint8_t* VM_FastConvIntToVar(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  return VM_GoOn(ConvIntToVar(word, top, operand, exec), exec);
}

VMRunOn VM_FastRunOnOf(VMHandler handler, int32_t size) {
  if (size == 8) {
    if (handler == VM_FastPopLocal) {
      return VM_RunOnForm<PopLocalToFrame<false, false>, VM_FastPopLocal, 8, VMStep::kTook>;
    }
    if (handler == VM_FastPopPlainLocal) {
      return VM_RunOnForm<PopLocalToFrame<true, false>, VM_FastPopPlainLocal, 8, VMStep::kTook>;
    }
    if (handler == VM_VerifiedPopLocal) {
      return VM_RunOnForm<PopLocalToFrame<false, true>, VM_VerifiedPopLocal, 8, VMStep::kTook>;
    }
    if (handler == VM_VerifiedPopPlainLocal) {
      return VM_RunOnForm<PopLocalToFrame<true, true>, VM_VerifiedPopPlainLocal, 8, VMStep::kTook>;
    }
  }
  if (handler == VM_FastConvIntToVar && size == 4) {
    return VM_RunOnForm<ConvIntToVar, VM_FastConvIntToVar, 4, VMStep::kPushed>;
  }
  return nullptr;
}

uint8_t* VM_FastPopSelf(uint32_t word, uint8_t* top, const uint8_t* operand, VMExec* exec) {
  // A user variable (no built-in's setter can refuse it) of self, from a number or a scalar value;
  // anything else takes the general pop.
  const int32_t slot = int32_t(VM_Read<uint32_t>(operand) & kSlotMask);
  KVObjectBase* self = exec->self;
  const int32_t type = VM_SecondType(word);
  const int32_t width = VM_StackEntrySize(type);
  const uint8_t* frame = reinterpret_cast<const uint8_t*>(exec->frame);
  if (self == nullptr || Variable_IsBuiltInId(slot) || (frame != nullptr && frame - top < width)) {
    return VM_DoPop(word, top, operand, exec);
  }
  RValue value;
  if (type == VM_TYPE_INT32) {
    RValue_StoreWholeReal(&value, VM_Read<int32_t>(top), KIND_NUMBER);
  } else if (type == VM_TYPE_DOUBLE) {
    RValue_StoreWholeReal(&value, VM_Read<double>(top), KIND_NUMBER);
  } else {
    std::memcpy(static_cast<void*>(&value), top, 16);
    if (!VM_IsFrameScalar(RValue_Kind(&value))) return VM_DoPop(word, top, operand, exec);
    RValue_StoreWhole(reinterpret_cast<RValue*>(top), 0, 0, KIND_UNDEFINED);
  }
  ArrayBoundsError_Clear();
  if (!Variable_StoreInPlace(self, slot, &value)) Variable_SetOnObject(self, slot, int32_t(kNoIndex), &value);
  return top + width;
}
