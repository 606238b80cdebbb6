// The per-event object lists, collision participation and collision pairs built from a loaded
// object table, and the instance lists of objects and their ancestors.
#include <gtest/gtest.h>

#include <vector>

#include "ObjectTestSupport.h"
#include "runtime/Files/Runner/DataFileHeader.h"

namespace {

using object_test::CapturedErrors;
using object_test::MakeEvent;
using object_test::MakeObject;

class ObjectListsTest : public object_test::ObjectFixture {};

std::vector<int32_t> Listed(int32_t type, int32_t number) {
  const int32_t count = ObjectLists_Count(type, number);
  return count > 0 ? std::vector<int32_t>(ObjectLists_Objects(type, number), ObjectLists_Objects(type, number) + count)
                   : std::vector<int32_t>{};
}

TEST_F(ObjectListsTest, EachEventListsTheObjectsWhoseMapHasIt) {
  ASSERT_TRUE(Load({
      MakeObject("obj_base", -1, {MakeEvent(EVENT_ALARM, 3), MakeEvent(EVENT_STEP, EVENT_STEP_END)}),
      MakeObject("obj_kid", 0, {MakeEvent(EVENT_KEYBOARD, 200), MakeEvent(EVENT_KEYBOARD, 128)}),
      MakeObject("obj_drawer", -1, {MakeEvent(EVENT_DRAW, EVENT_DRAW_GUI), MakeEvent(EVENT_CLEANUP, 0),
                                    MakeEvent(EVENT_COLLISION, 0)}),
      std::nullopt,
      MakeObject("obj_gesture", -1, {MakeEvent(EVENT_GESTURE, 5), MakeEvent(EVENT_PRECREATE, 0)}),
  })) << Errors();
  ObjectLists_Build();

  struct Case {
    int32_t type, number;
    std::vector<int32_t> objects;
  };
  const Case cases[] = {
      {EVENT_ALARM, 3, {0, 1}},  // the child is listed itself for its parent's alarm
      {EVENT_STEP, EVENT_STEP_END, {0, 1}},
      {EVENT_STEP, EVENT_STEP_NORMAL, {}},
      {EVENT_KEYBOARD, 128, {1}},
      {EVENT_KEYBOARD, 200, {}},  // above the filled range
      {EVENT_DRAW, EVENT_DRAW_GUI, {2}},
      {EVENT_CLEANUP, 0, {}},      // raised per instance, never through a list
      {EVENT_COLLISION, 0, {}},    // through the spatial index
      {EVENT_GESTURE, 5, {4}},
      {EVENT_PRECREATE, 0, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.number);
    EXPECT_EQ(Listed(c.type, c.number), c.objects);
  }

  // A new parent with a Draw event: after the rebuild the object is on the draw list.
  CObjectDef* gesture = Object_Get(4);
  Object_RemoveInheritedEvents(gesture);
  gesture->parentIndex = 2;
  gesture->parent = Object_Get(2);
  Object_InheritEvents(gesture);
  EXPECT_EQ(Listed(EVENT_DRAW, EVENT_DRAW_GUI), std::vector<int32_t>{2});
  ObjectLists_Build();
  EXPECT_EQ(Listed(EVENT_DRAW, EVENT_DRAW_GUI), (std::vector<int32_t>{2, 4}));
}

TEST_F(ObjectListsTest, CollisionParticipantsAndPairs) {
  // A (index 7) collides with B (index 3); without physics or managed objects no pairs are kept.
  auto objects = [](bool managed) {
    std::vector<std::optional<kvd::Object>> list(9);
    list[3] = MakeObject("obj_b");
    list[7] = MakeObject("obj_a", -1, {MakeEvent(EVENT_COLLISION, 3)});
    list[8] = MakeObject("obj_c");
    list[8]->managed = managed;
    return list;
  };
  kvd::DataFile d;
  d.header.featureMask = 0;  // no collision-pair feature
  d.objects = objects(false);
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  ObjectLists_Build();
  EXPECT_NE(Object_Get(7)->flags & OBJECT_FLAG_COLLISION, 0);
  EXPECT_NE(Object_Get(3)->flags & OBJECT_FLAG_COLLISION, 0);
  EXPECT_EQ(Object_Get(8)->flags & OBJECT_FLAG_COLLISION, 0);
  EXPECT_EQ(CollisionPairs_Count(), 0);

  ObjectLists_Free();
  d.objects = objects(true);
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  ObjectLists_Build();
  EXPECT_EQ(CollisionPairs_Count(), 1);
  EXPECT_TRUE(CollisionPairs_Contains(7, 3));
  EXPECT_TRUE(CollisionPairs_Contains(3, 7));
  int64_t key = 0;
  CollisionPairs_ForEach([](int64_t k, void* out) { *static_cast<int64_t*>(out) = k; }, &key);
  EXPECT_EQ(key, (int64_t(7) << 32) | 3);

  // A file older than the feature mask always wants pairs.
  ObjectLists_Free();
  d.header.formatVersion = 11;
  d.objects = objects(false);
  Use(d);
  ASSERT_TRUE(LoadBoth()) << Errors();
  ObjectLists_Build();
  EXPECT_EQ(CollisionPairs_Count(), 1);
}

TEST_F(ObjectListsTest, InstanceListsFollowTheParentChainInTheOrderAdded) {
  ASSERT_TRUE(Load({MakeObject("obj_enemy"), MakeObject("obj_boss", 0), MakeObject("obj_minion", 1)})) << Errors();
  CInstance* boss = Spawn(1);
  CInstance* enemy = Spawn(0);
  CInstance* minion = Spawn(2);

  auto walk = [](int32_t target) {
    std::vector<KVObjectBase*> seen;
    InstanceIterator it;
    it.Begin(target, nullptr, nullptr, false);
    for (KVObjectBase* at = it.Current(); at != nullptr; it.Next(), at = it.Current()) seen.push_back(at);
    return seen;
  };
  EXPECT_EQ(walk(0), (std::vector<KVObjectBase*>{boss, enemy, minion}));
  EXPECT_EQ(walk(1), (std::vector<KVObjectBase*>{boss, minion}));
  EXPECT_EQ(Object_Get(0)->ownInstances.Count(), 1);

  Object_RemoveInstance(Object_Get(1), boss);
  EXPECT_EQ(walk(0), (std::vector<KVObjectBase*>{enemy, minion}));
  EXPECT_EQ(Object_Get(1)->ownInstances.Count(), 0);
  Object_AddInstance(Object_Get(1), boss);  // the room frees it from its lists again

  Object_ClearAllInstanceLists();
  EXPECT_TRUE(walk(0).empty());
  Object_AddInstance(Object_Get(0), enemy);
  Object_AddInstance(Object_Get(1), boss);
  Object_AddInstance(Object_Get(2), minion);
}

// The parent changes under a live instance: its removal walks the new chain, yet the old parent's
// list must not keep the freed instance.
TEST_F(ObjectListsTest, AnInstanceFreedAfterItsObjectChangedParentLeavesTheOldParentsList) {
  ASSERT_TRUE(Load({MakeObject("obj_old"), MakeObject("obj_new"), MakeObject("obj_kid", 0)})) << Errors();
  CInstance* first = new CInstance(0, 0, 100001, 2, true);
  CInstance* second = new CInstance(0, 0, 100002, 2, true);
  CObjectDef* kid = Object_Get(2);
  kid->parentIndex = 1;
  kid->parent = Object_Get(1);
  delete first;
  EXPECT_EQ(Object_Get(0)->allInstances.Count(), 1);
  ASSERT_NE(Object_Get(0)->allInstances.First(), nullptr);
  EXPECT_EQ(Object_Get(0)->allInstances.First()->item, second);
  EXPECT_EQ(kid->ownInstances.Count(), 1);
  delete second;
  EXPECT_EQ(Object_Get(0)->allInstances.Count(), 0);
  EXPECT_EQ(kid->ownInstances.Count(), 0);
}

TEST_F(ObjectListsTest, DeletingAnObjectLeavesNoPointerIntoIt) {
  ASSERT_TRUE(Load({MakeObject("obj_root", -1, {MakeEvent(EVENT_STEP, 0)}), MakeObject("obj_mid", 0),
                    MakeObject("obj_leaf", 1)})) << Errors();
  Object_Delete(1);
  EXPECT_FALSE(Object_Exists(1));
  EXPECT_EQ(Object_Get(2)->parent, nullptr);
  EXPECT_EQ(Object_Get(2)->parentIndex, 1);
  EXPECT_EQ(Object_Get(0)->children.Find(1), nullptr);
  EXPECT_TRUE(Object_HasEvent(Object_Get(2), EVENT_STEP, 0));  // the root's handler is still alive

  Object_Delete(0);
  EXPECT_FALSE(Object_HasEvent(Object_Get(2), EVENT_STEP, 0));  // its owner is gone
  ObjectLists_Build();
  EXPECT_TRUE(Listed(EVENT_STEP, 0).empty());
}

}  // namespace
