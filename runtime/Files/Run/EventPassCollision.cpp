// The collision pass. Only instances on the collision list (those that moved or changed shape,
// newly placed ones, and the second instance of every pair that collided last frame) search the
// spatial index; a pair is recorded once per pass, by the side that searched first, since an
// instance that already searched in this pass carries the pass number. The pairs are dispatched
// after the search, so events that move instances cannot disturb it.
//
// Invariants: the pair array keeps its memory from pass to pass; the pass number only grows.
#include "runtime/Files/Object/Event.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/Object_Lists.h"
#include "runtime/Files/Object/Object_Main.h"
#include "runtime/Files/Object/SpatialIndex.h"
#include "runtime/Files/Run/EventPasses.h"
#include "runtime/Files/Run/RunCommandCollision.h"
#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/Platform/ProfilerSections.h"

int32_t g_CollisionPassNumber = 0;
int32_t g_CollisionTreeHits = 0;
int32_t g_CollisionCount = 0;

namespace {

// Instances whose skeleton animation moves their box without moving them (flag 0x200 with a
// skeletal mask) search again next frame.
constexpr uint32_t kSkeletonBox = 0x200;

struct CollisionPair {
  CInstance* first;
  CInstance* second;
};

struct PairArray {
  int32_t capacity = 0;
  int32_t count = 0;
  CollisionPair* pairs = nullptr;

  void Append(CInstance* a, CInstance* b) {
    if (count == capacity) {
      const int32_t grown = 2 * (capacity > 32 ? capacity : 32);
      pairs = static_cast<CollisionPair*>(KV_REALLOC(pairs, sizeof(CollisionPair) * static_cast<size_t>(grown)));
      capacity = grown;
    }
    pairs[count++] = {a, b};
  }
};
PairArray g_Pairs;

bool HasCollisionEvent(const CInstance* a, const CInstance* b) {
  return Object_FindEvent(a->object, EVENT_COLLISION, b->object_index) != nullptr ||
         Object_FindEvent(b->object, EVENT_COLLISION, a->object_index) != nullptr;
}

struct SearchContext {
  CInstance* searcher;
};

bool RecordHit(CInstance* hit, void* context) {
  CInstance* searcher = static_cast<SearchContext*>(context)->searcher;
  ++g_CollisionTreeHits;
  if (hit == searcher || hit->lastCollisionPass == g_CollisionPassNumber) return true;
  if (HasCollisionEvent(searcher, hit)) g_Pairs.Append(searcher, hit);
  return true;
}

bool HasSkeletalMask(const CInstance* instance) {
  if ((instance->instanceFlags & kSkeletonBox) == 0) return false;
  const CSprite* mask = Sprite_Get(instance->mask_index != -1 ? instance->mask_index : instance->sprite_index);
  return mask != nullptr && mask->kind > SPRITE_KIND_VECTOR;
}

// Each instance of the collision list searches the tree once, then leaves the list.
void FindPairs() {
  InstanceTree_FlushDirty();
  InstanceListNode skeletal;
  while (g_InstanceCollisionList.next != &g_InstanceCollisionList) {
    InstanceListNode* node = g_InstanceCollisionList.next;
    CInstance* instance = node->instance;
    node->Unlink();
    if (!instance->IsAlive()) continue;
    const RTreeRect box = InstanceTree_RectOf(instance);
    const float min[2] = {box.minX, box.minY};
    const float max[2] = {box.maxX, box.maxY};
    SearchContext context{instance};
    g_InstanceTree->Search(min, max, RecordHit, &context);
    if (HasSkeletalMask(instance)) node->LinkAtTail(&skeletal);
    instance->lastCollisionPass = g_CollisionPassNumber;
  }
  ++g_CollisionPassNumber;
  g_CollisionTreeHits = 0;
  g_CollisionCount = 0;
  while (skeletal.next != &skeletal) skeletal.next->LinkAtTail(&g_InstanceCollisionList);
}

void MoveToPrevious(CInstance* instance) {
  instance->SetPosition(instance->xprevious, instance->yprevious);
  if (instance->pathState != nullptr) instance->SetPathPosition(instance->pathState->path_positionprevious);
}

// Steps 1 to 3 of a colliding pair: solids go back, both events run, then solids try to move on
// and go back again when that still collides.
void RunPairEvents(CInstance* a, CInstance* b) {
  if (a->IsSolid() || b->IsSolid()) {
    MoveToPrevious(a);
    MoveToPrevious(b);
  }
  Event_PerformOnInstance(a, b, EVENT_COLLISION, b->object_index);
  Event_PerformOnInstance(b, a, EVENT_COLLISION, a->object_index);
  if (a->IsSolid() || b->IsSolid()) {
    a->StepPath();
    b->StepPath();
    a->SetPosition(a->x + a->hspeed, a->y + a->vspeed);
    b->SetPosition(b->x + b->hspeed, b->y + b->vspeed);
    // The moves left both boxes stale: the retest needs them where the instances now are.
    if (a->Collision_Instance(b, true)) {
      MoveToPrevious(a);
      MoveToPrevious(b);
    }
  }
}

// A rollback session tests the instances of managed objects one by one, pair set entry by entry.
void DispatchManagedPair(int64_t key, void*) {
  CObjectDef* first = Object_Get(static_cast<int32_t>(key & 0xFFFFFFFF));
  CObjectDef* second = Object_Get(static_cast<int32_t>(static_cast<uint64_t>(key) >> 32));
  if (first == nullptr || second == nullptr || !(first->IsManaged() || second->IsManaged())) return;
  for (SLinkedList<CInstance>::Node* an = first->ownInstances.First(); an != nullptr; an = an->newer) {
    CInstance* a = an->item;
    for (SLinkedList<CInstance>::Node* bn = second->ownInstances.First(); bn != nullptr; bn = bn->newer) {
      CInstance* b = bn->item;
      if (a->IsAlive() && b->IsAlive() && a->Collision_Instance(b, true)) RunPairEvents(a, b);
    }
  }
}

}  // namespace

void HandleCollision() {
  ProfilerMarkerScope profile(PROFILER_HANDLE_COLLISION);
  g_Pairs.count = 0;
  if (g_InstanceTree != nullptr) FindPairs();
  const int32_t found = g_Pairs.count;
  for (int32_t i = 0; i < found; ++i) Collision_DispatchPair(g_Pairs.pairs[i].first, g_Pairs.pairs[i].second);
  if (Rollback_Active) CollisionPairs_ForEach(DispatchManagedPair, nullptr);
}

void Collision_DispatchPair(CInstance* a, CInstance* b) {
  if (!a->Collision_Instance(b, false)) return;
  if (((a->instanceFlags | b->instanceFlags) & INSTANCE_DEACTIVATED) != 0) return;
  ++g_CollisionCount;
  b->LinkForCollision();
  RunPairEvents(a, b);
}
