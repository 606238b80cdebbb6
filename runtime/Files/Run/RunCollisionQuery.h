// The walk shared by the room's collision and position queries: prepare the target, then either
// search the spatial index over the query's area or walk the target's instances, skip what the
// query must not see, test each candidate and collect the hits.
//
// A tree search must not change the tree while it runs, so a candidate whose box is stale gets
// its box recomputed without touching its entry and is queued on the dirty list; the next flush
// moves the entry.
#pragma once
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstanceSeam.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Files/Support/DSList.h"

namespace collision_query {

// Makes a candidate's box current without changing the tree during a search.
inline void RefreshCandidate(CInstance* instance) {
  if ((instance->instanceFlags & INSTANCE_BBOX_STALE) == 0) return;
  instance->Compute_BoundingBox(false);
  if ((instance->instanceFlags & INSTANCE_IN_TREE) != 0) instance->dirtyNode.LinkAtHead(&g_InstanceDirtyList);
}

// What a query is after. `Test` is a callable bool(CInstance*).
template <typename Test>
struct Query {
  int32_t target;
  const KVObjectBase* skip;  // not tested (notme, or the moved `self`); may be null
  CDS_List* list;            // list mode when not null
  Test test;
  CInstance* first = nullptr;

  // Tests one candidate; false when the query is over (first hit outside list mode).
  bool Visit(CInstance* instance, bool fromTree) {
    if (instance == skip || !instance->IsAlive()) return true;
    if (fromTree) {
      if (!Collision_InstanceMatchesTarget(instance, target)) return true;
      RefreshCandidate(instance);
    }
    if (!test(instance)) return true;
    if (list == nullptr) {
      first = instance;
      return false;
    }
    RValue hit;
    RValue_FromPointer(&hit, instance);
    list->Add(&hit);
    return true;
  }
};

template <typename Test>
bool VisitFromTree(CInstance* instance, void* context) {
  return static_cast<Query<Test>*>(context)->Visit(instance, true);
}

// Runs the query; `useTree` says whether this query may search the index, over `area`.
template <typename Test>
CInstance* Run(int32_t target, const KVObjectBase* skip, CDS_List* list, bool useTree, const RTreeRect& area,
               Test test) {
  if (Run_CurrentRoom == nullptr) return nullptr;
  CObjectDef* object = nullptr;
  const int32_t mode = Collision_PrepareTarget(target, &object);
  if (mode == COLLISION_TARGET_NOTHING) return nullptr;
  Query<Test> query{target, skip, list, test};
  if (useTree && mode == COLLISION_TARGET_TREE) {
    InstanceTree_FlushDirty();
    const float min[2] = {area.minX, area.minY};
    const float max[2] = {area.maxX, area.maxY};
    InstanceTree_Get()->Search(min, max, &VisitFromTree<Test>, &query, InstanceTree_KindsOfTarget(target));
    return query.first;
  }
  if (target == -3) {
    for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr;) {
      CInstance* next = at->roomNext;  // the test may not unlink, but read ahead anyway
      if (!query.Visit(at, false)) break;
      at = next;
    }
  } else if (target >= INSTANCE_ID_BASE) {
    if (CInstance* instance = Instance_FindById(target)) query.Visit(instance, false);
  } else if (object != nullptr) {
    for (auto* node = object->allInstances.First(); node != nullptr; node = node->newer) {
      if (!query.Visit(node->item, false)) break;
    }
  }
  return query.first;
}

// The tree rectangle of the box spanned by two points.
inline RTreeRect AreaOf(float x1, float y1, float x2, float y2) {
  return {x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 < y2 ? y2 : y1};
}

}  // namespace collision_query
