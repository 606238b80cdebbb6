// The script value and its life: construction, copy, assignment and release. Strings are shared by
// count (a release under the string lock frees the text at zero, never a literal's); arrays carry a
// count that only decides copy-on-write; structs and methods hold no count (the collector owns
// them). Copying an array or struct reference passes the write barrier with the innermost object
// of the context stack. These run on nearly every statement of compiled code: they are inline,
// lock nothing but the string release, and allocate only for new strings.
#pragma once
#include <cstdint>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/GCContextStack.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/RValueLayout.h"
#include "runtime/Platform/Assert.h"

// --- Out-of-line pieces (RValue.cpp) ---------------------------------------------------------

// Under the string lock: count - 1; at zero frees the text (unless literal) and the block.
void CountedString_Release(CountedString* block);
// A new block with count 1 holding a memory-manager copy of `text` (null stays null).
CountedString* CountedString_Create(const char* text);
// A new block with count 1 of `length` bytes copied from `text` plus a terminator, the text in
// the block itself (CountedStringBlock).
CountedString* CountedString_CreateFromBytes(const char* text, int32_t length);
// Makes a string of a memory-manager allocation that holds `length` bytes of text from
// CountedString_BlockText(block) on (the terminator is written): count 1, nothing remembered.
CountedString* CountedString_AdoptBlock(CountedStringBlock* block, int32_t length);
// A new block with count 1 holding `a` then `b` (a missing one reads as empty), in the block
// itself: one allocation where joining into a copy and adopting it take two. Both missing: a
// block with no text, as CountedString_Create(nullptr) makes.
CountedString* CountedString_Concat(const char* a, const char* b);
// Takes ownership of `text`, a memory-manager block holding `length` bytes and a terminator.
CountedString* CountedString_Adopt(char* text, int32_t length);
void RValue_DeleteOwnedPointer(RValue* value);

void RValue_InitString(RValue* value, const char* text);
void RValue_InitLiteral(RValue* value, const char* text);
// Kind 6 holding a new plain struct; answers the object.
KVObjectBase* RValue_NewStruct(RValue* value);
// Kind 6 holding a new empty method object.
void RValue_NewScriptRef(RValue* value);
void RValue_SetString(RValue* value, const char* text);
void RValue_AssignStringRecord(RValue* value, const CountedString* record);

// Conversions (ValueConversions.cpp), used by the accessors below.
bool RValue_ToBool(const RValue* value);
int32_t RValue_ToInt32(const RValue* value);
int64_t RValue_ToInt64(const RValue* value);
double RValue_ToReal(const RValue* value);

// Memory and text operations handed to compiled code and extensions.
void* KVC_Alloc(uint64_t size);
void* KVC_Realloc(void* block, uint64_t size);
void KVC_Free(void* block);
char* KVC_StrDup(const char* text);
char* KVC_StrConcat(const char* a, const char* b);

// --- Construction into storage that holds nothing yet (flags are left untouched) ---------------

inline void RValue_InitUnset(RValue* value) {
  value->i64 = 0;
  value->kind = KIND_UNSET;
}
inline void RValue_InitUndefined(RValue* value) {
  value->i64 = 0;
  value->kind = KIND_UNDEFINED;
}
inline void RValue_FromInt(RValue* value, int32_t number) {
  value->real = number;
  value->kind = KIND_NUMBER;
}
inline void RValue_FromReal(RValue* value, double number) {
  value->real = number;
  value->kind = KIND_NUMBER;
}
// Only the low byte of `byte` counts: 256 gives false.
inline void RValue_FromBool(RValue* value, int32_t byte) {
  value->real = (byte & 0xFF) != 0 ? 1.0 : 0.0;
  value->kind = KIND_BOOL;
}
inline void RValue_FromInt64(RValue* value, int64_t number) {
  value->i64 = number;
  value->kind = KIND_INT64;
}
inline void RValue_FromInt32(RValue* value, int32_t number) {
  value->i64 = 0;
  value->i32 = number;
  value->kind = KIND_INT32;
}
inline void RValue_FromPointer(RValue* value, void* pointer) {
  value->ptr = pointer;
  value->kind = KIND_PTR;
}
inline void RValue_FromObject(RValue* value, KVObjectBase* object) {
  value->obj = object;
  value->kind = KIND_STRUCT;
}

// --- Copy ----------------------------------------------------------------------------------------

// Copies the payload of a reference-kind source and takes its reference.
inline void RValue_AddRefCopy(RValue* destination, const RValue* source) {
  KV_ASSERT(RValue_KindIsKnown(source->kind));
  switch (source->kind & 31) {
    case KIND_STRING:
      KV_ASSERT(source->str == nullptr || source->str->refCount > 0);  // counted by its source at least
      destination->str = source->str;
      if (source->str) ++source->str->refCount;
      break;
    case KIND_ARRAY: {
      RefDynamicArrayOfRValue* array = source->arr;
      destination->arr = array;
      if (array) {
        array->IncRef();
        array->SetOwnerIfUnset();
        if (KVObjectBase* container = GC_ContextTop()) GC_WriteBarrier(container, array);
      }
      break;
    }
    case KIND_STRUCT:
      destination->obj = source->obj;
      if (source->obj) {
        if (KVObjectBase* container = GC_ContextTop()) GC_WriteBarrier(container, source->obj);
      }
      break;
    default:
      destination->i64 = source->i64;
      break;
  }
}

inline RValue* RValue_CopyConstruct(RValue* destination, const RValue* source) {
  if (!RValue_IsRefKind(source->kind)) {
    RValue_CopyWhole(destination, source);  // one 16-byte copy: later whole-value reads forward from it
    return destination;
  }
  destination->kind = source->kind;
  destination->flags = source->flags;
  if (RValue_IsRefKind(source->kind)) {
    RValue_AddRefCopy(destination, source);
  } else {
    destination->i64 = source->i64;
  }
  return destination;
}
inline void RValue_CopyTo(RValue* destination, const RValue* source) {
  RValue_CopyConstruct(destination, source);
}

// --- Release -------------------------------------------------------------------------------------

// The full release of whatever the value refers to.
inline void RValue_FreeRef(RValue* value) {
  KV_ASSERT(RValue_KindIsKnown(value->kind));
  switch (value->kind & RVALUE_KIND_MASK) {
    case KIND_STRING:
      if (value->str) CountedString_Release(value->str);
      value->str = nullptr;
      break;
    case KIND_ARRAY:
      if (RefDynamicArrayOfRValue* array = value->arr) {
        array->DecRef();
        array->SetOwnerIfUnset();
      }
      break;
    case KIND_PTR:
      if (value->flags & RVALUE_FLAG_OWNS_POINTER) RValue_DeleteOwnedPointer(value);
      break;
    default:  // structs and methods belong to the collector
      break;
  }
}

// Releases only reference kinds; the destructor-like entry must not throw.
inline void RValue_FreeIfRef(RValue* value) noexcept {
  if (RValue_IsRefKind(value->kind)) RValue_FreeRef(value);
}
inline void RValue_Destruct(RValue* value) noexcept { RValue_FreeIfRef(value); }
inline void RValue_ReleaseRef(RValue* value) noexcept { RValue_FreeIfRef(value); }

// --- Assignment ----------------------------------------------------------------------------------

inline void RValue_Assign(RValue* destination, const RValue* source) {
  if (!RValue_IsRefKind(destination->kind) && !RValue_IsRefKind(source->kind)) {
    RValue_CopyWhole(destination, source);  // nothing to release or share: one whole copy
    return;
  }
  if (destination == source) return;
  const RValue copy = *source;  // the source may live inside what the destination releases
  const bool isArray = (copy.kind & RVALUE_KIND_MASK) == KIND_ARRAY && copy.arr;
  if (isArray) copy.arr->IncRef();
  if (RValue_IsRefKind(destination->kind)) RValue_FreeRef(destination);
  if (isArray) copy.arr->DecRef();
  destination->kind = copy.kind;
  destination->flags = copy.flags;
  if (RValue_IsRefKind(copy.kind)) {
    RValue_AddRefCopy(destination, &copy);
  } else {
    destination->i64 = copy.i64;
  }
}

// Assignment between two distinct values.
inline void RValue_AssignPlain(RValue* destination, const RValue* source) {
  RValue_FreeIfRef(destination);
  RValue_CopyConstruct(destination, source);
}

inline void RValue_AssignInt(RValue* value, int32_t number) {
  RValue_FreeIfRef(value);
  RValue_FromInt(value, number);
}
inline void RValue_AssignReal(RValue* value, double number) {
  RValue_FreeIfRef(value);
  RValue_FromReal(value, number);
}
inline void RValue_AssignFloat(RValue* value, float number) {
  RValue_FreeIfRef(value);
  RValue_FromReal(value, number);
}
inline void RValue_AssignInt64(RValue* value, int64_t number) {
  RValue_FreeIfRef(value);
  RValue_FromInt64(value, number);
}
inline void RValue_AssignBool(RValue* value, int32_t byte) {
  RValue_FreeIfRef(value);
  RValue_FromBool(value, byte);
}
inline void RValue_AssignUndefined(RValue* value) {
  RValue_FreeIfRef(value);
  RValue_InitUndefined(value);
}

// --- Accessors -----------------------------------------------------------------------------------

inline double RValue_AsReal(const RValue* value) {
  return RValue_Kind(value) == KIND_NUMBER ? value->real : RValue_ToReal(value);
}
inline bool RValue_AsBool(const RValue* value) { return RValue_ToBool(value); }
inline int32_t RValue_AsInt32(const RValue* value) { return RValue_ToInt32(value); }
inline int64_t RValue_AsInt64(const RValue* value) { return RValue_ToInt64(value); }
inline const char* RValue_AsString(const RValue* value) {
  return RValue_Kind(value) == KIND_STRING && value->str ? value->str->text : nullptr;
}
inline const char* RValue_AsStringOrEmpty(const RValue* value) {
  const char* text = RValue_AsString(value);
  return text ? text : "";
}
inline KVObjectBase* RValue_AsObject(const RValue* value) {
  return RValue_Kind(value) == KIND_STRUCT ? value->obj : nullptr;
}
