// The instance spatial index over real instances in the test room: which instances enter the
// tree, the dirty-list flush, removal with stale boxes, rebuilds (tracked flags, deactivated
// instances, managed instances) and the mass-free threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/Files/Object/InstanceTestWorld.h"
#include "runtime/Files/Object/Object_Class.h"
#include "runtime/Files/Object/SpatialIndex.h"

namespace {

using instance_test::InstanceWorld;

constexpr int32_t kCollider = 0;  // has a collision event
constexpr int32_t kPlain = 1;
constexpr int32_t kSolid = 2;
constexpr int32_t kChild = 3;     // child of kPlain
constexpr int32_t kManaged = 4;   // collision participant managed by the rollback layer

class SpatialIndexTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    test_sprites::OpaqueAt(0, 16, 16, 1);
    Define(kCollider, "obj_collider")->flags |= OBJECT_FLAG_COLLISION;
    Define(kPlain, "obj_plain");
    Define(kSolid, "obj_solid")->flags |= OBJECT_FLAG_SOLID;
    Define(kChild, "obj_child", kPlain);
    Define(kManaged, "obj_managed")->flags |= OBJECT_FLAG_COLLISION | OBJECT_FLAG_MANAGED;
    for (int32_t i = 0; i <= kManaged; ++i) Object_Get(i)->spriteIndex = 0;
  }
  void TearDown() override {
    g_AllObjectsInTree = false;
    g_InstanceTreeSkipMask = INSTANCE_TREE_SKIP_MASK;
    InstanceWorld::TearDown();
  }

  // The instances whose entries overlap the rectangle, in no particular order.
  static std::vector<CInstance*> Hits(float minX, float minY, float maxX, float maxY) {
    std::vector<CInstance*> hits;
    if (g_InstanceTree == nullptr) return hits;
    const float min[2] = {minX, minY};
    const float max[2] = {maxX, maxY};
    g_InstanceTree->Search(
        min, max,
        [](CInstance* instance, void* context) {
          static_cast<std::vector<CInstance*>*>(context)->push_back(instance);
          return true;
        },
        &hits);
    return hits;
  }
  static std::vector<CInstance*> All() { return Hits(-1e9f, -1e9f, 1e9f, 1e9f); }
  static bool InTree(CInstance* instance) {
    const std::vector<CInstance*> all = All();
    const bool found = std::find(all.begin(), all.end(), instance) != all.end();
    EXPECT_EQ(found, (instance->instanceFlags & INSTANCE_IN_TREE) != 0) << "flag 0x8000 disagrees";
    return found;
  }
  static int32_t Length(const InstanceListNode& head) {
    int32_t length = 0;
    for (const InstanceListNode* node = head.next; node != &head; node = node->next) ++length;
    return length;
  }
};

TEST_F(SpatialIndexTest, OnlyCollisionParticipantsTrackedAndSolidInstancesEnterTheTree) {
  CInstance* collider = Spawn(kCollider, 0, 0);
  CInstance* plain = Spawn(kPlain, 100, 0);
  CInstance* solid = Spawn(kSolid, 200, 0);
  EXPECT_TRUE(InTree(collider));
  EXPECT_FALSE(InTree(plain));
  EXPECT_TRUE(InTree(solid));
  // Only the collision participant waits for the collision pass.
  EXPECT_EQ(Length(g_InstanceCollisionList), 1);
  EXPECT_EQ(g_InstanceCollisionList.next->instance, collider);
  // Its entry is its bounding box, edges included.
  EXPECT_EQ(Hits(16, 16, 20, 20).size(), 1u);
  EXPECT_TRUE(Hits(16.5f, 0, 20, 20).empty());
}

TEST_F(SpatialIndexTest, AnInstanceMovedTwiceIsRefreshedOnceWithItsLastBox) {
  CInstance* collider = Spawn(kCollider, 0, 0);
  InstanceTree_FlushDirty();
  collider->SetPosition(100, 0);
  collider->SetPosition(300, 0);
  EXPECT_EQ(Length(g_InstanceDirtyList), 1);
  EXPECT_EQ(Hits(0, 0, 10, 10).size(), 1u);  // the tree has not moved yet
  InstanceTree_FlushDirty();
  EXPECT_EQ(Length(g_InstanceDirtyList), 0);
  EXPECT_TRUE(Hits(0, 0, 10, 10).empty());
  EXPECT_TRUE(Hits(100, 0, 110, 10).empty());
  EXPECT_EQ(Hits(300, 0, 310, 10).size(), 1u);
  EXPECT_EQ(All().size(), 1u);
}

TEST_F(SpatialIndexTest, PlainInstancesAreNotQueuedWhenTheyMove) {
  CInstance* plain = Spawn(kPlain, 0, 0);
  InstanceTree_FlushDirty();
  plain->SetPosition(50, 50);
  EXPECT_EQ(Length(g_InstanceDirtyList), 0);
  EXPECT_FALSE(InTree(plain));
}

TEST_F(SpatialIndexTest, RemovalFindsAnEntryWhoseBoxWentStale) {
  std::vector<CInstance*> colliders;
  for (int32_t i = 0; i < 40; ++i) colliders.push_back(Spawn(kCollider, float(i) * 30, 0));
  CInstance* moved = colliders[17];
  // The box changes without the tree being told: removal by the box misses, the cover finds it.
  moved->bboxLeft += 5000;
  moved->bboxRight += 5000;
  moved->RemoveFromSpatialIndex();
  EXPECT_EQ((moved->instanceFlags & INSTANCE_IN_TREE), 0u);
  EXPECT_TRUE(moved->collisionNode.IsFree());
  EXPECT_EQ(All().size(), 39u);
  for (CInstance* instance : colliders) {
    if (instance != moved) {
      EXPECT_TRUE(InTree(instance));
    }
  }
}

TEST_F(SpatialIndexTest, ADestroyedInstanceKeepsItsEntryUntilItLeavesTheIndex) {
  CInstance* collider = Spawn(kCollider, 0, 0);
  collider->instanceFlags |= INSTANCE_DESTROYED;
  collider->SetPosition(500, 500);
  InstanceTree_FlushDirty();  // dead: not refreshed
  EXPECT_EQ(Hits(0, 0, 1, 1).size(), 1u);
  collider->Compute_BoundingBox(true);  // nor moved when its box is recomputed
  EXPECT_EQ(Hits(0, 0, 1, 1).size(), 1u);
  collider->RemoveFromSpatialIndex();
  EXPECT_TRUE(All().empty());
}

TEST_F(SpatialIndexTest, TrackingAnObjectTakesItsDescendantsAndARebuildWithResetDropsThem) {
  CInstance* plain = Spawn(kPlain, 0, 0);
  CInstance* child = Spawn(kChild, 40, 0);
  EXPECT_FALSE(InTree(plain));
  EXPECT_FALSE(InTree(child));
  // What a query naming the object does: track it, then enter its instances.
  Object_TrackInIndex(Object_Get(kPlain));
  plain->Compute_BoundingBox(true);
  child->Compute_BoundingBox(true);
  EXPECT_TRUE(InTree(plain));
  EXPECT_TRUE(InTree(child));

  InstanceTree_Rebuild(false);  // tracked flags kept
  EXPECT_TRUE(InTree(plain));
  EXPECT_TRUE(InTree(child));
  InstanceTree_Rebuild(true);  // tracked flags reset
  EXPECT_EQ(Object_Get(kPlain)->flags & OBJECT_FLAG_TRACKED, 0);
  EXPECT_FALSE(InTree(plain));
  EXPECT_FALSE(InTree(child));
}

TEST_F(SpatialIndexTest, AllObjectsTrackedTakesEveryLiveInstance) {
  CInstance* plain = Spawn(kPlain, 0, 0);
  g_AllObjectsInTree = true;
  plain->Compute_BoundingBox(true);
  EXPECT_TRUE(InTree(plain));
}

TEST_F(SpatialIndexTest, RebuildSkipsDeactivatedInstancesAndClearsTheirFlag) {
  CInstance* active = Spawn(kCollider, 0, 0);
  CInstance* asleep = Spawn(kCollider, 50, 0);
  Run_CurrentRoom->UnlinkActive(asleep);
  Run_CurrentRoom->AppendDeactivated(asleep);
  asleep->instanceFlags |= INSTANCE_DEACTIVATED | INSTANCE_IN_DEACTIVATED_LIST;
  InstanceTree_Rebuild(false);
  EXPECT_TRUE(InTree(active));
  EXPECT_FALSE(InTree(asleep));
  EXPECT_EQ(All().size(), 1u);
}

TEST_F(SpatialIndexTest, ManagedInstancesLeaveTheTreeWhileARollbackSessionRuns) {
  CInstance* managed = Spawn(kManaged, 0, 0);
  CInstance* collider = Spawn(kCollider, 50, 0);
  ASSERT_NE(managed->instanceFlags & INSTANCE_MANAGED, 0u);
  EXPECT_TRUE(InTree(managed));
  InstanceTree_ExcludeManaged();
  EXPECT_FALSE(InTree(managed));
  EXPECT_TRUE(InTree(collider));
  managed->SetPosition(10, 10);
  InstanceTree_FlushDirty();
  EXPECT_FALSE(InTree(managed));
  InstanceTree_IncludeManaged();
  EXPECT_TRUE(InTree(managed));
}

TEST_F(SpatialIndexTest, ResetEmptiesTheTreeAndBothLists) {
  CInstance* collider = Spawn(kCollider, 0, 0);
  collider->SetPosition(20, 20);
  ASSERT_EQ(Length(g_InstanceDirtyList), 1);
  InstanceTree_Reset();
  EXPECT_TRUE(All().empty());
  EXPECT_EQ(Length(g_InstanceDirtyList), 0);
  EXPECT_EQ(Length(g_InstanceCollisionList), 0);
  // The stale in-tree flag is harmless: the next refresh enters the instance again.
  collider->Compute_BoundingBox(true);
  EXPECT_EQ(All().size(), 1u);
}

// The room's sweep of destroyed instances: 250 are removed one by one from the same tree, 251
// drop the tree first and rebuild it from the survivors afterwards.
TEST_F(SpatialIndexTest, MassFreeAboveTheLimitRebuildsInsteadOfRemovingEntries) {
  struct Case {
    int32_t destroyed;
    bool dropsTree;
  };
  for (const Case c : {Case{250, false}, Case{251, true}}) {
    SCOPED_TRACE(c.destroyed);
    std::vector<CInstance*> dead;
    for (int32_t i = 0; i < c.destroyed; ++i) dead.push_back(Spawn(kCollider, float(i % 50) * 20, float(i / 50) * 20));
    CInstance* survivor = Spawn(kCollider, -100, -100);
    for (CInstance* instance : dead) instance->instanceFlags |= INSTANCE_DESTROYED;

    const bool dropped = InstanceTree_BeginMassFree(c.destroyed);
    EXPECT_EQ(dropped, c.dropsTree);
    EXPECT_EQ(g_InstanceTree == nullptr, c.dropsTree);
    for (CInstance* instance : dead) {
      Run_CurrentRoom->RemoveInstance(instance);
      delete instance;
    }
    InstanceTree_EndMassFree(dropped);
    EXPECT_EQ(All().size(), 1u);
    EXPECT_TRUE(InTree(survivor));
    Run_CurrentRoom->RemoveInstance(survivor);
    delete survivor;
  }
}

}  // namespace
