/*
 * Accepts or rejects a script value by its kind alone, except that a struct must also still be
 * known to the collector; every rejection goes through the one error report.
 */
#include "runtime/Files/Graphics/CameraScriptReference.h"

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/GCObjectSeam.h"
#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/RValue.h"

namespace {

// A struct or method whose object the collector still holds.
bool IsLiveObject(const KVObjectBase* object) {
  // The slot must hold this same object, as a number in range could belong to another.
  return object != nullptr && object->gcSlot >= 0 && GC_ObjectInSlot(object->gcSlot) == object;
}

}  // namespace

bool Script_CheckReference(const RValue* value, const char* builtinName) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
      return true;
    case KIND_STRUCT:
      if (IsLiveObject(value->obj)) return true;
      break;
    default:
      break;
  }
  Error_Report("%s :: invalid script reference", builtinName);
  return false;
}
