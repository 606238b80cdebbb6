// The instances under a point for compiled game code (KSLRuntime.h): distance_to_point(x, y) == 0
// without the built-in call.
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/KSLRuntime.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Object/Instance.h"

namespace {

// The script's == of a distance and 0 (within the compare epsilon).
bool IsZero(const RValue* distance) {
  RValue zero;
  RValue_FromReal(&zero, 0.0);
  return RValue_Equal(distance, &zero);
}

}  // namespace

bool ksl::BoxHoldsPoint(KVObjectBase* object, float x, float y) {
  // A point farther out than twice the compare epsilon on one axis is farther than the epsilon
  // from the box (the distance is at least that axis's): no distance to take.
  if (CInstance* instance = Instance_FromObject(object)) {
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
    const double px = x, py = y, margin = 2.0 * g_CompareEpsilon;
    if (instance->bboxLeft - px > margin || px - instance->bboxRight > margin || instance->bboxTop - py > margin ||
        py - instance->bboxBottom > margin) {
      return false;
    }
  }
  RValue distance;
  RValue_FromReal(&distance, Instance_BoxDistanceToPoint(Instance_FromObject(object), x, y));
  return IsZero(&distance);
}

bool ksl::DistanceToPointIsZero(KVObjectBase* self, KVObjectBase* other, const RValue* x, const RValue* y) {
  RValue args[2] = {*x, *y};  // lent bit for bit, as a built-in call passes them
  RValue result;
  RValue_InitUndefined(&result);
  {
    BuiltinCallScope call("distance_to_point", 2);
    game_builtins::F_DistanceToPoint(&result, self, other, 2, args);
  }
  const bool zero = IsZero(&result);
  RValue_FreeIfRef(&result);
  return zero;
}
