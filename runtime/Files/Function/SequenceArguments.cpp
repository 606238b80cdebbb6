/*
 * Turns a script value into a sequence, track or curve by looking at the value's kind. A struct
 * must carry the right object kind before it is cast, and a number goes through a lookup. No error
 * is raised here, so callers must handle a null result.
 */
#include "runtime/Files/Function/SequenceArguments.h"

#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/TimeLine/AnimCurve.h"
#include "runtime/Files/TimeLine/Sequence.h"
#include "runtime/Files/TimeLine/SequenceManager.h"

CSequence* Sequence_FromValue(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_STRUCT:
      // The kind test has to come before the static_cast, which checks nothing itself.
      return Sequence_ValueIsKind(value, OBJECT_KIND_SEQUENCE) ? static_cast<CSequence*>(value->obj) : nullptr;
    case KIND_STRING: return CSequenceManager::FindSequenceByName(RValue_AsString(value));
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF: return CSequenceManager::GetSequence(RValue_ToInt32(value));
    default: return nullptr;
  }
}

CSequenceBaseTrack* SequenceTrack_FromValue(const RValue* value) {
  switch (RValue_Kind(value)) {
    case KIND_STRUCT:
      return Sequence_ValueIsKind(value, OBJECT_KIND_SEQUENCE_TRACK) ? static_cast<CSequenceBaseTrack*>(value->obj)
                                                                     : nullptr;
    // There is no string case, so a track cannot be given by name.
    case KIND_NUMBER:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_BOOL:
    case KIND_REF: return Sequence_FindTrackById(RValue_ToInt32(value));
    default: return nullptr;
  }
}

CAnimCurve* AnimCurve_FromValue(const RValue* value, bool* notCurve) {
  *notCurve = false;
  // The flag separates two nulls: a wrong struct sets it, a failed index lookup leaves it false.
  if (RValue_Kind(value) == KIND_STRUCT) {
    if (Sequence_ValueIsKind(value, OBJECT_KIND_ANIM_CURVE)) return static_cast<CAnimCurve*>(value->obj);
    *notCurve = true;
    return nullptr;
  }
  return CSequenceManager::GetAnimCurve(RValue_ToInt32(value));
}
