#include "runtime/Files/Code/VMBreak.h"

#include <cstring>

#include "runtime/Files/Code/ArrayAccess.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"

RefDynamicArrayOfRValue* g_SavedArrayRef = nullptr;
RefDynamicArrayOfRValue* g_SavedArrayRefCopy = nullptr;

namespace {


// The value V names: itself, or the value a reference (kind 3) points at.
RValue* Target(RValue* v) {
  return v->kind == KIND_PTR && v->ptr != nullptr && (v->flags & VM_ELEMENT_REFERENCE_FLAG) != 0
             ? static_cast<RValue*>(v->ptr)
             : v;
}

void ReportIndex(int32_t index, int32_t length) {
  Error_Report("Variable Index [%d] out of range [%d]", index, length);
}

uint8_t* CheckIndex(uint8_t* top, VMExec* exec) {
  const int32_t index = VM_Read<int32_t>(top);
  if (index < 0) {
    VM_Error(exec, "Array index must be positive");
  } else if (index >= VM_ARRAY_INDEX_LIMIT) {
    VM_Error(exec, "Array index must be < %d", VM_ARRAY_INDEX_LIMIT);
  }
  return top;
}

uint8_t* PushArrayElement(uint8_t* top) {
  const int32_t index = VM_Read<int32_t>(top);
  RValue entry = VM_Read<RValue>(top + 4);  // aligned, then laid back: values lie at 4-byte steps
  RValue* v = &entry;
  RValue source = *Target(v);  // arrays outlive the release of v's own count
  ArrayBoundsError_Clear();
  const bool read = RValue_ReadIndexed(v, &source, nullptr, index, false, false);
  std::memcpy(top + 4, &entry, 16);
  if (!read && g_ArrayBoundsError.set) ReportIndex(g_ArrayBoundsError.index, g_ArrayBoundsError.length);
  return top + 4;
}

// Closes popaf's state on every way out, a report that raises included: the saved array and
// its context entry are dropped and X is released.
class PopArrayState {
 public:
  explicit PopArrayState(RValue* x) : x_(x) {}
  ~PopArrayState() {
    if (pushed_) GC_PopContext(1);
    g_SavedArrayRef = nullptr;
    RValue_FreeIfRef(x_);
    RValue_StoreWhole(x_, 0, 0, KIND_UNDEFINED);
  }
  PopArrayState(const PopArrayState&) = delete;
  PopArrayState& operator=(const PopArrayState&) = delete;
  void PushContext(KVObjectBase* context) {
    GC_PushContext(context);
    pushed_ = true;
  }

 private:
  RValue* x_;
  bool pushed_ = false;
};

uint8_t* PopArrayElement(uint8_t* top) {
  const int32_t index = VM_Read<int32_t>(top);
  // Aligned copies (the stack's values lie at 4-byte steps); both entries are taken.
  const RValue referenceEntry = VM_Read<RValue>(top + 4);
  RValue xEntry = VM_Read<RValue>(top + 20);
  RValue_StoreWhole(reinterpret_cast<RValue*>(top + 20), 0, 0, KIND_UNDEFINED);
  const RValue* reference = &referenceEntry;
  RValue* x = &xEntry;
  bool outOfRange = false;
  ArrayBoundsError bounds;
  {
    PopArrayState state(x);
    if (RValue_Kind(reference) != KIND_PTR || reference->ptr == nullptr ||
        (reference->flags & VM_ELEMENT_REFERENCE_FLAG) == 0) {
      // Nothing is stored through a value that is not a reference.
      Error_Report("Array setup incorrect");
      return top + 36;
    }
    if (g_SavedArrayRef != nullptr) state.PushContext(g_SavedArrayRef);
    ArrayBoundsError_Clear();
    Variable_StoreSlot(static_cast<RValue*>(reference->ptr), x, nullptr, index);
    outOfRange = g_ArrayBoundsError.set;
    bounds = g_ArrayBoundsError;
  }
  if (outOfRange) ReportIndex(bounds.index, bounds.length);
  return top + 36;
}

uint8_t* PushArrayReference(uint8_t* top) {
  const int32_t index = VM_Read<int32_t>(top);
  top += 4;
  RValue entry = VM_Read<RValue>(top);  // aligned: the stack's values lie at 4-byte steps
  RValue* v = &entry;
  RValue* t = Target(v);
  if (RValue_Kind(t) != KIND_ARRAY || t->arr == nullptr) {
    Error_Report("variable is not an array");
    return top;
  }
  t->arr->SetOwnerIfUnset();
  if (index < 0) {
    ReportIndex(index, t->arr->Length());
    return top;
  }
  // A shared array is copied before one of its elements can be changed through the reference.
  RValue* element = Array_WriteElement(t, index);
  RefDynamicArrayOfRValue* array = t->arr;
  if (RValue_Kind(element) != KIND_ARRAY) {
    RValue_FreeIfRef(element);
    RefDynamicArrayOfRValue* inner = Array_CreateEmpty();
    element->arr = inner;
    element->flags = 0;
    element->kind = KIND_ARRAY;
    GC_WriteBarrier(array, inner);
  }
  RValue_StoreWhole(reinterpret_cast<RValue*>(top), uint64_t(reinterpret_cast<uintptr_t>(element)),
                    VM_ELEMENT_REFERENCE_FLAG, KIND_PTR);
  g_SavedArrayRef = array;
  return top;
}

uint8_t* PushInt(uint8_t* top, int32_t value) {
  top -= 4;
  VM_Write<int32_t>(top, value);
  return top;
}

}  // namespace

uint8_t* VM_DoBreak(uint32_t word, uint8_t* top, const uint8_t*, VMExec* exec, bool) {
  const int32_t sub = int16_t(word & 0xFFFF);
  CCode* code = exec->code;
  switch (sub) {
    case -1: return CheckIndex(top, exec);
    case -2: return PushArrayElement(top);
    case -3: return PopArrayElement(top);
    case -4: return PushArrayReference(top);
    case -5:
      g_CurrentArrayOwner = uintptr_t(int64_t(VM_Read<int32_t>(top)));
      return top + 4;
    case -6: {
      const bool set = code != nullptr && code->GetStatics()->FindOwnMember(VM_STATICS_INIT_SLOT) != nullptr;
      return PushInt(top, set ? 1 : 0);
    }
    case -7:
      if (code != nullptr) {
        RValue* member = code->GetStatics()->ResolveMemberForWrite(VM_STATICS_INIT_SLOT);
        RValue_FreeIfRef(member);
        member->real = 1.0;
        member->kind = KIND_NUMBER;
      }
      return top;
    case -8:
      g_SavedArrayRefCopy = g_SavedArrayRef;
      return top;
    case -9:
      g_SavedArrayRef = g_SavedArrayRefCopy;
      g_SavedArrayRefCopy = nullptr;
      return top;
    case -10: {
      const RValue v = VM_Read<RValue>(top);
      const uint32_t kind = RValue_Kind(&v);
      return PushInt(top, kind == KIND_UNDEFINED || (kind == KIND_PTR && v.ptr == nullptr) ? 1 : 0);
    }
    default:
      // 0 is the remote debugger's trap; without a debugger no breakpoint word is ever written.
      VM_Error(exec, "Unhandled break instruction %08x", word & 0xFFFF);
      return top;
  }
}
