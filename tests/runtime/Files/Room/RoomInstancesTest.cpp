// The room's instance lists: insertion by depth, the sweep of destroyed and deferred instances,
// activation moves between the lists, and removal.
#include <gtest/gtest.h>

#include "RoomTestSupport.h"
#include "runtime/Files/Object/Object_Class.h"

namespace {

using room_test::Ids;

// Builds an empty running room and works on its two linked lists, active and deactivated, through
// creation, unlinking, activation and sweeping. The active list runs from the lowest sort depth to
// the highest, and an instance's place follows the sort depth taken when it was inserted, not its
// present depth. Flags on an instance only ask for a change; SyncActivation and RemoveDead carry
// it out and keep the counts, the id map and the objects' own lists in step.
class RoomInstancesTest : public room_test::RoomFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadRooms({})) << Errors();
    room = new CRoom();
    Room_SetRunning(0, room);
    Run_CurrentRoom = room;
    // The next id is one higher, so the first instance a test makes is 100001 and the expected ids
    // can be written out.
    Room_SetLastInstanceId(100000);
  }

  // Creates and inserts in one call, so the order of the calls is the order of insertion and of
  // the ids.
  CInstance* At(float depth, int32_t object = 0) { return room->CreateInstanceAtDepth(0, 0, depth, object); }

  CRoom* room = nullptr;
};

TEST_F(RoomInstancesTest, EqualDepthsKeepTheirOrderOfInsertion) {
  struct Case {
    std::vector<float> depths;
    std::vector<int32_t> order;  // ids from first to last
  };
  // For depths 0, 10, 0 the third instance passes the one at 10 and stops behind the first 0,
  // which gives 100001, 100003, 100002. In the second case both at -5 come before both at 5, each
  // pair in the order it was made.
  for (const Case& c : {Case{{0, 10, 0}, {100001, 100003, 100002}}, Case{{5, -5, 5, -5}, {100002, 100004, 100001, 100003}},
                        Case{{3, 2, 1}, {100003, 100002, 100001}}}) {
    room->RemoveAllInstances();
    // Each case expects ids from 100001 on, so the counter is set back along with the list.
    Room_SetLastInstanceId(100000);
    for (float depth : c.depths) At(depth);
    EXPECT_EQ(Ids(room->activeFirst), c.order);
    EXPECT_EQ(room->activeCount, int32_t(c.depths.size()));
    EXPECT_EQ(Instance_FindById(c.order[0])->roomPrevious, nullptr);
  }
}

TEST_F(RoomInstancesTest, AChangedDepthCountsOnlyOnceTheInstanceIsPlacedAgain) {
  CInstance* a = At(0);
  CInstance* b = At(10);
  b->depth = -100;  // not yet re-placed: its sort depth is still 10
  // Compared with the sort depth 10 of b, the newcomer goes before it. Were the new depth of -100
  // used, the walk from the deep end would stop at b and leave the newcomer last.
  At(5);
  EXPECT_EQ(Ids(room->activeFirst), (std::vector<int32_t>{a->id, 100003, b->id}));
  // Placing again takes both calls: the instance leaves its old position, then insertion takes
  // over its present depth as the sort depth.
  room->UnlinkActive(b);
  room->InsertActiveByDepth(b);
  EXPECT_EQ(room->activeFirst, b);
  EXPECT_FLOAT_EQ(b->sortDepth, -100.0f);
}

// Runs of one depth, shallower and deeper newcomers, removals (of the last placed too) and
// depths changed but not yet placed again, mixed at random: the list is the one a walk from the
// deepest end of the whole list gives.
TEST_F(RoomInstancesTest, InsertionsBetweenRemovalsAndChangedDepthsPlaceAsAWalkFromTheDeepestEnd) {
  // The model keeps its own sort depth, because a later step changes the instance's depth without
  // moving it.
  struct Placed {
    CInstance* instance;
    float sortDepth;
  };
  std::vector<Placed> expected;  // first to last
  const auto place = [&](CInstance* instance) {
    // Steps back over strictly deeper entries and stops at an equal one, so a newcomer lands
    // behind its equals. With 0, 10, 10 in the list, a new 0 gets index 1.
    size_t at = expected.size();
    while (at > 0 && expected[at - 1].sortDepth > instance->depth) --at;
    expected.insert(expected.begin() + std::ptrdiff_t(at), {instance, instance->depth});
  };
  const auto ids = [](const std::vector<Placed>& list) {
    std::vector<int32_t> out;
    for (const Placed& p : list) out.push_back(p.instance->id);
    return out;
  };
  uint32_t seed = 150;
  const auto next = [&](uint32_t n) {
    // A fixed seed gives the same sequence in each run, so a failing step can be repeated.
    // Unsigned overflow wraps by definition, and the shift drops the low bits, which repeat
    // quickly in such a generator.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::vector<CInstance*> unlinked;
  for (int32_t step = 0; step < 600; ++step) {
    const uint32_t what = next(10);
    // Values 0 to 4 create, 5 removes the last, 6 removes one at random, 7 puts one back, and 8
    // and 9 change a depth, as does 7 when nothing is unlinked. An empty list forces a creation,
    // as the other branches would take a remainder by zero or step below index 0.
    if (what < 5 || expected.empty()) {
      // Mostly runs of a few depths, as a floor's tiles come.
      CInstance* made = At(float(next(4)) * 10 - 10);
      place(made);
    } else if (what < 7) {
      const size_t i = what == 5 ? expected.size() - 1 : next(uint32_t(expected.size()));
      room->UnlinkActive(expected[i].instance);
      unlinked.push_back(expected[i].instance);
      expected.erase(expected.begin() + std::ptrdiff_t(i));
    } else if (what == 7 && !unlinked.empty()) {
      CInstance* back = unlinked.back();
      unlinked.pop_back();
      // Gives -20 to 20 in tens, one step shallower than the -10 to 20 of new instances, so some
      // go to the very front.
      back->depth = float(next(5)) * 10 - 20;
      room->InsertActiveByDepth(back);
      place(back);
    } else {
      // A depth changed but not yet placed again keeps its place and its sort depth.
      expected[next(uint32_t(expected.size()))].instance->depth = float(next(5)) * 10 - 20;
    }
    // Stops at the first difference, since after it the later steps would fail as well and hide
    // the cause.
    ASSERT_EQ(Ids(room->activeFirst), ids(expected)) << "step " << step;
  }
  EXPECT_EQ(room->activeCount, int32_t(expected.size()));
}

TEST_F(RoomInstancesTest, RemoveDeadSweepsDestroyedInstancesFromBothLists) {
  CInstance* keep = At(0);
  CInstance* gone = At(1);
  CInstance* asleep = At(2);
  CInstance* asleepGone = At(3);
  for (CInstance* i : {asleep, asleepGone}) i->instanceFlags |= INSTANCE_DEACTIVATED;
  // The two sleepers must already be in the deactivated list, so that the sweep has one destroyed
  // instance to find in each list.
  room->SyncActivation();
  ASSERT_EQ(room->deactivatedCount, 2);
  for (CInstance* i : {gone, asleepGone}) i->instanceFlags |= INSTANCE_DESTROYED;
  // The flags were set directly, so the matching count is set by hand; the sweep brings it back to
  // 0.
  g_DestroyedInstanceCount = 2;
  room->RemoveDead(false);
  EXPECT_EQ(Ids(room->activeFirst), (std::vector<int32_t>{keep->id}));
  EXPECT_EQ(Ids(room->deactivatedFirst), (std::vector<int32_t>{asleep->id}));
  EXPECT_EQ(room->activeCount + room->deactivatedCount, 2);
  EXPECT_EQ(Instance_FindById(100002), nullptr);
  EXPECT_EQ(Instance_FindById(100004), nullptr);
  EXPECT_EQ(g_DestroyedInstanceCount, 0);
}

TEST_F(RoomInstancesTest, DeferredDestroysWaitForTheirFrame) {
  static int64_t limit;
  // The limit is exclusive: a stamp must lie below it. With limit 4, stamp 4 waits during the
  // frame; after the frame the limit is 5, so stamp 4 goes and stamp 5 stays.
  g_RoomHooks.deferredDestroyLimit = [](bool afterFrame) { return afterFrame ? limit + 1 : limit; };
  CInstance* early = At(0);
  CInstance* late = At(0);
  early->instanceFlags |= INSTANCE_DESTROY_DEFERRED;
  early->deferredDestroyStamp = 4;
  late->instanceFlags |= INSTANCE_DESTROY_DEFERRED | INSTANCE_DEFERRED_RUNS_DESTROY;
  late->deferredDestroyStamp = 5;
  g_DeferredDestroyCount = 2;
  struct Case {
    int64_t limit;
    bool afterFrame;
    int32_t left, pending;
  };
  // The cases share one room and build on each other, so their order matters.
  for (const Case& c : {Case{-1, false, 2, 2}, Case{4, false, 2, 2}, Case{4, true, 1, 1}, Case{5, true, 0, 0}}) {
    SCOPED_TRACE(c.limit);
    limit = c.limit;
    room->RemoveDead(c.afterFrame);
    EXPECT_EQ(room->activeCount, c.left);
    EXPECT_EQ(g_DeferredDestroyCount, c.pending);
  }
}

TEST_F(RoomInstancesTest, SyncActivationMovesBothWaysAndRelinksObjects) {
  CInstance* a = At(0);
  CInstance* b = At(1);
  CObjectDef* hero = Object_Get(0);
  b->instanceFlags |= INSTANCE_DEACTIVATED;
  room->SyncActivation();
  EXPECT_EQ(Ids(room->activeFirst), (std::vector<int32_t>{a->id}));
  EXPECT_EQ(Ids(room->deactivatedFirst), (std::vector<int32_t>{b->id}));
  EXPECT_NE(b->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST, 0u);
  EXPECT_EQ(hero->ownInstances.Count(), 1);  // a only
  b->instanceFlags &= ~INSTANCE_DEACTIVATED;
  room->SyncActivation();
  // Coming back, b is placed by depth again, behind a at depth 0.
  EXPECT_EQ(Ids(room->activeFirst), (std::vector<int32_t>{a->id, b->id}));
  EXPECT_EQ(room->deactivatedCount, 0);
  EXPECT_EQ(b->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST, 0u);
  EXPECT_EQ(hero->ownInstances.Count(), 2);
}

TEST_F(RoomInstancesTest, RemovalKeepsOrDropsTheObjectLink) {
  CInstance* carried = At(0);
  CInstance* gone = At(0);
  CInstance* managed = At(0);
  managed->instanceFlags |= INSTANCE_MANAGED | INSTANCE_PERSISTENT;
  room->RemoveInstanceKeepObject(carried);
  EXPECT_EQ(carried->object, Object_Get(0));
  EXPECT_EQ(Instance_FindById(carried->id), nullptr);
  room->RemoveInstance(gone);
  EXPECT_EQ(gone->object, nullptr);
  // Takes the managed instance out of the room and clears its persistent flag, but does not free
  // it: the flag is read afterwards.
  room->RemoveManagedInstances();
  EXPECT_EQ(managed->instanceFlags & INSTANCE_PERSISTENT, 0u);
  EXPECT_EQ(room->activeCount, 0);
  EXPECT_EQ(room->activeFirst, nullptr);
  room->RemoveInstance(gone);  // no longer in the room: nothing changes
  EXPECT_EQ(room->activeCount, 0);
  // Each removal above only unlinks, so the test still owns the three instances.
  for (CInstance* i : {carried, gone, managed}) delete i;
}

TEST_F(RoomInstancesTest, CreationOnALayerNeedsALayer) {
  EXPECT_EQ(room->CreateInstanceOnLayer(0, 0, nullptr, 0), nullptr);
  // The refused call used up no instance id.
  EXPECT_EQ(Room_GetLastInstanceId(), 100000);
  static float layer = 25.0f;
  // A stand-in layer: only its depth is asked for, nothing is put on it.
  g_RoomHooks.addInstanceToLayer = nullptr;
  g_RoomHooks.layerDepth = [](const void* l) { return *static_cast<const float*>(l); };
  // No depth is passed in; it is read from the layer through the hook.
  CInstance* placed = room->CreateInstanceOnLayer(4, 5, &layer, 1);
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->depth, 25.0f);
  EXPECT_EQ(room->activeFirst, placed);
}

TEST_F(RoomInstancesTest, AnAncestorsTrackedFlagIsInherited) {
  CObjectDef* hero = Object_Get(0);
  CObjectDef* die = Object_Get(1);
  die->parent = hero;
  hero->flags |= OBJECT_FLAG_TRACKED;
  // The ~ operator works on int, so the result is cast back to the width of the flags. The child
  // starts without the flag, which leaves the parent as its only source.
  die->flags &= static_cast<uint8_t>(~(OBJECT_FLAG_TRACKED | OBJECT_FLAG_COLLISION));
  // Creating an instance of the child is what brings the parent's flag down to it.
  At(0, 1);
  EXPECT_NE(die->flags & OBJECT_FLAG_TRACKED, 0);
  die->parent = nullptr;
}

}  // namespace
