/*
 * Answers count and distance queries by walking the instance lists afresh on each call, so no
 * result is kept between calls. Target -3 walks the room's active list, while an object index
 * walks that object's inherited list. The count also looks through two queues of pending changes;
 * the distance ranking does not. Nearest and furthest share one template whose flag picks the
 * starting value and the comparison.
 */
#include "runtime/Files/Run/RunCommandQuery.h"

#include <cfloat>

#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"

namespace {

// An instance with either flag is passed over in the list walk; one that is changing object is
// counted from the change queue instead.
constexpr uint32_t kNotCountedInObjectList = INSTANCE_NOT_ALIVE | INSTANCE_OBJECT_CHANGE_PENDING;

bool IsOfObject(const CInstance* instance, int32_t objectIndex) {
  return instance->object_index == objectIndex || Object_IsAncestor(Object_Get(instance->object_index), objectIndex);
}

int32_t CountObject(int32_t objectIndex) {
  const CObjectDef* object = Object_Get(objectIndex);
  if (object == nullptr) return 0;
  int32_t count = 0;
  for (auto* node = object->allInstances.First(); node != nullptr; node = node->newer) {
    if ((node->item->instanceFlags & kNotCountedInObjectList) == 0) ++count;
  }
  PendingInstanceList& changes = Instance_ObjectChangeList();
  for (int32_t i = 0; i < changes.Count(); ++i) {
    if (changes[i]->IsAlive() && IsOfObject(changes[i], objectIndex)) ++count;
  }
  PendingInstanceList& activations = Instance_ActivationChangeList();
  for (int32_t i = 0; i < activations.Count(); ++i) {
    const CInstance* instance = activations[i];
    // Without the deactivated flag a queued entry adds nothing here, which keeps the queue from
    // counting an instance the list walk already covers.
    if ((instance->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST) != 0 && instance->IsAlive() &&
        IsOfObject(instance, objectIndex)) {
      ++count;
    }
  }
  return count;
}

// Keeps the candidate whose squared distance beats the best so far (strictly, so the first of
// equals stays).
template <bool kNearest>
struct DistanceRanking {
  float x;
  float y;
  // The furthest search starts below zero because a squared distance can be exactly 0: an instance
  // standing on the point must still beat the start value.
  double best = kNearest ? static_cast<double>(FLT_MAX) : -1.0;
  CInstance* found = nullptr;

  void Consider(CInstance* instance) {
    if (!instance->IsAlive()) return;
    const double dx = static_cast<double>(instance->x) - x;
    const double dy = static_cast<double>(instance->y) - y;
    // Squares keep the order of distances, so no root is taken: offsets 3 and 4 give 25, which
    // loses to 16 for nearest and wins for furthest.
    const double distance = dx * dx + dy * dy;
    if (kNearest ? distance < best : distance > best) {
      best = distance;
      found = instance;
    }
  }
};

template <bool kNearest>
CInstance* RankByDistance(float x, float y, int32_t target) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return nullptr;
  DistanceRanking<kNearest> ranking{x, y};
  if (target == -3) {
    for (CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) ranking.Consider(at);
  } else if (target >= 0 && target < INSTANCE_ID_BASE) {
    const CObjectDef* object = Object_Get(target);
    if (object == nullptr) return nullptr;
    // The change-pending flag is not tested here, so an instance that CountObject passes over in
    // this list can still be ranked.
    for (auto* node = object->allInstances.First(); node != nullptr; node = node->newer) {
      ranking.Consider(node->item);
    }
  }
  return ranking.found;
}

}  // namespace

int32_t Command_InstanceNumber(int32_t target) {
  CRoom* room = Run_CurrentRoom;
  if (room == nullptr) return 0;
  if (target == -3) {
    int32_t count = 0;
    for (const CInstance* at = room->activeFirst; at != nullptr; at = at->roomNext) {
      if (at->IsAlive()) ++count;
    }
    return count;
  }
  if (target >= INSTANCE_ID_BASE) {
    const CInstance* instance = Instance_FindById(target);
    return instance != nullptr && instance->IsAlive() ? 1 : 0;
  }
  // Negative targets other than -3 count as 0.
  return target >= 0 ? CountObject(target) : 0;
}

CInstance* Command_InstanceNearest(float x, float y, int32_t target) { return RankByDistance<true>(x, y, target); }

CInstance* Command_InstanceFurthest(float x, float y, int32_t target) {
  return RankByDistance<false>(x, y, target);
}
