// Instance results, the copy of a query's found instances into a script list, and box gaps.
// Distance order sorts an array of 8-byte pairs, never the script list itself.
#include "runtime/Files/Function/FunctionGameSupport.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Files/Code/InstanceRef.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Support/DSList.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// One sort entry. The squared distance orders the same way as the distance itself, so no square
// root is taken.
struct InstanceDistance {
  int32_t id;
  float distanceSquared;
};
static_assert(sizeof(InstanceDistance) == 8, "pairs stay 8 bytes");

// Compares rather than subtracts: 0.25 and 0.75 differ by less than 1, and the difference turned
// into an int would make them equal. Entries at equal distance come out in no particular order.
int CompareDistance(const void* a, const void* b) {
  const float da = static_cast<const InstanceDistance*>(a)->distanceSquared;
  const float db = static_cast<const InstanceDistance*>(b)->distanceSquared;
  return da < db ? -1 : (da > db ? 1 : 0);
}

// Null for an item that is missing or holds no pointer; the copy below turns that into an id of
// -1.
const CInstance* FoundAt(const CDS_List* found, int32_t index) {
  const RValue* item = found->GetItem(index);
  return item != nullptr && RValue_Kind(item) == KIND_PTR ? static_cast<const CInstance*>(item->ptr) : nullptr;
}

void AppendRef(CDS_List* list, int32_t id) {
  RValue ref;
  RValue_SetInstanceRef(&ref, id);
  list->Add(&ref);
}

// Gap between [lowA, highA] and [lowB, highB]; 0 when they overlap.
double Gap(float lowA, float highA, float lowB, float highB) {
  // [0, 10] and [15, 20] give 5. Touching edges, such as 10 and 10, fail both tests and give 0.
  if (highA < lowB) return static_cast<double>(lowB) - highA;
  if (highB < lowA) return static_cast<double>(lowA) - highB;
  return 0.0;
}

}  // namespace

void Game_SetInstanceOrNoone(RValue* result, const CInstance* instance) {
  if (instance != nullptr) RValue_SetInstanceRef(result, instance->id);
  else RValue_AssignReal(result, GAME_NOONE);
}

void InstanceList_CopyToDsList(const CDS_List* found, CDS_List* list, float originX, float originY, bool ordered) {
  const int32_t count = found->count;
  if (count == 0) return;
  if (!ordered) {
    for (int32_t i = 0; i < count; ++i) {
      const CInstance* instance = FoundAt(found, i);
      // An entry is added even without an instance, so the list grows by exactly the count that
      // RunListForm answers.
      AppendRef(list, instance != nullptr ? instance->id : -1);
    }
    return;
  }
  auto* pairs = static_cast<InstanceDistance*>(KV_ALLOC(sizeof(InstanceDistance) * static_cast<size_t>(count)));
  for (int32_t i = 0; i < count; ++i) {
    const CInstance* instance = FoundAt(found, i);
    if (instance == nullptr) {
      // Distance 0 places an entry without an instance among the nearest ones.
      pairs[i] = {-1, 0.0f};
      continue;
    }
    // Measured from the instance's own x and y, not from its box as the distance built-ins do. An
    // offset of 3 and 4 is stored as 25.
    const float dx = instance->x - originX, dy = instance->y - originY;
    pairs[i] = {instance->id, dx * dx + dy * dy};
  }
  std::qsort(pairs, static_cast<size_t>(count), sizeof(InstanceDistance), &CompareDistance);
  for (int32_t i = 0; i < count; ++i) AppendRef(list, pairs[i].id);
  KV_FREE(pairs);
}

double Instance_BBoxDistance(CInstance* instance, CInstance* other) {
  // Only the first instance is checked. The other one is dereferenced below, so the caller must
  // pass a real instance, as F_DistanceToObject does.
  if (instance == nullptr || instance == other || !instance->IsAlive()) return GAME_NO_DISTANCE;
  // Both boxes are brought up to date before an edge is read; a stale one would give the gap to an
  // earlier place.
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  if ((other->instanceFlags & INSTANCE_BBOX_STALE) != 0) other->Compute_BoundingBox(true);
  const double dx = Gap(instance->bboxLeft, instance->bboxRight, other->bboxLeft, other->bboxRight);
  const double dy = Gap(instance->bboxTop, instance->bboxBottom, other->bboxTop, other->bboxBottom);
  // Gaps of 3 and 4 give 5; when the boxes overlap on one axis, the result is the gap on the
  // other.
  return std::sqrt(dx * dx + dy * dy);
}

double Instance_BoxDistanceToPoint(CInstance* instance, float x, float y) {
  if (instance == nullptr) return GAME_NO_DISTANCE;
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) != 0) instance->Compute_BoundingBox(true);
  // An axis stays 0 while the point lies between the edges or on one. For a box from 10 to 20, x =
  // 25 gives 5 and x = 4 gives -6; the sign vanishes in the square.
  double dx = 0, dy = 0;
  if (x < instance->bboxLeft) dx = static_cast<double>(x) - instance->bboxLeft;
  else if (x > instance->bboxRight) dx = static_cast<double>(x) - instance->bboxRight;
  if (y < instance->bboxTop) dy = static_cast<double>(y) - instance->bboxTop;
  else if (y > instance->bboxBottom) dy = static_cast<double>(y) - instance->bboxBottom;
  return std::sqrt(dx * dx + dy * dy);
}
