// Instances entering the room: ids and the id map, the defaults taken from the object
// definition, activation through the activation-change list, instance_change, copying, and the
// cached active-instance list seeing instances created in the same frame.
#include <gtest/gtest.h>

#include <vector>

#include "InstanceTestWorld.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/InstancePendingLists.h"
#include "runtime/Files/Run/RunCommandInstance.h"
#include "runtime/Files/Run/RunPendingChanges.h"

namespace {

using instance_test::InstanceWorld;
using value_test::ErrorCapture;

// These are object indexes. The sprites 3 and 4 made in SetUp belong to a separate table, so
// sprite 3 has nothing to do with kGhost.
constexpr int32_t kWall = 0, kEnemy = 1, kBoss = 2, kGhost = 3;

class InstanceLifecycleTest : public InstanceWorld {
 protected:
  void SetUp() override {
    InstanceWorld::SetUp();
    test_sprites::OpaqueAt(3, 32, 32, 2);
    test_sprites::OpaqueAt(4, 8, 8, 1);
    CObjectDef* wall = Define(kWall, "obj_wall");
    // Assigned and not or-ed in, which also drops the visible flag that a definition otherwise
    // starts with; the boss below keeps it.
    wall->flags = OBJECT_FLAG_SOLID | OBJECT_FLAG_PERSISTENT | OBJECT_FLAG_SPATIAL;  // invisible
    wall->spriteIndex = 3;
    wall->maskIndex = 4;
    wall->depth = 50;
    CObjectDef* enemy = Define(kEnemy, "obj_enemy");
    enemy->spriteIndex = 4;
    enemy->depth = -10;
    // The enemy is the boss's parent, so boss instances must also turn up in the enemy's inherited
    // list.
    Define(kBoss, "obj_boss", kEnemy)->flags |= OBJECT_FLAG_MANAGED;
    Define(kGhost, "obj_ghost");
  }

  // Goes through the creation command, so the room, the id counter, the id map and the object's
  // lists are all involved. It gives null when the command refuses.
  CInstance* Create(int32_t object, float x = 0, float y = 0, int32_t depth = 0) {
    return Command_InstanceCreateDepth(object, x, y, depth, nullptr, nullptr);
  }
  // Walks the room's own linked list and not the cached one behind Room_ActiveInstances, so it
  // shows what UpdateActiveLists has really moved.
  static std::vector<int32_t> ActiveIds() {
    std::vector<int32_t> ids;
    for (CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) ids.push_back(at->id);
    return ids;
  }
  // Ids run from the oldest member of the list to the newest, so comparing the result checks the
  // order of joining as well as the membership.
  static std::vector<int32_t> OwnIds(int32_t object) {
    std::vector<int32_t> ids;
    for (auto* node = Object_Get(object)->ownInstances.First(); node != nullptr; node = node->newer) {
      ids.push_back(node->item->id);
    }
    return ids;
  }
};

TEST_F(InstanceLifecycleTest, NewInstanceTakesItsDefaultsFromTheObject) {
  // Built directly and not through the room: the test picks the id and has to delete the instance
  // itself.
  CInstance* wall = new CInstance(5, 6, 100001, kWall);
  // Compared as a whole, so an extra bit fails as surely as a missing one. The wall is not
  // visible, and its spatial flag adds nothing here.
  EXPECT_EQ(wall->instanceFlags, INSTANCE_DRAWN_BY_SEQUENCE | INSTANCE_SOLID | INSTANCE_PERSISTENT |
                                     INSTANCE_BBOX_STALE | INSTANCE_PLAIN_TRANSFORM);
  EXPECT_EQ(wall->sprite_index, 3);
  EXPECT_EQ(wall->mask_index, 4);
  EXPECT_EQ(wall->depth, 50);
  EXPECT_EQ(wall->object, Object_Get(kWall));
  EXPECT_EQ(wall->xstart, 5);
  EXPECT_EQ(wall->yprevious, 6);
  EXPECT_EQ(wall->gravity_direction, 270);
  EXPECT_EQ(wall->image_blend, 0xFFFFFFu);
  EXPECT_EQ(wall->alarm[11], -1);
  EXPECT_EQ(wall->prototype->className, std::string("[[Instance]]"));
  EXPECT_EQ(wall->objectKind, OBJECT_KIND_INSTANCE);
  EXPECT_EQ(Object_Get(kWall)->ownInstances.Count(), 0);  // not asked to join the lists
  delete wall;

  // The last argument asks the constructor to enter the instance in the lists of its object and of
  // the object's ancestors.
  CInstance* boss = new CInstance(0, 0, 100002, kBoss, true);
  EXPECT_EQ(boss->instanceFlags & (INSTANCE_VISIBLE | INSTANCE_MANAGED | INSTANCE_SOLID),
            INSTANCE_VISIBLE | INSTANCE_MANAGED);
  EXPECT_EQ(Object_Get(kBoss)->ownInstances.Count(), 1);
  EXPECT_EQ(Object_Get(kEnemy)->allInstances.Count(), 1);  // the parent's inherited list too
  EXPECT_EQ(Object_Get(kEnemy)->ownInstances.Count(), 0);
  // The destructor has to take the instance out of the parent's list as well, or that list would
  // keep a pointer to freed memory.
  delete boss;
  EXPECT_EQ(Object_Get(kEnemy)->allInstances.Count(), 0);  // freeing leaves the lists
}

// An index of -1 is stored as 0, which is also the index of a real object, the wall. Only the null
// object pointer tells that there is no definition; another unknown index such as 77 is kept as
// given.
TEST_F(InstanceLifecycleTest, UnknownObjectLeavesNoDefinition) {
  for (int32_t index : {-1, 77}) {
    CInstance instance(0, 0, 100001, index);
    EXPECT_EQ(instance.object_index, index == -1 ? 0 : index);
    EXPECT_EQ(instance.object, nullptr);
    EXPECT_EQ(instance.sprite_index, -1);
    EXPECT_EQ(instance.instanceFlags, INSTANCE_DRAWN_BY_SEQUENCE | INSTANCE_PLAIN_TRANSFORM);
  }
}

// An id entered twice (a copy keeps its source's id until it is given its own) is found as its
// first entry, then, once that leaves, as the next.
TEST_F(InstanceLifecycleTest, AnIdEnteredTwiceIsFoundAsItsFirstEntryThenItsNext) {
  CInstance* a = Create(kEnemy);
  CInstance* b = Create(kEnemy);
  CInstance* c = Create(kWall);
  const int32_t shared = a->id, ownOfB = b->id;
  // Changing the field does not move the entry made at creation, so b now has that one and gains a
  // second under the shared id.
  b->id = shared;
  InstanceIdMap_Add(b);
  InstanceIdMap_Add(c);  // c's id again, behind its first entry
  EXPECT_EQ(Instance_FindById(shared), a);
  InstanceIdMap_Remove(a);
  EXPECT_EQ(Instance_FindById(shared), b);
  InstanceIdMap_Remove(b);
  EXPECT_EQ(Instance_FindById(shared), nullptr);
  EXPECT_EQ(Instance_FindById(c->id), c);
  // One removal takes out one entry, so the other entry for c still answers.
  InstanceIdMap_Remove(c);
  EXPECT_EQ(Instance_FindById(c->id), c);
  // The removal under the shared id left b's first entry alone, and with its own id back b is
  // found through it.
  b->id = ownOfB;
  EXPECT_EQ(Instance_FindById(ownOfB), b);
  InstanceIdMap_Add(a);  // back as the room holds them, for the fixture's clean-up
  // Three entries from creation, two added, three removed and a added again: 3 + 2 - 3 + 1.
  EXPECT_EQ(InstanceIdMap_Count(), 3);
}

TEST_F(InstanceLifecycleTest, CreationGivesRisingIdsFoundThroughTheMap) {
  // The counter holds the last id used, so the next instance gets 100512.
  Room_SetLastInstanceId(100511);
  CInstance* a = Create(kEnemy);
  CInstance* b = Create(kEnemy);
  CInstance* c = Create(kWall);
  EXPECT_EQ(a->id, 100512);
  EXPECT_EQ(b->id, 100513);
  EXPECT_EQ(c->id, 100514);
  EXPECT_EQ(Room_GetLastInstanceId(), 100514);
  EXPECT_EQ(InstanceIdMap_Count(), 3);
  // 100512 and 101024 share a bucket (id AND 511): the chain tells them apart.
  Room_SetLastInstanceId(101023);
  CInstance* d = Create(kGhost);
  EXPECT_EQ(d->id, 101024);
  EXPECT_EQ(Instance_FindById(100512), a);
  EXPECT_EQ(Instance_FindById(101024), d);
  EXPECT_EQ(Instance_FindById(100515), nullptr);
  EXPECT_EQ(Instance_FindById(-5), nullptr);
  EXPECT_NE(a->instanceFlags & INSTANCE_CREATED, 0u);
  // A destroyed instance is still found until the room frees it.
  a->instanceFlags |= INSTANCE_DESTROYED;
  EXPECT_EQ(Instance_FindById(100512), a);
  // Taken out of the room before it is deleted, so that the room's list never links to freed
  // memory.
  Run_CurrentRoom->RemoveInstance(a);
  delete a;
  EXPECT_EQ(Instance_FindById(100512), nullptr);
  EXPECT_EQ(Instance_FindById(101024), d);
  EXPECT_EQ(InstanceIdMap_Count(), 3);
}

// Both refusals come before an id is taken, so a failed creation leaves no gap in the numbering.
// The message appears for the unknown object.
TEST_F(InstanceLifecycleTest, CreationChecksRoomAndObject) {
  ErrorCapture errors;
  EXPECT_EQ(Create(42), nullptr);
  EXPECT_EQ(errors.Last(), "Creating instance for non-existing object: 42");
  CRoom* room = Run_CurrentRoom;
  Run_CurrentRoom = nullptr;
  EXPECT_EQ(Create(kEnemy), nullptr);
  // The current room is a global, so it is put back before anything else runs.
  Run_CurrentRoom = room;
  EXPECT_EQ(Room_GetLastInstanceId(), 100000);  // no id was used up
}

// Smaller depths come first. Of the two instances at depth 5 the older stays ahead, so the order
// is -3, 0, 5, 5.
TEST_F(InstanceLifecycleTest, ActiveListIsInDepthOrderNewcomersAfterEqualDepth) {
  CInstance* a = Create(kGhost, 0, 0, 5);
  CInstance* b = Create(kGhost, 0, 0, -3);
  CInstance* c = Create(kGhost, 0, 0, 5);
  CInstance* d = Create(kGhost, 0, 0, 0);
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{b->id, d->id, a->id, c->id}));
  EXPECT_EQ(Run_CurrentRoom->activeCount, 4);
}

TEST_F(InstanceLifecycleTest, InstanceCreatedThisFrameIsReachedByDeactivateAll) {
  CInstance* first = Create(kEnemy);
  // A walk of the cached list (say instance_deactivate_all) earlier in the frame builds it.
  EXPECT_EQ(Room_ActiveInstances().Count(), 1);
  CInstance* second = Create(kEnemy);
  PointerList<CInstance>& active = Room_ActiveInstances();
  // The list is fetched once, before the loop. Fetching it again after a Deactivate would give a
  // list without that instance, and the indexes would shift under the walk.
  for (int32_t i = 0; i < active.Count(); ++i) active[i]->Deactivate();
  EXPECT_NE(first->instanceFlags & INSTANCE_DEACTIVATED, 0u);
  EXPECT_NE(second->instanceFlags & INSTANCE_DEACTIVATED, 0u);
  UpdateActiveLists();
  EXPECT_EQ(Run_CurrentRoom->activeFirst, nullptr);
  EXPECT_EQ(Run_CurrentRoom->deactivatedCount, 2);
}

TEST_F(InstanceLifecycleTest, DeactivationIsQueuedOnceAndAppliedByTheFrame) {
  CInstance* enemy = Create(kEnemy);
  CInstance* other = Create(kEnemy);
  // Both cached lists are built before the change, so the counts below show that Deactivate
  // refreshes them and not merely that they are right when first built.
  Room_ActiveInstances();
  Room_DeactivatedInstances();
  enemy->Deactivate();
  EXPECT_EQ(Room_DeactivatedInstances().Count(), 1);  // counted before the frame moves it
  // Already queued, so the second call must not add another entry.
  enemy->Deactivate();
  EXPECT_EQ(Instance_ActivationChangeList().Count(), 1);
  EXPECT_EQ(Room_ActiveInstances().Count(), 1);
  EXPECT_EQ(Instance_FindById(enemy->id), enemy);  // found while deactivated too
  UpdateActiveLists();
  EXPECT_EQ(ActiveIds(), std::vector<int32_t>{other->id});
  EXPECT_NE(enemy->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST, 0u);
  EXPECT_EQ(OwnIds(kEnemy), std::vector<int32_t>{other->id});
  // Deactivated and activated again before the frame: it stays where it is.
  other->Deactivate();
  other->Activate();
  // The first update emptied the queue, and the two opposite calls share one entry, so only this
  // instance is waiting.
  EXPECT_EQ(Instance_ActivationChangeList().Count(), 1);
  enemy->Activate();
  UpdateActiveLists();
  EXPECT_EQ(Run_CurrentRoom->activeCount, 2);
  EXPECT_EQ(Run_CurrentRoom->deactivatedCount, 0);
  EXPECT_EQ(enemy->instanceFlags & (INSTANCE_DEACTIVATED | INSTANCE_IN_DEACTIVATED_LIST), 0u);
  // The enemy is the older instance but comes second: returning from deactivation joins the list
  // at its end.
  EXPECT_EQ(OwnIds(kEnemy), (std::vector<int32_t>{other->id, enemy->id}));
}

// The definition, the flags and the sprite change within the call, while the object lists and the
// depth order wait for UpdateActiveLists.
TEST_F(InstanceLifecycleTest, ChangeObjectRebindsAtOnceAndMovesListsWithTheFrame) {
  CInstance* ghost = Create(kGhost, 0, 0, 0);
  CInstance* marker = Create(kGhost, 0, 0, 0);
  ghost->ChangeObject(kWall);
  EXPECT_EQ(ghost->object, Object_Get(kWall));
  EXPECT_EQ(ghost->previousObject, Object_Get(kGhost));
  EXPECT_NE(ghost->instanceFlags & (INSTANCE_SOLID | INSTANCE_OBJECT_CHANGE_PENDING), 0u);
  EXPECT_EQ(ghost->sprite_index, 3);
  EXPECT_EQ(OwnIds(kGhost), (std::vector<int32_t>{ghost->id, marker->id}));  // not moved yet
  // The lists still hold the instance under kGhost. Were the previous object replaced by kWall,
  // the update would look in the wrong lists and leave the old entry behind.
  ghost->ChangeObject(kEnemy);  // a second change keeps the first previous object
  EXPECT_EQ(ghost->previousObject, Object_Get(kGhost));
  EXPECT_EQ(Instance_ObjectChangeList().Count(), 1);
  UpdateActiveLists();
  EXPECT_EQ(OwnIds(kGhost), std::vector<int32_t>{marker->id});
  EXPECT_EQ(OwnIds(kEnemy), std::vector<int32_t>{ghost->id});
  EXPECT_EQ(ghost->previousObject, nullptr);
  EXPECT_EQ(ghost->instanceFlags & INSTANCE_OBJECT_CHANGE_PENDING, 0u);
  EXPECT_EQ(ghost->depth, -10);  // enemy depth: re-sorted to the front
  EXPECT_EQ(ActiveIds(), (std::vector<int32_t>{ghost->id, marker->id}));
  EXPECT_EQ(Run_CurrentRoom->activeCount, 2);
}

// An instance freed between the change and the update is still in the old object's lists and in
// the queue. It has to leave both, or the next update would follow a pointer to freed memory.
TEST_F(InstanceLifecycleTest, FreeingWithAPendingChangeLeavesBothObjectsLists) {
  CInstance* ghost = Create(kGhost);
  ghost->ChangeObject(kEnemy);
  Run_CurrentRoom->RemoveInstance(ghost);
  delete ghost;
  EXPECT_EQ(Object_Get(kGhost)->allInstances.Count(), 0);
  EXPECT_EQ(Object_Get(kEnemy)->allInstances.Count(), 0);
  EXPECT_EQ(Instance_ObjectChangeList().Count(), 0);
}

TEST_F(InstanceLifecycleTest, CopyTakesTheSourceStateButNotItsPathStart) {
  CInstance* source = Create(kEnemy, 3, 4);
  source->SetSpeed(2);
  source->SetDirection(90);
  source->SetAlarm(2, 30);
  source->instanceFlags |= INSTANCE_ON_LAYER;
  source->SetPathPositionPrevious(0.5f);
  source->SetPathXStart(9);
  source->SetMemberReal("hp", 12, 0);
  // Made as a ghost that has joined the lists, so CopyFrom must also move it to the enemy's lists,
  // as the two list checks below confirm.
  CInstance* copy = new CInstance(0, 0, 100099, kGhost, true);
  copy->CopyFrom(source, true);
  EXPECT_EQ(copy->id, source->id);  // the caller puts the new id back
  EXPECT_EQ(copy->object, Object_Get(kEnemy));
  // Direction 90 is up and y grows downwards, so a speed of 2 gives -2.
  EXPECT_EQ(copy->vspeed, -2);
  EXPECT_EQ(copy->x, 3);
  EXPECT_EQ(copy->alarm[2], 30);
  // The on-layer bit is copied here, unlike in LoadState, which keeps the receiver's own.
  EXPECT_EQ(copy->instanceFlags, source->instanceFlags);
  EXPECT_EQ(copy->pathState->path_positionprevious, 0.5f);
  EXPECT_EQ(copy->pathState->pathXStart, 0);
  EXPECT_EQ(copy->FindMemberByName("hp")->real, 12);
  EXPECT_EQ(OwnIds(kGhost), std::vector<int32_t>{});
  EXPECT_EQ(Object_Get(kEnemy)->ownInstances.Count(), 2);
  // The test acts as the caller and gives the copy its own id, so that no two live instances share
  // one when the destructor runs.
  copy->id = 100099;
  delete copy;
}

}  // namespace
