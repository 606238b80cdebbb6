// The instance's side of the spatial index: which instances belong in the tree, queuing them on
// the dirty and collision lists, and moving or removing their entry. This file and
// SpatialIndex.cpp are the only places that read the instance and object fields the index uses
// (flag words, box, list nodes).
#include "runtime/Files/Code/InstanceHooks.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Object/SpatialIndex.h"

namespace {

constexpr uint8_t kObjectInTree = OBJECT_FLAG_COLLISION | OBJECT_FLAG_TRACKED;

inline uint8_t ObjectFlags(const CInstance* instance) {
  return instance->object != nullptr ? instance->object->flags : 0;
}

constexpr int32_t kLongestAncestry = 64;  // past it (a cycle) an entry takes every kind

inline uint32_t KindBit(int32_t objectIndex) { return 1u << (static_cast<uint32_t>(objectIndex) & 31u); }

// Removes the entry by its rectangle, and when the rectangle was stale by the whole tree's cover.
void RemoveEntry(RTree<CInstance>* tree, const RTreeRect& rect, CInstance* instance) {
  if (tree->Remove(rect, instance)) tree->Remove(tree->Cover(), instance);
}

}  // namespace

RTreeRect InstanceTree_RectOf(const CInstance* instance) {
  const float left = instance->bboxLeft, right = instance->bboxRight;
  const float top = instance->bboxTop, bottom = instance->bboxBottom;
  return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
          top < bottom ? bottom : top};
}

// The object's ancestry as the target match walks it (Object_IsAncestor).
uint32_t InstanceTree_KindsOf(const CInstance* instance) {
  uint32_t kinds = KindBit(instance->object_index);
  const CObjectDef* at = instance->object;
  for (int32_t step = 0; at != nullptr && at->parentIndex >= 0; ++step) {
    if (step == kLongestAncestry) return RTREE_ALL_KINDS;
    kinds |= KindBit(at->parentIndex);
    const CObjectDef* up = at->parent;
    if (up == nullptr || up->objectIndex != at->parentIndex) up = Object_Get(at->parentIndex);
    at = up;
  }
  return kinds;
}

uint32_t InstanceTree_KindsOfTarget(int32_t target) {
  if (!g_InstanceTreeKindsHold || target < 0 || target >= INSTANCE_ID_BASE) return RTREE_ALL_KINDS;
  return KindBit(target);
}

void InstanceTree_NoteObjectChange(CInstance* instance) {
  if (g_InstanceTree == nullptr || (instance->instanceFlags & INSTANCE_IN_TREE) == 0) return;
  g_InstanceTree->AddKinds(InstanceTree_RectOf(instance), instance, InstanceTree_KindsOf(instance));
}

void InstanceTree_NoteParentChange() { g_InstanceTreeKindsHold = false; }

bool InstanceTree_Belongs(const CInstance* instance) {
  const uint32_t flags = instance->instanceFlags;
  if ((flags & INSTANCE_NOT_ALIVE) != 0) return false;
  const uint8_t objectFlags = ObjectFlags(instance);
  if ((objectFlags & OBJECT_FLAG_SPATIAL) == 0) return false;
  if ((flags & INSTANCE_MANAGED) != 0 && (g_InstanceTreeSkipMask & INSTANCE_MANAGED) != 0) return false;
  return g_AllObjectsInTree || (objectFlags & kObjectInTree) != 0 || (flags & INSTANCE_SOLID) != 0;
}

void CInstance::QueueSpatialUpdate() {
  if (object == nullptr) return;
  if ((object->flags & kObjectInTree) == 0 && !IsSolid()) return;
  dirtyNode.LinkAtHead(&g_InstanceDirtyList);
  LinkForCollision();
}

void CInstance::LinkForCollision() {
  if ((ObjectFlags(this) & OBJECT_FLAG_COLLISION) != 0) collisionNode.LinkAtHead(&g_InstanceCollisionList);
}

void CInstance::UpdateSpatialEntry(const RTreeRect& oldBox) {
  const bool inTree = (instanceFlags & INSTANCE_IN_TREE) != 0;
  if (!inTree && !IsAlive()) return;
  if (!InstanceTree_Belongs(this)) return;  // an entry it has stays as it is
  RTree<CInstance>* tree = InstanceTree_Get();
  if (inTree) RemoveEntry(tree, oldBox, this);
  const RTreeRect box = InstanceTree_RectOf(this);
  const float min[2] = {box.minX, box.minY};
  const float max[2] = {box.maxX, box.maxY};
  tree->Insert(min, max, this, InstanceTree_KindsOf(this));
  instanceFlags |= INSTANCE_IN_TREE;
}

void CInstance::RemoveFromSpatialIndex() {
  if (g_InstanceTree != nullptr && (instanceFlags & INSTANCE_IN_TREE) != 0) {
    RemoveEntry(g_InstanceTree, InstanceTree_RectOf(this), this);
  }
  instanceFlags &= ~INSTANCE_IN_TREE;
  dirtyNode.Unlink();
  collisionNode.Unlink();
}
