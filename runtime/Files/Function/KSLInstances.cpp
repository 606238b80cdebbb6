// The instances under a point for compiled game code (KSLRuntime.h): distance_to_point(x, y) == 0
// without the built-in call, and an object's instances under a point without a with's gathering.
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/Code/KSLRuntime.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/ValueOperators.h"
#include "runtime/Files/Function/FunctionGame.h"
#include "runtime/Files/Function/FunctionGameSupport.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"

namespace {

// The script's == of a distance and 0 (within the compare epsilon).
bool IsZero(const RValue* distance) {
  RValue zero;
  RValue_FromReal(&zero, 0.0);
  return RValue_Equal(distance, &zero);
}

// A point farther out than twice the compare epsilon on one axis is farther than the epsilon from
// the box (the distance is at least that axis's): no distance to take.
[[gnu::always_inline]] inline bool FarFromCurrentBox(const CInstance* instance, double px, double py, double margin) {
  return instance->bboxLeft - px > margin || px - instance->bboxRight > margin || instance->bboxTop - py > margin ||
         py - instance->bboxBottom > margin;
}

double FarMargin() { return 2.0 * g_CompareEpsilon; }

float RoundedUp(double value) {
  const float f = static_cast<float>(value);
  return static_cast<double>(f) < value ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

float RoundedDown(double value) {
  const float f = static_cast<float>(value);
  return static_cast<double>(f) > value ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

// The walk's first test of a box, taken for every instance of the object: float edges against
// float bounds twice the far margin out from the point, rounded outwards, so that every box it
// turns away FarFromCurrentBox turns away too (a NaN edge or coordinate is never turned away).
// Held as {high x, high y, -low x, -low y}: the box's {left, top, -right, -bottom} greater in one
// lane is a box past the point on that side.
struct PointReach {
  alignas(16) float bound[4];

  PointReach(float x, float y, double margin)
      : bound{RoundedUp(double(x) + 2 * margin), RoundedUp(double(y) + 2 * margin), -RoundedDown(double(x) - 2 * margin),
              -RoundedDown(double(y) - 2 * margin)} {}

  // The box's four edges are the instance's four consecutive floats, left, top, right, bottom.
  [[gnu::always_inline]] bool Beyond(const CInstance* instance) const {
#if defined(__SSE2__)
    const __m128 box = _mm_loadu_ps(&instance->bboxLeft);
    const __m128 flip = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, INT32_MIN, 0, 0));
    return _mm_movemask_ps(_mm_cmpgt_ps(_mm_xor_ps(box, flip), _mm_load_ps(bound))) != 0;
#else
    return (instance->bboxLeft > bound[0]) | (instance->bboxTop > bound[1]) | (-instance->bboxRight > bound[2]) |
           (-instance->bboxBottom > bound[3]);
#endif
  }
};

// The walk's test of one instance: alive, near the point, and at distance 0 from its box (made
// current first). One test of the flags passes the common instance, alive with a current box.
[[gnu::always_inline]] inline bool HoldsPoint(CInstance* instance, const PointReach& reach, float x, float y) {
  const uint32_t flags = instance->instanceFlags;
  if ((flags & (INSTANCE_NOT_ALIVE | INSTANCE_BBOX_STALE)) != 0) {
    if ((flags & INSTANCE_NOT_ALIVE) != 0) return false;
    instance->Compute_BoundingBox(true);
  }
  return !reach.Beyond(instance) && ksl::BoxHoldsPoint(instance, x, y);
}

}  // namespace

bool ksl::BoxHoldsPoint(KVObjectBase* object, float x, float y) {
  CInstance* instance = Instance_FromObject(object);
  if (instance != nullptr) {
    if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
    if (FarFromCurrentBox(instance, x, y, FarMargin())) return false;
  }
  RValue distance;
  RValue_FromReal(&distance, Instance_BoxDistanceToPoint(instance, x, y));
  return IsZero(&distance);
}

int32_t ksl::InstancesAtPoint(int32_t object, float x, float y, KVObjectBase** into, int32_t room) {
  // With nothing queued, a with over an object gathers the alive instances of its list (up to the
  // first empty node, which never comes: a node is linked into its item's own chain as it is
  // added, so every node holds an instance), and visits them from the last to the first.
  CObjectDef* definition = object >= 0 && object < INSTANCE_ID_BASE ? Object_Get(object) : nullptr;
  if (definition == nullptr || Instance_ObjectChangeList().Count() != 0 || Instance_ActivationChangeList().Count() != 0) {
    return -1;
  }
  const std::vector<CInstance*>& order = definition->AllInstancesInOrder();
  CInstance* const* items = order.data();
  const auto end = static_cast<ptrdiff_t>(order.size());
  constexpr ptrdiff_t kAhead = 6;
  const PointReach reach(x, y, FarMargin());
  int32_t count = 0;
  // False once a hit finds `into` full.
  auto take = [&](CInstance* instance) {
    if (!HoldsPoint(instance, reach, x, y)) return true;
    if (count == room) return false;
    into[count++] = instance;
    return true;
  };
  ptrdiff_t i = end - 1;
  // The instances kAhead places or more from the first: the ones that far on prefetched, no bound
  // to test; then the first few.
  for (; i >= kAhead; --i) {
    __builtin_prefetch(&items[i - kAhead]->instanceFlags);
    __builtin_prefetch(&items[i - kAhead]->bboxLeft);
    if (!take(items[i])) return -1;
  }
  for (; i >= 0; --i) {
    if (!take(items[i])) return -1;
  }
  return count;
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
