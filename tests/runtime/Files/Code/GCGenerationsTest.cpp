// Generations, promotion and compaction, the remembered sets and the write barrier, and marking
// spread over frames.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Files/Code/GCTestSupport.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/KSL.h"

namespace {

using gc_test::GCTest;
using gc_test::IsRegistered;
using gc_test::Link;
using gc_test::Unlink;

KVObjectBase* StructInGeneration(int32_t generation) {
  GC_SetAllocationGeneration(generation);
  KVObjectBase* object = Struct_Create();
  GC_SetAllocationGeneration(0);
  return object;
}

TEST_F(GCTest, AStructHeldOnlyByAGenerationFourObjectSurvivesYoungerCollections) {
  KVObjectBase* young = Struct_Create();
  Link(root, "young", young);
  EXPECT_TRUE(GC_IsRemembered(0, young));
  for (int32_t g = 1; g <= 3; ++g) EXPECT_TRUE(GC_IsRemembered(g, root)) << g;
  for (int32_t g = 0; g <= 3; ++g) {
    Collect(g);
    ASSERT_TRUE(IsRegistered(young)) << "after a collection of generation " << g;
  }
}

struct PromotionCase {
  int32_t collected;      // the collection's top generation
  int32_t expected[4];    // the generations of objects made in 0, 1, 2, 3 afterwards
};

TEST_F(GCTest, OnlyCollectionsAboveGenerationOnePromoteAndOnlyTheYoungerOnes) {
  const PromotionCase cases[] = {
      {0, {0, 1, 2, 3}},
      {1, {0, 1, 2, 3}},
      {2, {1, 1, 2, 3}},
      {3, {1, 2, 2, 3}},
      {4, {1, 2, 3, 3}},
  };
  for (const PromotionCase& c : cases) {
    SCOPED_TRACE(c.collected);
    const char* names[4] = {"made0", "made1", "made2", "made3"};
    KVObjectBase* objects[4];
    for (int32_t g = 0; g < 4; ++g) {
      objects[g] = StructInGeneration(g);
      Link(root, names[g], objects[g]);
    }
    Collect(c.collected);
    for (int32_t g = 0; g < 4; ++g) {
      ASSERT_TRUE(IsRegistered(objects[g]));
      EXPECT_EQ(objects[g]->generation, c.expected[g]) << "made in generation " << g;
    }
    // The next case starts from fresh objects.
    for (int32_t g = 0; g < 4; ++g) {
      Unlink(root, names[g]);
      GC_ForgetObject(objects[g]);
    }
    Collect(4);
    for (KVObjectBase* object : objects) EXPECT_FALSE(IsRegistered(object));
  }
}

TEST_F(GCTest, APromotingCollectionPacksItsSurvivorsIntoFreedSlots) {
  // The survivor is the one of nine that sits highest; the other eight free cells below it.
  KVObjectBase* survivor = nullptr;
  for (int i = 0; i < 9; ++i) {
    KVObjectBase* object = Struct_Create();
    if (survivor == nullptr || object->gcSlot > survivor->gcSlot) survivor = object;
  }
  int32_t before = survivor->gcSlot;
  Link(root, "survivor", survivor);
  Collect(2);
  ASSERT_TRUE(IsRegistered(survivor));
  EXPECT_LT(survivor->gcSlot, before);
  EXPECT_EQ(GC_ObjectInSlot(survivor->gcSlot), survivor);
  EXPECT_EQ(GC_ObjectInSlot(before), nullptr);
  EXPECT_EQ(survivor->generation, 1);
  // It stays reachable through the remembered sets after it moved.
  Collect(1);
  EXPECT_TRUE(IsRegistered(survivor));
}

TEST_F(GCTest, TheBarrierKeepsAnOldToYoungReferenceAliveWithoutScanningTheOldObject) {
  // `old` is reachable from nothing: only collections of generation 2 or more would free it.
  KVObjectBase* old = StructInGeneration(2);
  KVObjectBase* young = Struct_Create();
  Link(old, "young", young);
  EXPECT_TRUE(GC_IsRemembered(0, young));
  EXPECT_TRUE(GC_IsRemembered(1, old));
  Collect(0);
  EXPECT_TRUE(IsRegistered(young));
  Collect(1);  // generation 1's set holds `old`, a forced root that marks `young`
  EXPECT_TRUE(IsRegistered(young));

  // The same store without the barrier: nothing tells a young collection about it.
  KVObjectBase* unannounced = Struct_Create();
  RValue* cell = old->SlotRefByName("unannounced");
  RValue_FromObject(cell, unannounced);
  Collect(0);
  EXPECT_FALSE(IsRegistered(unannounced));
  RValue_FromReal(cell, 0);  // drop the dangling reference unread

  Collect(2);
  EXPECT_FALSE(IsRegistered(old));
  EXPECT_FALSE(IsRegistered(young));
}

TEST_F(GCTest, ARowATwoIndexStoreAddsToAnOldTableSurvivesYoungCollections) {
  // The game's code writes `table[row][column]` through its member helper: a row it makes is
  // held by the table alone, which is older than the row.
  const int32_t id = Variable_GetSlotForName("table");
  GC_SetAllocationGeneration(2);
  ksl::Member(root, id)[0].SetInner(0, ksl::Value(1));
  GC_SetAllocationGeneration(0);
  ksl::Member(root, id)[3].SetInner(2, ksl::Value(7));
  RefDynamicArrayOfRValue* table = root->SlotRefByName("table")->arr;
  ASSERT_EQ(table->generation, 2);
  RefDynamicArrayOfRValue* row = table->ElementAt(3)->arr;
  ASSERT_EQ(row->generation, 0);
  for (int32_t g = 0; g <= 1; ++g) {
    Collect(g);
    ASSERT_TRUE(IsRegistered(row)) << "after a collection of generation " << g;
  }
  EXPECT_EQ(row->ElementAt(2)->real, 7);
}

TEST_F(GCTest, RememberedSetsFollowTheirObjectsWhenTheyArePromoted) {
  KVObjectBase* holder = StructInGeneration(2);
  KVObjectBase* young = Struct_Create();
  Link(root, "holder", holder);
  Link(holder, "young", young);
  Collect(2);  // young: generation 0 -> 1, its remembered entry moves with it
  ASSERT_TRUE(IsRegistered(young));
  EXPECT_EQ(young->generation, 1);
  EXPECT_EQ(holder->generation, 2);
  EXPECT_TRUE(GC_IsRemembered(1, young));
  EXPECT_FALSE(GC_IsRemembered(0, young));
  Collect(1);
  EXPECT_TRUE(IsRegistered(young));
}

TEST_F(GCTest, GenerationFourIsCollectedOnlyByAFullCollection) {
  KVObjectBase* loaded = StructInGeneration(GC_LOAD_GENERATION);
  for (int32_t g = 0; g <= 3; ++g) Collect(g);
  EXPECT_TRUE(IsRegistered(loaded));
  GC_CollectAll();
  EXPECT_FALSE(IsRegistered(loaded));
}

TEST_F(GCTest, ANewObjectNeverTakesASlotInsideTheRangeBeingCollected) {
  std::vector<KVObjectBase*> chain;
  KVObjectBase* previous = root;
  for (int i = 0; i < 20000; ++i) {
    KVObjectBase* next = Struct_Create();
    Link(previous, "next", next);
    previous = next;
    chain.push_back(next);
  }
  // Free cells inside the range to come.
  for (int i = 0; i < 64; ++i) Struct_Create();
  Collect(0);
  GC_SetTargetFrameTime(0);
  GC_Collect(-1);
  ASSERT_TRUE(GC_IsCollecting());
  for (int i = 0; i < 100; ++i) {
    KVObjectBase* fresh = Struct_Create();
    EXPECT_FALSE(GC_InCollectedRange(fresh->gcSlot));
  }
  while (GC_IsCollecting()) GC_Collect(-1);
  EXPECT_TRUE(IsRegistered(chain.back()));
}

TEST_F(GCTest, AnObjectMovedBehindTheMarkingFrontIsStillMarked) {
  // A long chain from the root, so that one frame's budget marks only its head.
  std::vector<KVObjectBase*> chain;
  KVObjectBase* previous = root;
  for (int i = 0; i < 20000; ++i) {
    KVObjectBase* next = Struct_Create();
    Link(previous, "next", next);
    previous = next;
    chain.push_back(next);
  }
  KVObjectBase* moved = Struct_Create();
  KVObjectBase* movedIntoFresh = Struct_Create();
  Link(chain.back(), "moved", moved);
  Link(chain.back(), "movedIntoFresh", movedIntoFresh);

  GC_SetTargetFrameTime(0);
  GC_Collect(-1);
  ASSERT_TRUE(GC_IsCollecting()) << "one frame should not mark 20000 objects";
  KVObjectBase* head = chain.front();
  ASSERT_EQ(head->lastMarkEpoch, g_GC.epoch);  // the head is behind the front
  ASSERT_NE(chain.back()->lastMarkEpoch, g_GC.epoch);

  // The mutator moves both objects out of the unmarked tail: one into the marked head, one into
  // an object made during the collection, which lies outside the range and is never visited.
  Link(head, "moved", moved);
  KVObjectBase* fresh = Struct_Create();
  Link(head, "fresh", fresh);
  Link(fresh, "movedIntoFresh", movedIntoFresh);
  Unlink(chain.back(), "moved");
  Unlink(chain.back(), "movedIntoFresh");

  int frames = 0;
  while (GC_IsCollecting() && frames < 1000000) {
    GC_Collect(-1);
    ++frames;
  }
  EXPECT_TRUE(IsRegistered(moved));
  EXPECT_TRUE(IsRegistered(fresh));
  EXPECT_TRUE(IsRegistered(movedIntoFresh));
  EXPECT_TRUE(IsRegistered(chain.back()));
}

}  // namespace
