/*
 * Shared helpers for the property getters and setters of the sequence classes: they check the
 * index, unpack the value a script wrote and build the value it reads. A setter first tests its
 * index, then turns the argument into text or a list of objects; a failed check leaves the
 * caller's data untouched. Lists handed out through a pointer belong to the caller.
 */
#include "runtime/Files/TimeLine/SequencePropertySupport.h"

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/NativeProperty.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/TimeLine/SequenceBase.h"
#include "runtime/Platform/MemoryManager.h"

bool SequenceProperty_Whole(int64_t index) {
  if (index == PROPERTY_WHOLE_VALUE) return true;
  Error_Report("trying to index a property which is not an array");
  return false;
}

// Takes the raw 64-bit integer without converting it, so args[1] must hold an integer and not a
// real.
int64_t SequenceProperty_SetterIndex(RValue** args) { return args[1]->i64; }

const char* SequenceProperty_Text(RValue* value) { return KVGS(value, 0); }

RefDynamicArrayOfRValue* SequenceProperty_Array(const RValue* value) {
  return RValue_Kind(value) == KIND_ARRAY ? value->arr : nullptr;
}

int32_t SequenceProperty_ObjectsOfKind(RefDynamicArrayOfRValue* array, int32_t kind, KVObjectBase*** out) {
  const int32_t count = array->Length();
  // All elements are checked before anything is allocated, so a bad one leaves nothing to free.
  // Position 0 can be the bad one, which is why success is -1; an empty array also succeeds, with
  // a null list.
  for (int32_t i = 0; i < count; ++i) {
    if (!Sequence_ValueIsKind(array->ElementAt(i), kind)) return i;
  }
  *out = count > 0 ? static_cast<KVObjectBase**>(KV_ALLOC(sizeof(KVObjectBase*) * size_t(count))) : nullptr;
  for (int32_t i = 0; i < count; ++i) (*out)[i] = array->ElementAt(i)->obj;
  return -1;
}

void SequenceProperty_ReadList(RValue* result, KVObjectBase* const* items, int32_t count, int32_t index) {
  if (index == PROPERTY_WHOLE_VALUE) {
    Array_FromObjects(result, items, count);
  } else if (index < 0 || index >= count) {
    Error_Report("trying to access index %d from an array with %d elements", index, count);
  } else {
    RValue_FromObject(result, items[index]);
  }
}

void SequenceProperty_NumberArray(RValue* result, const double* numbers, int32_t count) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  // The elements must exist before ElementAt can hand them out for writing.
  if (count > 0) array->Grow(count);
  for (int32_t i = 0; i < count; ++i) RValue_FromReal(array->ElementAt(i), numbers[i]);
  // The old content of result is overwritten, not released, so it must not own anything.
  result->arr = array;
  result->kind = KIND_ARRAY;
}

void SequenceProperty_ReplaceText(char** text, RValue* value) {
  // Copied first, since the new text may lie in the string about to be freed.
  char* copy = Sequence_CopyName(SequenceProperty_Text(value));
  Sequence_FreeName(text);
  *text = copy;
}

bool SequenceProperty_ReadTracks(RValue** args, KVObjectBase*** out, int32_t* count) {
  if (SequenceProperty_SetterIndex(args) != PROPERTY_WHOLE_VALUE) {
    Error_Report("Can't currently set an individual element of the tracks property");
    return false;
  }
  // A value that is not an array is ignored without a message, unlike the failures around it.
  RefDynamicArrayOfRValue* array = SequenceProperty_Array(args[0]);
  if (array == nullptr) return false;
  // Guards the element reads that follow against an array that claims a length but has no storage.
  if (array->Length() > 0 && array->elements == nullptr) {
    Error_Report("Invalid array passed to tracks property");
    return false;
  }
  const int32_t bad = SequenceProperty_ObjectsOfKind(array, OBJECT_KIND_SEQUENCE_TRACK, out);
  if (bad >= 0) {
    Error_Report("Entry %d in array passed to tracks property is not a track", bad);
    return false;
  }
  *count = array->Length();
  return true;
}

void SequenceProperty_ObjectOrMinusOne(RValue* result, KVObjectBase* object) {
  if (object != nullptr) RValue_FromObject(result, object);
  else RValue_FromReal(result, -1);
}
