// Element reads and writes of script arrays, and the indexed read and store of any value slot (how
// a variable with an array index is read and written). Writes through a value whose array is
// shared with another owner copy it first when copy-on-write is on; writes past the end grow the
// array; failed indexed reads and negative indexed stores fill the pending bounds error instead of
// reporting, for the variable access that asked to report. A slot holding a native property is
// read and written through its getter and setter.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/RValueLayout.h"

// The bounds error an indexed operation left for its caller. Only set here; the interpreter clears
// it before each variable access.
struct ArrayBoundsError {
  bool set = false;
  int32_t index = 0;
  int32_t index2 = 0;
  int32_t length = 0;
  int32_t length2 = -1;
};
extern ArrayBoundsError g_ArrayBoundsError;
// Inline: the interpreter's fast stores clear it without a call.
inline void ArrayBoundsError_Clear() { g_ArrayBoundsError = ArrayBoundsError(); }

// The object that holds the slot being read (set by the variable access paths; the global object
// is used when it is null): the container of the barrier for arrays the indexed read creates.
extern KVObjectBase* g_VariableSlotOwner;

// The element for reading: null after "index out of bounds request %d maximum size is %d"; the
// value itself after "trying to index variable that is not an array".
RValue* Array_ReadElement(RValue* value, int32_t index);
// Element `index` of an array value, or null.
RValue* Array_TryElement(RValue* value, int32_t index);
// The element for writing, making, copying and growing the array as needed. After a reported
// error (immutable array, negative index) the answer is a discard slot that nothing reads.
RValue* Array_WriteElement(RValue* value, int32_t index);
// Array_WriteElement, then pushes the array on the context stack; the caller pops after assigning.
RValue* Array_WriteElementPushContext(RValue* value, int32_t index);
// Stores a value at an index of the array `arrayValue` holds (no copy-on-write, no owner taken).
bool Array_SetValue(RValue* arrayValue, const RValue* source, KVObjectBase* self, int32_t index);

// The indexed read of any slot. Write mode prepares the slot for a further write: the element
// becomes an array when it is not one and the result a pointer value holding its address. Answers
// false when the index is outside the array (the pending bounds error is filled, result 0).
bool RValue_ReadIndexed(RValue* result, RValue* slot, KVObjectBase* self, int32_t index,
                        bool writeMode, bool grow);
// The indexed store into any slot; false when a negative index left the pending bounds error.
bool Variable_StoreSlot(RValue* slot, const RValue* source, KVObjectBase* self, int32_t index);
// Assignment that calls the setter when the slot holds a native property.
void RValue_AssignOrSetProperty(RValue* slot, const RValue* source, KVObjectBase* self,
                                int32_t index);
