/*
 * Gives sequence objects their change stamps and their release, plus helpers for script arrays and
 * name copies. The constructor registers the object with the collector and stamps it. Free runs
 * PreFree, releases the members and deletes, while ThreadFree leaves PreFree out.
 */
#include "runtime/Files/TimeLine/SequenceBase.h"

#include <cstring>

#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Platform/MemoryManager.h"

int64_t g_SequenceChangeCounter = 1;

CSequenceBaseClass::CSequenceBaseClass() : KVObjectBase(0, KIND_UNSET) {
  RegisterWithCollector();
  // The counter ends one above both stamps, so the first IsChangedSince runs Recompute.
  checkedStamp = changeStamp = g_SequenceChangeCounter++;
}

void CSequenceBaseClass::Free(bool keepSmallMap) {
  PreFree();
  FreeMembers(keepSmallMap, nullptr);
  delete this;
}

void CSequenceBaseClass::ThreadFree(bool keepSmallMap, GCDeferList* deferList) {
  FreeMembers(keepSmallMap, deferList);
  delete this;
}

bool Sequence_ValueIsKind(const RValue* value, int32_t kind) {
  // The kind is tested first, because obj is meaningful only for a struct value.
  return RValue_Kind(value) == KIND_STRUCT && value->obj != nullptr && value->obj->objectKind == kind;
}

void Array_FromObjects(RValue* out, KVObjectBase* const* objects, int32_t count) {
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  array->owner = g_CurrentArrayOwner;
  if (count > 0) array->Grow(count);
  for (int32_t i = 0; i < count; ++i) {
    RValue_FromObject(array->ElementAt(i), objects[i]);
    GC_WriteBarrier(array, objects[i]);
  }
  out->arr = array;
  out->kind = KIND_ARRAY;
}

char* Sequence_CopyName(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text) + 1;
  char* copy = static_cast<char*>(KV_ALLOC(length));
  std::memcpy(copy, text, length);
  return copy;
}

void Sequence_FreeName(char** name) {
  // The pointer is nulled afterwards, so a repeated call does nothing.
  if (*name != nullptr) KV_FREE(*name);
  *name = nullptr;
}
