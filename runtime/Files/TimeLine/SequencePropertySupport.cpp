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

int64_t SequenceProperty_SetterIndex(RValue** args) { return args[1]->i64; }

const char* SequenceProperty_Text(RValue* value) { return KVGS(value, 0); }

RefDynamicArrayOfRValue* SequenceProperty_Array(const RValue* value) {
  return RValue_Kind(value) == KIND_ARRAY ? value->arr : nullptr;
}

int32_t SequenceProperty_ObjectsOfKind(RefDynamicArrayOfRValue* array, int32_t kind, KVObjectBase*** out) {
  const int32_t count = array->Length();
  for (int32_t i = 0; i < count; ++i) {
    if (!Sequence_ValueIsKind(array->ElementAt(i), kind)) return i;
  }
  *out = count > 0 ? static_cast<KVObjectBase**>(KV_ALLOC(sizeof(KVObjectBase*) * size_t(count))) : nullptr;
  for (int32_t i = 0; i < count; ++i) (*out)[i] = array->ElementAt(i)->obj;
  return -1;
}
