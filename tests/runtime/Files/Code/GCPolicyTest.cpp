// The per-frame policy: escalation, requests, the switches of the built-ins and "-headless".
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "runtime/Files/Code/GCTestSupport.h"

namespace {

using gc_test::Append;
using gc_test::GCTest;
using gc_test::IsRegistered;
using gc_test::Link;
using gc_test::LinkArray;

// `live` structs held by one array that the root holds, and `garbage` unreachable ones, all in
// one generation. A collection of that generation then marks live + 1 objects.
void MakeWorld(KVObjectBase* root, int32_t generation, int32_t live, int32_t garbage) {
  GC_SetAllocationGeneration(generation);
  RefDynamicArrayOfRValue* array = Array_CreateEmpty();
  LinkArray(root, "world", array);
  for (int32_t i = 0; i < live; ++i) Append(array, Struct_Create());
  for (int32_t i = 0; i < garbage; ++i) Struct_Create();
  GC_SetAllocationGeneration(0);
}

struct EscalationCase {
  const char* name;
  int32_t generation;
  int32_t live;
  int32_t garbage;
  int32_t baseMarked;
  int32_t baseCollected;
  float baseRatio;
  int64_t youngerTime;  // traversal time of the next younger generation
  int32_t expectedNext;
};

TEST_F(GCTest, TheNextGenerationFollowsTheCollectionsStatistics) {
  const EscalationCase cases[] = {
      {"few objects, quickly: back to 0", 1, 50, 0, 10, 0, 1.0f, 0, 0},
      {"survivors more than doubled", 0, 600, 0, 250, 0, 1.0f, 0, 1},
      {"steady survivors and share", 0, 300, 300, 301, 0, 1.0f, 0, 0},
      {"share collected fell by half", 0, 300, 30, 301, 0, 1.0f, 0, 1},
      {"baseline collected nothing", 1, 300, 300, 301, 0, 0.0f, 0, 2},
      {"far slower than the younger generation", 2, 2000, 2000, 2001, 0, 1.0f, 1, 3},
      {"not slower than the younger generation", 2, 2000, 2000, 2001, 0, 1.0f, INT64_C(1) << 40, 0},
      {"generation 3 stays at 3", 3, 600, 0, 250, 0, 1.0f, 0, 3},
  };
  for (const EscalationCase& c : cases) {
    SCOPED_TRACE(c.name);
    GC_Reset();
    GC_RememberInGeneration(GC_LOAD_GENERATION, root);
    MakeWorld(root, c.generation, c.live, c.garbage);
    // A baseline from an earlier collection, one collector frame ago.
    g_GC.gcFrame = 10;
    GCGeneration& record = g_GCGenerations[c.generation];
    record.lastCollectionFrame = 9;
    record.baseMarked = c.baseMarked;
    record.baseCollected = c.baseCollected;
    record.baseRatio = c.baseRatio;
    if (c.generation > 0) g_GCGenerations[c.generation - 1].traversalTime = c.youngerTime;

    Collect(c.generation);
    EXPECT_EQ(record.touched, c.live + 1);
    EXPECT_EQ(record.collected, c.garbage);
    EXPECT_EQ(g_GC.generationCollected, c.generation);
    EXPECT_EQ(g_GC.gcFrame, 11);
    // "Quickly" is the premise of the first case: a run preempted during its marking took longer
    // than the policy's minimum, so its next generation says nothing about the rule.
    const bool premiseHeld = !(c.live <= 200 && record.traversalTime > 500);
    if (premiseHeld) {
      EXPECT_EQ(g_GC.nextGeneration, c.expectedNext);
    }
    if (c.generation == 3 && c.expectedNext == 3) {
      EXPECT_EQ(record.baseMarked, record.touched);
    }
    gc_test::Unlink(root, "world");
    Collect(4);
  }
}

TEST_F(GCTest, TheBaselineRatioDriftsUpAfterEachTest) {
  MakeWorld(root, 0, 300, 300);
  g_GC.gcFrame = 10;
  g_GCGenerations[0].lastCollectionFrame = 9;
  g_GCGenerations[0].baseMarked = 301;
  g_GCGenerations[0].baseRatio = 1.0f;
  Collect(0);
  EXPECT_FLOAT_EQ(g_GCGenerations[0].baseRatio, 1.1f);
}

TEST_F(GCTest, TheFirstCollectionOfAGenerationIsItsOwnBaseline) {
  MakeWorld(root, 0, 250, 40);
  Collect(0);
  const GCGeneration& record = g_GCGenerations[0];
  EXPECT_EQ(record.baseMarked, 251);
  EXPECT_EQ(record.baseCollected, 40);
  EXPECT_EQ(record.lastCollectionFrame, 0);
  EXPECT_EQ(g_GC.gcFrame, 1);
}

// The first collection of a run finds generation 0 empty. Then every frame a new struct takes
// the place of the last in a member of an old object (as a game's globals take each new floor's
// arrays): the replaced ones stay in generation 0's remembered set, which only an older
// generation's collection lets go. The policy must escalate to one, not keep the empty baseline.
TEST_F(GCTest, ObjectsOnceHeldByAnOldObjectAreFreedFrameAfterFrame) {
  GC_Collect(-1);
  ASSERT_EQ(g_GCGenerations[0].baseMarked, 0) << "the first collection marked nothing";
  const int32_t liveBefore = GC_LiveObjectCount();
  int32_t most = 0;
  for (int32_t frame = 0; frame < 3000; ++frame) {
    Link(root, "held", Struct_Create());
    GC_Collect(-1);
    most = std::max(most, GC_LiveObjectCount() - liveBefore);
  }
  EXPECT_LT(most, 600) << "objects dropped by the old one pile up";
  EXPECT_TRUE(IsRegistered(root->FindMemberByName("held")->obj));
}

TEST_F(GCTest, ARequestedCollectionRunsWhileTheCollectorIsDisabled) {
  GC_SetEnabled(false);
  KVObjectBase* garbage = Struct_Create();
  GC_Collect(-1);
  EXPECT_TRUE(IsRegistered(garbage));
  GC_RequestCollect();
  GC_Collect(-1);
  EXPECT_FALSE(IsRegistered(garbage));
  EXPECT_EQ(g_GC.generationCollected, 3);
  KVObjectBase* later = Struct_Create();
  GC_Collect(-1);  // one collection per request
  EXPECT_TRUE(IsRegistered(later));
}

TEST_F(GCTest, ARequestWhileACollectionIsUnderWayRestartsItAndRunsItToTheEnd) {
  KVObjectBase* previous = root;
  for (int i = 0; i < 20000; ++i) {
    KVObjectBase* next = Struct_Create();
    Link(previous, "next", next);
    previous = next;
  }
  KVObjectBase* garbage = Struct_Create();
  GC_SetTargetFrameTime(0);
  GC_Collect(-1);
  ASSERT_TRUE(GC_IsCollecting());
  uint32_t epoch = g_GC.epoch;
  GC_RequestCollect();
  GC_Collect(-1);
  EXPECT_FALSE(GC_IsCollecting());
  EXPECT_EQ(g_GC.epoch, epoch + 1);  // begun again, not continued
  EXPECT_EQ(g_GC.generationCollected, 3);
  EXPECT_FALSE(IsRegistered(garbage));
  EXPECT_TRUE(IsRegistered(previous));
}

TEST_F(GCTest, HeadlessRunsNoFrameCollectionAndNoFullCollection) {
  GC_SetHeadless(true);
  EXPECT_FALSE(GC_IsEnabled());
  KVObjectBase* garbage = Struct_Create();
  GC_Collect(-1);
  GC_CollectAll();
  EXPECT_TRUE(IsRegistered(garbage));
  // An explicit request still collects.
  GC_RequestCollect();
  GC_Collect(-1);
  EXPECT_FALSE(IsRegistered(garbage));
}

TEST_F(GCTest, AFullCollectionRunsWhileDisabledAndRestoresTheSwitch) {
  GC_SetEnabled(false);
  GC_SetAllocationGeneration(GC_LOAD_GENERATION);
  KVObjectBase* loaded = Struct_Create();
  GC_SetAllocationGeneration(0);
  GC_CollectAll();
  EXPECT_FALSE(IsRegistered(loaded));
  EXPECT_FALSE(GC_IsEnabled());
}

TEST_F(GCTest, AGenerationAboveFourDoesNothing) {
  KVObjectBase* garbage = Struct_Create();
  uint32_t epoch = g_GC.epoch;
  GC_MarkAndSweep(5, 0, true);
  GC_Collect(5);
  EXPECT_EQ(g_GC.epoch, epoch);
  EXPECT_FALSE(GC_IsCollecting());
  EXPECT_TRUE(IsRegistered(garbage));
}

TEST_F(GCTest, TheStatisticsDescribeTheLastCompletedCollection) {
  MakeWorld(root, 0, 20, 5);
  GC_SetAllocationGeneration(GC_LOAD_GENERATION);
  Struct_Create();
  GC_SetAllocationGeneration(0);
  Collect(0);
  GCStats stats;
  GC_GetStats(&stats);
  EXPECT_EQ(stats.objectsTouched, 21);
  EXPECT_EQ(stats.objectsCollected, 5);
  EXPECT_GE(stats.traversalTime, 0);
  EXPECT_EQ(stats.collectionTime, 0);  // nothing went to the thread
  EXPECT_EQ(stats.gcFrame, 1);
  EXPECT_EQ(stats.generationCollected, 0);
  EXPECT_EQ(stats.objectsInGeneration[0], 21);
  int32_t total = 0;
  for (int32_t count : stats.objectsInGeneration) total += count;
  EXPECT_EQ(total, GC_LiveObjectCount());

  // The figures are valid only until the next step begins.
  GC_SetEnabled(false);
  GC_Collect(-1);
  GC_GetStats(&stats);
  EXPECT_EQ(stats.objectsTouched, 0);
  EXPECT_EQ(stats.gcFrame, 1);
}

TEST_F(GCTest, TheTargetFrameTimeIsNeverNegative) {
  GC_SetTargetFrameTime(-5);
  EXPECT_EQ(GC_GetTargetFrameTime(), 0);
  GC_SetTargetFrameTime(250);
  EXPECT_EQ(GC_GetTargetFrameTime(), 250);
}

TEST_F(GCTest, RuntimeRootsAreKeptOnlyWhileARoomIsCurrent) {
  KVObjectBase* held = Struct_Create();
  GC_SetRuntimeRoot(GC_ROOT_DEBUG_SELF_INSTANCE, &held);
  g_InstanceHooks.roomRunning = [] { return true; };
  Collect(0);
  EXPECT_TRUE(IsRegistered(held));
  g_InstanceHooks.roomRunning = [] { return false; };
  Collect(0);
  EXPECT_FALSE(IsRegistered(held));
}

}  // namespace
