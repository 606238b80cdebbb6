// Running rooms built from their definitions, persistent rooms stored and taken up again, and
// persistent instances carried past a room that is destroyed.
#include <gtest/gtest.h>

#include "RoomTestSupport.h"
#include "runtime/Files/Object/Object_Class.h"

namespace {

using room_test::Ids;
using room_test::ThreeRooms;

// Enters rooms whose definitions SetUp loads, then checks what CopyFrom, StoreAsPersistent,
// RestoreFromPersistent and the destructor leave behind. The tests watch four places that must
// agree: the room's active list, the global id map, the object's ownInstances and the list of
// carried instances. A carried instance outlives its room, so the tests that carry one delete it
// themselves.
class RoomCopyTest : public room_test::RoomFixture {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the lookups there do not run on
  // rooms that failed to load.
  void SetUp() override { ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors(); }
};

TEST_F(RoomCopyTest, ARunningRoomIsMadeFromItsRecord) {
  CRoom* battle = Enter(1);
  // The record instance of object -1 makes nothing.
  EXPECT_EQ(Ids(battle->activeFirst), (std::vector<int32_t>{100002, 100001, 100004}));
  // ASSERT, since the next lines index three entries. This array keeps the order of the record,
  // 100001 first, while the active list above is sorted by depth and starts with 100002.
  ASSERT_EQ(battle->createdIdCount, 3);
  EXPECT_EQ(battle->createdIds[0], 100001);
  EXPECT_EQ(battle->createdIds[1], 100002);
  EXPECT_EQ(battle->createdIds[2], 100004);
  const CInstance* hero = Instance_FindById(100001);
  ASSERT_NE(hero, nullptr);
  EXPECT_FLOAT_EQ(hero->x, 32.0f);
  EXPECT_FLOAT_EQ(hero->y, 48.0f);
  EXPECT_FLOAT_EQ(hero->image_xscale, 2.0f);
  EXPECT_FLOAT_EQ(hero->image_speed, 0.5f);
  EXPECT_FLOAT_EQ(hero->image_index, 3.0f);
  EXPECT_EQ(hero->image_blend, 0xFF0000u);
  // Alpha is a byte scaled to the range 0 to 1: 128 / 255 is about 0.502, and the tile's 64 / 255
  // below about 0.251.
  EXPECT_FLOAT_EQ(hero->image_alpha, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(hero->image_angle, 90.0f);
  // These two are 100001 and 100004; 100002 belongs to object 1.
  EXPECT_EQ(Object_Get(0)->ownInstances.Count(), 2);

  ASSERT_EQ(battle->tileCount, 1);
  const RoomTile& tile = battle->tiles[0];
  EXPECT_FLOAT_EQ(tile.x, 8.0f);
  EXPECT_FLOAT_EQ(tile.depth, 1000.0f);
  EXPECT_EQ(tile.background, 2);
  EXPECT_EQ(tile.id, 10000001);
  EXPECT_EQ(tile.blend, 0x123456u);
  EXPECT_FLOAT_EQ(tile.alpha, 64.0f / 255.0f);
  EXPECT_TRUE(tile.visible);

  // The copy shares the definition's record and code; its settings are its own.
  EXPECT_EQ(battle->recordInstances, Room_Get(1)->recordInstances);
  EXPECT_FALSE(battle->ownsRecord);
  EXPECT_TRUE(battle->physicsWorldEnabled);
  EXPECT_EQ(battle->name, nullptr);
}

TEST_F(RoomCopyTest, CarriedInstancesAreNotMadeAgain) {
  CRoom* battle = Enter(1);
  CInstance* die = Instance_FindById(100002);
  // Unlinked first, because the test deletes the instance at its end while the room lives on and
  // would otherwise keep a dangling pointer in its list.
  battle->RemoveInstanceKeepObject(die);
  Room_CarryInstance(die, "Instances");
  Room_CarryInstance(die, "Instances");  // once only
  EXPECT_EQ(Room_CarriedCount(), 1);
  EXPECT_STREQ(Room_CarriedAt(0).layerName, "Instances");
  auto* again = new CRoom();
  // Instances are made in this copy, but 100002 is found among the carried ones and left out.
  again->CopyFrom(Room_Get(1), false, true);
  EXPECT_EQ(Ids(again->activeFirst), (std::vector<int32_t>{100001, 100004}));
  delete again;
  delete die;
}

TEST_F(RoomCopyTest, AStoredPersistentRoomLeavesAndRejoinsTheIdMap) {
  CRoom* battle = Enter(1);
  CInstance* die = Instance_FindById(100002);
  CInstance* hero = Instance_FindById(100001);
  CInstance* asleep = Instance_FindById(100004);
  asleep->instanceFlags |= INSTANCE_DEACTIVATED;
  // The flag alone moves nothing; this call takes 100004 to the deactivated list. Storing then
  // takes out the carried 100002, which leaves 100001 as the one active instance.
  battle->SyncActivation();
  Room_CarryInstance(die, nullptr);  // obj_die is persistent: it goes on to the next room

  battle->StoreAsPersistent();
  EXPECT_EQ(Ids(battle->activeFirst), (std::vector<int32_t>{100001}));
  EXPECT_EQ(Instance_FindById(100001), nullptr);   // out of the map while the room waits
  EXPECT_EQ(Instance_FindById(100004), asleep);    // deactivated ones stay
  EXPECT_EQ(Instance_FindById(100002), nullptr);   // carried off
  EXPECT_EQ(die->object, Object_Get(1));
  EXPECT_EQ(Object_Get(0)->ownInstances.Count(), 0);

  battle->RestoreFromPersistent();
  EXPECT_EQ(Instance_FindById(100001), hero);
  // One and not two: 100004 is still deactivated, and a deactivated instance is not linked to its
  // object.
  EXPECT_EQ(Object_Get(0)->ownInstances.Count(), 1);
  // The carried list still points to the instance, so it is emptied before the delete.
  Room_ClearCarried();
  delete die;
}

TEST_F(RoomCopyTest, DestroyingARoomCleansUpAndSparesCarriedInstances) {
  CRoom* battle = Enter(1);
  CInstance* die = Instance_FindById(100002);
  Room_CarryInstance(die, nullptr);
  // The running slot is cleared first, so the table does not keep a pointer to the deleted room.
  Room_SetRunning(1, nullptr);
  delete battle;
  EXPECT_EQ(Run_CurrentRoom, nullptr);
  EXPECT_EQ(Instance_FindById(100001), nullptr);
  EXPECT_EQ(die->object, Object_Get(1));  // kept for the next room
  // Its neighbours went with the room, so a link left here would point to freed memory.
  EXPECT_EQ(die->roomNext, nullptr);
  EXPECT_EQ(Object_Get(0)->ownInstances.Count(), 0);
  Room_ClearCarried();
  delete die;
}

TEST_F(RoomCopyTest, ViewCamerasAreClonedInVersionTwoData) {
  // A static needs no capture in the lambda and outlives the test body. It keeps its value between
  // runs, hence the separate assignment.
  static int32_t nextCamera;
  nextCamera = 7;
  g_RoomHooks.cloneCamera = [](int32_t id) { return id >= 0 ? nextCamera++ : -1; };
  CRoom* source = Room_Get(0);
  source->views[0]->cameraId = 3;
  source->views[0]->surfaceId = 12;
  auto* copy = new CRoom();
  copy->CopyFrom(source, false, false);
  // View 0 has camera 3, so the hook hands out 7; an id of -1 gives -1 and uses up no number.
  // Without the second layout no camera is cloned.
  EXPECT_EQ(copy->views[0]->cameraId, LayoutGeneration2 ? 7 : -1);
  EXPECT_EQ(copy->views[1]->cameraId, -1);
  EXPECT_EQ(copy->views[0]->surfaceId, -1);  // not copied
  EXPECT_FLOAT_EQ(copy->views[0]->viewWidth, 320.0f);
  EXPECT_STREQ(copy->caption, "Dice Battles");
  // Each room has its own caption block, so deleting the copy leaves the source's text intact.
  EXPECT_NE(copy->caption, source->caption);
  delete copy;
}

}  // namespace
