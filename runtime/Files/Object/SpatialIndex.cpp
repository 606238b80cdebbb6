// The process-wide spatial index state and its whole-tree operations: entering instances, the
// dirty-list flush, reset, rebuild, mass frees and the rollback exclusion of managed instances.
// The invariants are stated in SpatialIndex.h.
#include "runtime/Files/Object/SpatialIndex.h"

#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Room/Room.h"

// Holds the shared tree and its two instance lists, and replaces the tree wholesale where single
// removals would not do. Changed instances wait on the dirty list until a flush recomputes their
// boxes. Whoever deletes the tree leaves the in-tree flags on the instances, and the rebuild
// clears them while walking the room. The skip mask must be set before a rebuild, which reads it
// for each active instance.
RTree<CInstance>* g_InstanceTree = nullptr;
bool g_AllObjectsInTree = false;
bool g_InstanceTreeKindsHold = true;
uint32_t g_InstanceTreeSkipMask = INSTANCE_TREE_SKIP_MASK;
InstanceListNode g_InstanceDirtyList;
InstanceListNode g_InstanceCollisionList;

namespace {

// The list is circular, so an empty head points to itself.
void EmptyList(InstanceListNode* head) {
  while (head->next != head) head->next->Unlink();
}

void DeleteTree() {
  delete g_InstanceTree;
  g_InstanceTree = nullptr;
  g_InstanceTreeKindsHold = true;  // the entries made next take the kinds as they are
}

void RefreshInstance(CInstance* instance) {
  if (instance->skeleton != nullptr) {
    // Read before the box is recomputed, because the old entry is searched for by its old
    // rectangle.
    const RTreeRect oldBox = InstanceTree_RectOf(instance);
    if (instance->ComputeSkeletonBox()) {
      instance->UpdateSpatialEntry(oldBox);
      return;
    }
  }
  instance->Compute_BoundingBox(true);
}

void ClearTrackedFlags() {
  for (int32_t i = 0; i < g_ObjectCount; ++i) {
    if (CObjectDef* object = Object_Get(i)) object->flags &= static_cast<uint8_t>(~OBJECT_FLAG_TRACKED);
  }
}

}  // namespace

RTree<CInstance>* InstanceTree_Get() {
  if (g_InstanceTree == nullptr) g_InstanceTree = new RTree<CInstance>(RTREE_NODES_PER_BLOCK);
  return g_InstanceTree;
}

void InstanceTree_Add(CInstance* instance) {
  InstanceTree_Get();
  instance->Compute_BoundingBox(true);
  instance->LinkForCollision();
}

void InstanceTree_FlushDirty() {
  // The node is taken off only after the refresh, so a refresh that queues the instance again
  // cannot make the walk go round for ever.
  while (g_InstanceDirtyList.next != &g_InstanceDirtyList) {
    InstanceListNode* node = g_InstanceDirtyList.next;
    CInstance* instance = node->instance;
    if (instance->IsAlive()) RefreshInstance(instance);
    node->Unlink();
  }
}

void InstanceTree_Reset() {
  DeleteTree();
  InstanceTree_Get();
  EmptyList(&g_InstanceDirtyList);
  EmptyList(&g_InstanceCollisionList);
}

RTree<CInstance>* InstanceTree_Rebuild(bool resetTracked) {
  DeleteTree();
  RTree<CInstance>* tree = InstanceTree_Get();
  if (Run_CurrentRoom == nullptr) return tree;
  // Must precede the walk below, which reads these flags to choose what to queue. Without a
  // current room they stay untouched.
  if (resetTracked) ClearTrackedFlags();

  for (CInstance* instance = Run_CurrentRoom->activeFirst; instance != nullptr; instance = instance->roomNext) {
    // The in-tree bit 0x8000 is also in the skip mask 0x108003, so leaving it set would make the
    // test below pass over the instance.
    instance->instanceFlags = (instance->instanceFlags & ~INSTANCE_IN_TREE) | INSTANCE_BBOX_STALE;
    const uint8_t objectFlags = instance->object != nullptr ? instance->object->flags : 0;
    if ((objectFlags & (OBJECT_FLAG_COLLISION | OBJECT_FLAG_TRACKED)) != 0 || instance->IsSolid()) {
      instance->dirtyNode.LinkAtHead(&g_InstanceDirtyList);
      instance->LinkForCollision();
    }
    if ((instance->instanceFlags & g_InstanceTreeSkipMask) != 0) continue;
    if ((objectFlags & OBJECT_FLAG_SPATIAL) == 0) continue;
    instance->Compute_BoundingBox(true);
  }
  for (CInstance* instance = Run_CurrentRoom->deactivatedFirst; instance != nullptr;
       instance = instance->roomNext) {
    // With the flag gone, RemoveFromSpatialIndex does not search the new tree for an entry it
    // never held.
    instance->instanceFlags &= ~INSTANCE_IN_TREE;
  }
  return tree;
}

// With a limit of 250, a count of 250 keeps the tree and 251 drops it. While there is no tree,
// RemoveFromSpatialIndex skips the search for each entry.
bool InstanceTree_BeginMassFree(int32_t count) {
  if (count <= INSTANCE_TREE_MASS_FREE_LIMIT) return false;
  DeleteTree();
  return true;
}

void InstanceTree_EndMassFree(bool treeDropped) {
  if (treeDropped) InstanceTree_Rebuild(false);
}

void InstanceTree_ExcludeManaged() {
  g_InstanceTreeSkipMask |= INSTANCE_MANAGED;
  InstanceTree_Rebuild(false);
}

void InstanceTree_IncludeManaged() {
  g_InstanceTreeSkipMask &= ~INSTANCE_MANAGED;
  InstanceTree_Rebuild(false);
}
