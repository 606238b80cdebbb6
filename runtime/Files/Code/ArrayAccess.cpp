/*
 * Reads and writes elements of script values, whether the slot holds an array, a native property
 * or something else. A write first makes sure that the slot has an array it may change, by
 * replacing a non-array or copying a shared array, then grows it and stores or hands out the
 * element. Properties are diverted to their getter or setter. Arrays newly placed in a slot are
 * announced to the collector together with their container. Bad indexes are either reported at
 * once or recorded in g_ArrayBoundsError with a false result, depending on the entry point.
 */
#include "runtime/Files/Code/ArrayAccess.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"

ArrayBoundsError g_ArrayBoundsError;
// The object named as container when RValue_ReadIndexed puts a new or copied array into a slot;
// null stands for the global object.
KVObjectBase* g_VariableSlotOwner = nullptr;


namespace {

// Where a refused write goes, so that a caller that goes on after the report writes nowhere.
RValue s_DiscardSlot = {{0.0}, 0, KIND_UNDEFINED};

RValue* DiscardSlot() {
  // All refused writes share one slot, so the value left by the previous one is released before
  // the slot is handed out again.
  RValue_FreeIfRef(&s_DiscardSlot);
  RValue_InitUndefined(&s_DiscardSlot);
  return &s_DiscardSlot;
}

bool HoldsArray(const RValue* value) {
  return RValue_Kind(value) == KIND_ARRAY && value->arr != nullptr;
}

bool HoldsProperty(const RValue* value) { return Value_IsNativeProperty(value); }

void FillBoundsError(int32_t index, int32_t length) {
  g_ArrayBoundsError.set = true;
  g_ArrayBoundsError.index = index;
  g_ArrayBoundsError.index2 = 0;
  g_ArrayBoundsError.length = length;
  g_ArrayBoundsError.length2 = -1;
}

KVObjectBase* SlotOwnerOrGlobal() {
  return g_VariableSlotOwner ? g_VariableSlotOwner : g_GlobalObject;
}

// The slot receives a new empty array; `container` is announced as holding it.
RefDynamicArrayOfRValue* ReplaceWithNewArray(RValue* slot, uintptr_t owner,
                                             KVObjectBase* container) {
  // The old value is released before its payload is overwritten; afterwards its reference would be
  // lost.
  RValue_FreeIfRef(slot);
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = owner;
  slot->arr = array;
  slot->kind = KIND_ARRAY;
  GC_WriteBarrier(container, array);
  return array;
}

// The copy that copy-on-write gives a value of its own: all elements, owned by the current token;
// the shared array loses the value's count.
RefDynamicArrayOfRValue* CopyForWrite(RValue* slot, KVObjectBase* container) {
  // Array_CopyRange already takes the slot's count off the source and clamps INT32_MAX to its
  // length. Releasing the slot here as well would drop that count twice.
  RefDynamicArrayOfRValue* copy =
      Array_CopyRange(slot->arr, g_CurrentArrayOwner, 0, INT32_MAX);
  slot->arr = copy;
  GC_WriteBarrier(container, copy);
  return copy;
}

bool IsSharedWithOtherOwner(const RefDynamicArrayOfRValue* array) {
  // A count of 1 means no other value holds the array, so it is changed in place even under a
  // foreign owner. With a count of 2 and a different owner it is copied.
  return g_ArrayCopyOnWrite && array->owner != g_CurrentArrayOwner && array->refCount != 1;
}

// The self a property runs with: its owner, else the reader's self.
KVObjectBase* PropertySelf(KVObjectBase* property, KVObjectBase* self) {
  KVObjectBase* owner = Property_GetOwner(property);
  if (owner) return owner;
  if (!self) Error_Report("Dynamically bound property called with NULL self");
  return self;
}

void ReadProperty(RValue* result, KVObjectBase* property, KVObjectBase* self, int32_t index) {
  KVObjectBase* target = PropertySelf(property, self);
  if (!target) return;
  CompiledScriptFunction getter = Property_GetGetter(property);
  if (!getter) {
    Error_Report("Unable to get property");
    return;
  }
  RValue indexValue;
  indexValue.flags = 0;
  RValue_FromInt64(&indexValue, index);
  RValue* args[1] = {&indexValue};
  // Cleared first, so a getter that writes nothing leaves undefined. The early returns above leave
  // the old result untouched.
  RValue_FreeIfRef(result);
  RValue_InitUndefined(result);
  getter(target, target, result, index, args);
  uint32_t kind = RValue_Kind(result);
  if (kind == KIND_ARRAY || kind == KIND_STRUCT || kind == KIND_ACCESSOR) {
    // The getter wrote straight into result, so an object it returned is announced here, provided
    // there is a current context to name as container.
    if (KVObjectBase* container = GC_ContextTop()) GC_WriteBarrier(container, result->obj);
  }
}

// Steps shared by the store paths once the slot holds an array of its own.
bool StoreIntoArray(RValue* arrayValue, const RValue* source, KVObjectBase* self, int32_t index) {
  RefDynamicArrayOfRValue* array = arrayValue->arr;
  if (array->IsImmutable()) {
    Error_Report("Unable to write to immutable array");
    // True although nothing was stored: false is kept for a bad index, where g_ArrayBoundsError
    // has been filled.
    return true;
  }
  if (index >= array->Length()) {
    // Both ends are taken before growing, because Grow may move the block and changes the length.
    // For a[5] = a[0] on three elements, source lies at offset 0 and is found again at that offset
    // in the new block.
    const RValue* oldBlock = array->elements;
    const RValue* oldEnd = oldBlock + array->Length();
    // The sum is done in 64 bits, since the largest int32 index plus one would overflow. Negative
    // indexes never reach this branch.
    array->Grow(int64_t(index) + 1);
    // A source inside the old block (an element of this array) moved with it.
    if (oldBlock && source >= oldBlock && source < oldEnd) source = array->elements + (source - oldBlock);
  }
  if (index < 0) {
    FillBoundsError(index, array->Length());
    return false;
  }
  GCContextScope context(array);
  // An element that is itself a native property gets its setter called instead of being
  // overwritten.
  RValue_AssignOrSetProperty(array->ElementAt(index), source, self, index);
  return true;
}

}  // namespace

// Failures differ: a bad index gives null, a value that is not an array is returned itself. Both
// are reported.
RValue* Array_ReadElement(RValue* value, int32_t index) {
  if (HoldsArray(value)) {
    RefDynamicArrayOfRValue* array = value->arr;
    array->SetOwnerIfUnset();
    if (index >= 0 && index < array->Length()) return array->ElementAt(index);
    Error_Report("index out of bounds request %d maximum size is %d", index, array->Length());
    return nullptr;
  }
  Error_Report("trying to index variable that is not an array");
  return value;
}

RValue* Array_TryElement(RValue* value, int32_t index) {
  if (HoldsArray(value)) {
    RefDynamicArrayOfRValue* array = value->arr;
    // Unlike Array_ReadElement, this probe neither reports a bad index nor claims an array without
    // an owner.
    return index >= 0 && index < array->Length() ? array->ElementAt(index) : nullptr;
  }
  if (RValue_Kind(value) == KIND_UNSET) Error_Report("ARRAY argument is unset");
  return nullptr;
}

// Whatever non-array the value held is lost, even if the index then proves negative. The returned
// pointer leads into the element block and goes stale once the array grows again.
RValue* Array_WriteElement(RValue* value, int32_t index) {
  RefDynamicArrayOfRValue* array;
  if (!HoldsArray(value)) {
    array = ReplaceWithNewArray(value, g_CurrentArrayOwner, GC_ContextTop() ? GC_ContextTop()
                                                                            : g_GlobalObject);
  } else {
    array = value->arr;
    if (IsSharedWithOtherOwner(array)) {
      // Copied before any growth, so the other holders keep their length.
      array = CopyForWrite(value, GC_ContextTop() ? GC_ContextTop() : g_GlobalObject);
    }
  }
  if (array->IsImmutable()) {
    Error_Report("Unable to write to immutable array");
    return DiscardSlot();
  }
  // Writing index 4 of a two-element array makes the length 5, with the new elements holding 0.
  if (index >= array->Length()) array->Grow(int64_t(index) + 1);
  if (index < 0) {
    Error_Report("index out of bounds request %d maximum size is %d", index, array->Length());
    return DiscardSlot();
  }
  return array->ElementAt(index);
}

RValue* Array_WriteElementPushContext(RValue* value, int32_t index) {
  // Has to run before the push, as it may put a different array into value, and the context must
  // be the one that now holds the element. The push happens after refused writes too, so the
  // caller always has one context to pop.
  RValue* element = Array_WriteElement(value, index);
  GC_PushContext(HoldsArray(value) ? value->arr : nullptr);
  return element;
}

bool Array_SetValue(RValue* arrayValue, const RValue* source, KVObjectBase* self, int32_t index) {
  // This false leaves g_ArrayBoundsError alone; one from a negative index fills it. No
  // copy-on-write happens on this path.
  if (!HoldsArray(arrayValue)) return false;
  return StoreIntoArray(arrayValue, source, self, index);
}

bool RValue_ReadIndexed(RValue* result, RValue* slot, KVObjectBase* self, int32_t index,
                        bool writeMode, bool grow) {
  if (index == ARRAY_NO_INDEX) {
    if (HoldsProperty(slot)) {
      ReadProperty(result, slot->obj, self, index);
    } else {
      RValue_Assign(result, slot);
    }
    return true;
  }
  if (!HoldsArray(slot)) {
    if (writeMode) {
      // Created without an owner; SetOwnerIfUnset below then gives it the current token.
      ReplaceWithNewArray(slot, 0, SlotOwnerOrGlobal());
    } else if (HoldsProperty(slot)) {
      ReadProperty(result, slot->obj, self, index);
      return true;
    } else {
      Error_Report("trying to index a variable which is not an array");
      RValue_Assign(result, slot);
      return true;
    }
  }

  RefDynamicArrayOfRValue* array = slot->arr;
  array->SetOwnerIfUnset();
  if (index >= 0) {
    if (writeMode && grow) {
      // The copy is taken before growing, so the other owner's array keeps its length.
      if (g_ArrayCopyOnWrite && array->owner != g_CurrentArrayOwner) {
        array = CopyForWrite(slot, SlotOwnerOrGlobal());
      }
      if (index >= array->Length()) array->Grow(int64_t(index) + 1);
    }
    if (index < array->Length()) {
      RValue* element = array->ElementAt(index);
      if (!writeMode) {
        if (HoldsProperty(element)) {
          ReadProperty(result, element->obj, self, index);
        } else {
          RValue_Assign(result, element);
        }
        return true;
      }
      // Write mode prepares the next level of a nested access: for a[1][2] the element a[1] is
      // made an array if needed, and result receives a pointer to that element for the next index
      // to work on. The pointer holds only while the outer block stays put.
      if (!HoldsArray(element)) ReplaceWithNewArray(element, 0, array);
      RValue_FreeIfRef(result);
      RValue_FromPointer(result, element);
      return true;
    }
  }
  // Reached with a negative index, or one past the end when growing was not asked for. The caller
  // gets 0 in result and learns of the failure from the false.
  FillBoundsError(index, array->Length());
  RValue_FreeIfRef(result);
  RValue_FromReal(result, 0.0);
  return false;
}

bool Variable_StoreSlot(RValue* slot, const RValue* source, KVObjectBase* self, int32_t index) {
  // Once this is passed, a whole-slot store can only be replacing an array, which the next branch
  // does by plain assignment.
  if (HoldsProperty(slot) || (index == ARRAY_NO_INDEX && !HoldsArray(slot))) {
    RValue_AssignOrSetProperty(slot, source, self, index);
    return true;
  }
  if (index == ARRAY_NO_INDEX) {
    RValue_Assign(slot, source);  // an array source without an owner takes the current token
    return true;
  }
  RefDynamicArrayOfRValue* array;
  if (!HoldsArray(slot)) {
    array = ReplaceWithNewArray(slot, 0, GC_ContextTop());
  } else {
    array = slot->arr;
    if (IsSharedWithOtherOwner(array)) {
      array = CopyForWrite(slot, GC_ContextTop() ? GC_ContextTop() : g_GlobalObject);
    }
  }
  array->SetOwnerIfUnset();
  // Takes the slot rather than the array, and so picks up the replacement or copy made above.
  return StoreIntoArray(slot, source, self, index);
}

void RValue_AssignOrSetProperty(RValue* slot, const RValue* source, KVObjectBase* self,
                                int32_t index) {
  if (!HoldsProperty(slot)) {
    RValue_Assign(slot, source);
    return;
  }
  KVObjectBase* property = slot->obj;
  KVObjectBase* target = PropertySelf(property, self);
  // Without an object to run on, the store is dropped; PropertySelf has already reported it.
  if (!target) return;
  CompiledScriptFunction setter = Property_GetSetter(property);
  if (!setter) {
    Error_Report("Unable to set property");
    return;
  }
  RValue sourceCopy = *source;  // the setter takes the value as an argument; it copies what it keeps
  RValue indexValue;
  indexValue.flags = 0;
  RValue_FromInt64(&indexValue, index);
  RValue* args[2] = {&sourceCopy, &indexValue};
  RValue discard;
  discard.flags = 0;
  // Given a plain number first, so that the release after the call finds a defined value even if
  // the setter returns nothing.
  RValue_FromReal(&discard, 0.0);
  setter(target, target, &discard, 1, args);
  RValue_FreeIfRef(&discard);
}
