// Tracking on demand: before a query names a target, the objects it names are taken into the
// spatial index (once; the tracked flags only grow until a rebuild resets them), or the query is
// told to test instance by instance where the index would not pay.
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Files/Sprite/Sprite.h"

namespace {

constexpr uint8_t kInIndex = OBJECT_FLAG_COLLISION | OBJECT_FLAG_TRACKED;

bool HasShape(const CInstance* instance) {
  return Sprite_Exists(instance->sprite_index) || Sprite_Exists(instance->mask_index);
}

// Enters a live instance that the index does not hold yet; its box is recomputed on the way.
void EnterIntoIndex(CInstance* instance) {
  if (!instance->IsAlive() || (instance->instanceFlags & INSTANCE_IN_TREE) != 0) return;
  instance->Compute_BoundingBox(true);
}

void TrackAllObjects() {
  g_AllObjectsInTree = true;
  for (int32_t i = 0; i < g_ObjectCount; ++i) {
    CObjectDef* object = Object_Get(i);
    if (object == nullptr || (object->flags & kInIndex) != 0) continue;
    object->flags |= OBJECT_FLAG_TRACKED;
    for (auto* node = object->ownInstances.First(); node != nullptr; node = node->newer) {
      if (HasShape(node->item)) EnterIntoIndex(node->item);
    }
  }
}

}  // namespace

bool Collision_InstanceMatchesTarget(const CInstance* instance, int32_t target) {
  if (target == -3) return true;
  if (target >= INSTANCE_ID_BASE) return instance->id == target;
  if (target < 0) return false;
  return instance->object_index == target || Object_IsAncestor(instance->object, target);
}

int32_t Collision_PrepareTarget(int32_t target, CObjectDef** object) {
  *object = nullptr;
  if (target == -3) {
    InstanceTree_Get();
    if (!g_AllObjectsInTree) TrackAllObjects();
    return COLLISION_TARGET_TREE;
  }
  if (target >= INSTANCE_ID_BASE) return COLLISION_TARGET_EACH;
  if (target < 0) return COLLISION_TARGET_NOTHING;
  CObjectDef* definition = Object_Get(target);
  if (definition == nullptr) return COLLISION_TARGET_NOTHING;
  *object = definition;
  if (Rollback_Active && definition->IsManaged()) return COLLISION_TARGET_EACH;
  const int32_t count = definition->allInstances.Count();
  if (count == 0) return COLLISION_TARGET_NOTHING;
  if (count < InstanceTree_Get()->RootLevel()) return COLLISION_TARGET_EACH;
  if ((definition->flags & kInIndex) != 0 || g_AllObjectsInTree) return COLLISION_TARGET_TREE;
  Object_TrackInIndex(definition);
  for (auto* node = definition->allInstances.First(); node != nullptr; node = node->newer) EnterIntoIndex(node->item);
  return COLLISION_TARGET_TREE;
}
