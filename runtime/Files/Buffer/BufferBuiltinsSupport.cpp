#include "runtime/Files/Buffer/BufferBuiltinsSupport.h"

#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Code/RValue.h"

IBuffer* BufferArg_Get(RValue* args, int32_t index) {
  const int32_t id = KVGI32(args, index);
  IBuffer* buffer = Buffer_Get(id);
  if (!buffer) Error_Report("Illegal Buffer Index %d", id);
  return buffer;
}

namespace {

bool IsGiven(RValue* args, int32_t index) {
  const int32_t count = g_CurrentBuiltin.argumentCount;
  return args && index >= 0 && (count < 0 || index < count);
}

bool IsIndexKind(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_NUMBER:
    case KIND_STRING:
    case KIND_INT32:
    case KIND_BOOL:
    case KIND_REF:
      return true;
    case KIND_INT64:
      // A 64-bit value names a buffer only when it is an index itself, not by its low bits.
      return value->i64 >= INT32_MIN && value->i64 <= INT32_MAX;
    default:
      return false;
  }
}

}  // namespace

RValue* BufferArg_Value(RValue* args, int32_t index) {
  // Each call gets a fresh undefined value: a conversion never changes it, but nothing may.
  static thread_local RValue s_missing;
  RValue_InitUndefined(&s_missing);
  return IsGiven(args, index) ? &args[index] : &s_missing;
}

IBuffer* BufferArg_GetQuietly(RValue* args, int32_t index) {
  if (!IsGiven(args, index) || !IsIndexKind(&args[index])) return nullptr;
  // A text that is no number would be reported by the reader: probe with reports silenced.
  const bool wasSilenced = g_ErrorSilenced;
  const bool hadOccurred = g_SilencedErrorOccurred;
  g_ErrorSilenced = true;
  g_SilencedErrorOccurred = false;
  const int32_t id = KVGI32(args, index);
  const bool failed = g_SilencedErrorOccurred;
  g_ErrorSilenced = wasSilenced;
  g_SilencedErrorOccurred = hadOccurred;
  return failed ? nullptr : Buffer_Get(id);
}

int32_t BufferBuiltin_PublishNew(IBuffer* buffer) {
  const int32_t index = Buffer_ReserveSlot();
  if (index < 0) {
    delete buffer;
    return -1;
  }
  Buffer_StoreInSlot(index, buffer);
  return index;
}
