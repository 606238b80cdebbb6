// The room table: lookups by index and name, rooms added and duplicated at run time, and
// assignment, which replaces (and frees) the destination definition.
#include <gtest/gtest.h>

#include "RoomTestSupport.h"

namespace {

using room_test::Ids;
using room_test::RoomFixture;
using room_test::ThreeRooms;

// Exercises the table of room definitions, first by lookup, then through Room_Add, Room_Duplicate,
// Room_Assign and AddInstanceRecord. A new room goes to the end of the table, while assignment
// puts a new object in an existing slot, so a pointer from Room_Get must be fetched again
// afterwards. Duplicates own their record entries and can be changed without touching the
// original.
class RoomTableTest : public RoomFixture {};

TEST_F(RoomTableTest, LookupsByIndexAndName) {
  ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors();
  struct Case {
    int32_t index;
    bool exists;
    const char* name;
  };
  // Index 2 is an empty slot inside the table, 4 and -1 lie outside it. The three behave alike: no
  // room, and a fixed text for the name where a null might be expected.
  for (const Case& c : {Case{0, true, "rm_title"}, Case{2, false, "<undefined>"}, Case{3, true, "rm_town"},
                        Case{4, false, "<undefined>"}, Case{-1, false, "<undefined>"}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(Room_Exists(c.index), c.exists);
    EXPECT_EQ(Room_Get(c.index) != nullptr, c.exists);
    EXPECT_STREQ(Room_GetName(c.index), c.name);
  }
  EXPECT_EQ(Room_Find("rm_town"), 3);
  EXPECT_EQ(Room_Find("RM_TOWN"), -1);  // case-sensitive
  EXPECT_EQ(Room_Find("rm_nowhere"), -1);
  EXPECT_EQ(Room_Find(nullptr), -1);
}

TEST_F(RoomTableTest, AddedAndDuplicatedRoomsTakeTheNextIndices) {
  ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors();
  // Slots 0 to 3 are in use by the table; the empty slot 2 is not filled again.
  EXPECT_EQ(Room_Add(), 4);
  EXPECT_STREQ(Room_GetName(4), "__newroom4");
  const CRoom* added = Room_Get(4);
  EXPECT_EQ(added->speed, 30);
  // The default speed stands in the record as well as in the field, so the two agree from the
  // start.
  EXPECT_EQ(RoomRecord_I32(added->record, RoomRecordField::Speed), 30);
  EXPECT_EQ(RoomRecordList_Count(added->recordInstances), 0);
  EXPECT_EQ(Room_Duplicate(1), 5);
  EXPECT_STREQ(Room_GetName(5), "__newroom5");
  EXPECT_EQ(Room_Duplicate(2), -1);  // the empty slot
  // The failed duplicate added no slot: 4 loaded, 1 added and 1 duplicated make 6.
  EXPECT_EQ(Room_Count(), 6);
  EXPECT_EQ(Room_Next(4), -1);  // rooms made at run time are not in the order
}

TEST_F(RoomTableTest, ADuplicateOwnsPrivateCopiesOfTheRecordEntries) {
  ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors();
  const int32_t copy = Room_Duplicate(1);
  CRoom* duplicate = Room_Get(copy);
  const CRoom* original = Room_Get(1);
  EXPECT_TRUE(duplicate->ownsRecord);
  ASSERT_EQ(RoomRecordList_Count(duplicate->recordInstances), 4);
  // Different addresses with the same content: the entries were copied, not just the list that
  // points to them.
  EXPECT_NE(duplicate->recordInstances->entries[0], original->recordInstances->entries[0]);
  EXPECT_EQ(RoomRecord_I32(duplicate->recordInstances->entries[0], RoomInstanceField::Id), 100001);
  EXPECT_EQ(RoomRecordList_Count(duplicate->recordTiles), 1);
  EXPECT_EQ(duplicate->activeCount, 0);  // no instances are made
  EXPECT_EQ(duplicate->gravityY, original->gravityY);
  // Instance records added to the copy leave the definition alone.
  EXPECT_EQ(duplicate->AddInstanceRecord(5.7f, 6.2f, 1), 100011);
  EXPECT_EQ(RoomRecordList_Count(duplicate->recordInstances), 5);
  EXPECT_EQ(RoomRecordList_Count(original->recordInstances), 4);
}

TEST_F(RoomTableTest, AssignReplacesTheDestinationByACopyWithInstances) {
  ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors();
  const CRoom* before = Room_Get(0);
  // An empty source, then a destination past the end. Both are refused before anything is
  // replaced.
  EXPECT_FALSE(Room_Assign(0, 2));
  EXPECT_FALSE(Room_Assign(7, 1));
  EXPECT_EQ(Room_Get(0), before);
  ASSERT_TRUE(Room_Assign(0, 1));
  // Fetched again, because the slot now holds a new object and `before` points to the freed one.
  // The new room keeps the name of its slot, not that of its source.
  const CRoom* assigned = Room_Get(0);
  EXPECT_STREQ(Room_GetName(0), "rm_title");
  EXPECT_STREQ(assigned->name, "rm_title");
  EXPECT_TRUE(assigned->physicsWorldEnabled);
  EXPECT_EQ(Ids(assigned->activeFirst), (std::vector<int32_t>{100002, 100001, 100004}));  // obj_die is at -10
  // A room assigned to itself is copied before the old definition goes.
  ASSERT_TRUE(Room_Assign(3, 3));
  EXPECT_TRUE(Room_Get(3)->persistent);
}

TEST_F(RoomTableTest, AddInstanceRecordStartsAListOnARoomWithoutOne) {
  ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors();
  CRoom* title = Room_Get(0);
  ASSERT_EQ(title->recordInstances, nullptr);
  // Positions are stored as whole numbers cut toward zero: 10.9 becomes 10 and -3.5 becomes -3,
  // not -4.
  EXPECT_EQ(title->AddInstanceRecord(10.9f, -3.5f, 0), 100011);
  ASSERT_EQ(RoomRecordList_Count(title->recordInstances), 1);
  const uint8_t* entry = title->recordInstances->entries[0];
  EXPECT_EQ(RoomRecord_I32(entry, RoomInstanceField::X), 10);
  EXPECT_EQ(RoomRecord_I32(entry, RoomInstanceField::Y), -3);
  EXPECT_EQ(RoomRecord_U32(entry, RoomInstanceField::Colour), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(RoomRecord_F32(entry, RoomInstanceField::ImageSpeed), 1.0f);
  // Entering the room turns the added entry into a real instance with the same id, and with no
  // creation code, as none was given.
  CRoom* running = Enter(0);
  ASSERT_EQ(running->activeCount, 1);
  EXPECT_EQ(running->activeFirst->id, 100011);
  EXPECT_EQ(running->activeFirst->creationCode, nullptr);
  title->ClearInstanceRecords();
  // Clearing goes back to no list at all, the state the room started in, rather than to an empty
  // list.
  EXPECT_EQ(title->recordInstances, nullptr);
}

}  // namespace
