/*
 * Checks the set of objects kept by the global container: who holds it, how adding and removing
 * change its size, and what happens before it exists. The fixture builds a new global object and
 * container and records write barriers in g_Barriers. The tests outside the fixture depend on its
 * teardown, which sets the global pointers back to null.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/Files/Code/KVObjectBase.h"
#include "runtime/Files/Code/MethodValue.h"
#include "runtime/Files/Code/ObjectContainer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Code/Struct.h"

namespace {

std::vector<std::pair<KVObjectBase*, KVObjectBase*>> g_Barriers;
void RecordBarrier(KVObjectBase* container, KVObjectBase* target) {
  g_Barriers.emplace_back(container, target);
}

// A fresh global object and container for each test; both are dropped afterwards.
class ObjectContainerTest : public ::testing::Test {
 protected:
  // The global object comes first because the container is stored as one of its members. The
  // observer is installed last, so barriers passed during this setup are not counted.
  void SetUp() override {
    g_GlobalObject = Struct_Create();
    GCObjectContainer_Create();
    g_Barriers.clear();
    GC_SetWriteBarrierObserver(RecordBarrier);
  }
  void TearDown() override {
    GC_SetWriteBarrierObserver(nullptr);
    g_GCObjectContainer = nullptr;
    g_GlobalObject = nullptr;
  }
};

TEST_F(ObjectContainerTest, IsHeldByTheGlobalObject) {
  ASSERT_NE(g_GCObjectContainer, nullptr);
  EXPECT_EQ(g_GCObjectContainer->objectKind, OBJECT_KIND_CONTAINER);
  EXPECT_GE(g_GCObjectContainer->gcSlot, 0);
  const RValue* member = g_GlobalObject->FindOwnMemberByName("ObjectContainer");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(RValue_AsObject(member), g_GCObjectContainer);
}

TEST_F(ObjectContainerTest, AddedObjectsStayUntilRemovedAndTheSetShrinksBelowAQuarter) {
  auto& set = g_GCObjectContainer->objects;
  std::vector<KVObjectBase*> objects;
  while (set.Count() < 40) {  // the shared prototypes may already be in it
    objects.push_back(Struct_Create());
    GC_AddToObjectContainer(objects.back());
  }
  // Each object added passed one barrier, with the container as the holder.
  EXPECT_EQ(g_Barriers.size(), objects.size());
  EXPECT_EQ(g_Barriers[0].first, g_GCObjectContainer);
  EXPECT_EQ(set.Capacity(), 128);  // growAt 38 at 64 cells
  GC_AddToObjectContainer(objects[0]);  // adding twice keeps one entry
  EXPECT_EQ(set.Count(), 40);

  while (set.Count() > 32) {
    GC_RemoveFromObjectContainer(objects.back());
    objects.pop_back();
  }
  EXPECT_EQ(set.Capacity(), 128);  // exactly a quarter live: kept
  KVObjectBase* removed = objects.back();
  objects.pop_back();
  // This leaves 31 entries, fewer than a quarter of 128, so the capacity halves.
  GC_RemoveFromObjectContainer(removed);
  EXPECT_EQ(set.Capacity(), 64);
  // Shrinking moves the entries to a smaller table, and the survivors must still be found there.
  for (KVObjectBase* object : objects) EXPECT_TRUE(GC_IsInObjectContainer(object));
  EXPECT_FALSE(GC_IsInObjectContainer(removed));
  GC_RemoveFromObjectContainer(removed);  // absent: nothing happens
  EXPECT_EQ(set.Count(), 31);
}

TEST(ObjectContainerCreationTest, SharedPrototypesMadeEarlierJoinTheNewContainer) {
  // Asking for the prototypes first makes sure that both exist before the container does.
  KVObjectBase* methodPrototype = Method_SharedPrototype();
  KVObjectBase* structPrototype = Struct_SharedPrototype();
  GCObjectContainer_Create();
  EXPECT_TRUE(GC_IsInObjectContainer(methodPrototype));
  EXPECT_TRUE(GC_IsInObjectContainer(structPrototype));
  g_GCObjectContainer = nullptr;
}

TEST(ObjectContainerWithoutContainerTest, AddAndRemoveDoNothing) {
  // The rest means something only without a container, so a pointer left set by an earlier test
  // stops this one.
  ASSERT_EQ(g_GCObjectContainer, nullptr);
  KVObjectBase* object = Struct_Create();
  GC_AddToObjectContainer(object);
  GC_RemoveFromObjectContainer(object);
  EXPECT_FALSE(GC_IsInObjectContainer(object));
}

}  // namespace
