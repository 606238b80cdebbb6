// The ROOM chunk written by the builder and read into the room table: every field of the
// record and its lists, the version-dependent parts, and bad records refused by name.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "RoomTestSupport.h"
#include "runtime/Files/Code/CompiledCodeEntry.h"

namespace {

using room_test::RoomFixture;
using room_test::ThreeRooms;
using object_test::CapturedErrors;

// Builds data files with rooms, loads them and compares the room table with what was written, down
// to the raw instance records. Tests replace entries of g_RoomHooks to see which optional parts
// the loader asks for; the hooks take no context, so they report through static variables that are
// reset for each case. The refusal tests change offsets in the finished file or give the builder
// bad values, then look for the room and field in the error text. Loops free the rooms after each
// case, so that every load starts with an empty table.
class RoomChunkTest : public RoomFixture {};

TEST_F(RoomChunkTest, ThreeRoomsLoadWithTheirSettingsViewsAndBackgrounds) {
  // Only background 3 has a known size here. Its width of 256 stretches to the room's 1024, giving
  // an x scale of 4; its height of 0 cannot be divided by, so the y scale stays 1.
  g_RoomHooks.backgroundSize = [](int32_t index, int32_t* width, int32_t* height) {
    *width = 256;
    *height = index == 3 ? 0 : 64;  // a zero height leaves the y scale alone
    return index == 3;
  };
  ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors();

  // The count covers table slots, including the empty one at index 2, while the second figure
  // counts only the rooms that exist.
  ASSERT_EQ(Room_Count(), 4);
  EXPECT_EQ(Room_CountExisting(), 3);
  const CRoom* title = Room_Get(0);
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(Room_GetName(0), "rm_title");
  EXPECT_STREQ(title->name, "rm_title");
  EXPECT_STREQ(title->caption, "Dice Battles");
  EXPECT_EQ(title->width, 1024);
  EXPECT_EQ(title->height, 768);
  EXPECT_EQ(title->speed, 60);
  EXPECT_EQ(title->backgroundColour, 0x204080u);
  EXPECT_FALSE(title->showBackgroundColour);
  EXPECT_TRUE(title->viewsEnabled);
  EXPECT_FALSE(title->clearViewBackground);
  EXPECT_FALSE(title->clearDisplayBuffer);  // flag bit 2
  EXPECT_STREQ(title->creationCodeText, "");
  EXPECT_EQ(title->creationCode, nullptr);

  const RoomBackground& sky = *title->backgrounds[0];
  EXPECT_TRUE(sky.visible);
  EXPECT_EQ(sky.index, 3);
  EXPECT_FLOAT_EQ(sky.x, 5.0f);
  EXPECT_FLOAT_EQ(sky.y, -7.0f);
  EXPECT_FALSE(sky.tileX);
  EXPECT_TRUE(sky.tileY);
  EXPECT_FLOAT_EQ(sky.speedX, 2.0f);
  EXPECT_FLOAT_EQ(sky.speedY, -1.0f);
  EXPECT_FLOAT_EQ(sky.xScale, 4.0f);  // stretched: 1024 / 256
  EXPECT_FLOAT_EQ(sky.yScale, 1.0f);
  EXPECT_EQ(sky.blend, 0xFFFFFFu);
  EXPECT_EQ(title->backgrounds[1]->index, -1);  // past the list: Clear's values
  EXPECT_TRUE(title->backgrounds[1]->tileX);

  const RoomView& view = *title->views[0];
  EXPECT_TRUE(view.visible);
  EXPECT_FLOAT_EQ(view.viewX, 10.0f);
  EXPECT_FLOAT_EQ(view.viewWidth, 320.0f);
  EXPECT_EQ(view.portWidth, 1024);
  EXPECT_EQ(view.borderX, 32);
  EXPECT_EQ(view.speedX, -1);
  EXPECT_EQ(view.followedObject, 1);
  EXPECT_FLOAT_EQ(view.angle, 0.0f);
  EXPECT_EQ(view.cameraId, -1);  // no camera system plugged in
  EXPECT_FLOAT_EQ(title->views[7]->viewWidth, 640.0f);

  const CRoom* battle = Room_Get(1);
  EXPECT_TRUE(battle->clearViewBackground);
  EXPECT_TRUE(battle->clearDisplayBuffer);
  // A definition keeps its instances and tiles as records from the file. Live instances are a
  // matter for a running room, so activeCount stays 0 even with four instance records.
  EXPECT_EQ(RoomRecordList_Count(battle->recordInstances), 4);
  EXPECT_EQ(RoomRecordList_Count(battle->recordTiles), 1);
  EXPECT_EQ(battle->activeCount, 0);  // definitions hold records, not instances

  // An empty slot is a valid index: asking for its name gives a placeholder text, not null.
  EXPECT_FALSE(Room_Exists(2));
  EXPECT_STREQ(Room_GetName(2), "<undefined>");
  EXPECT_TRUE(Room_Get(3)->persistent);

  // The header's order and last instance id came in with the chunk pass.
  EXPECT_EQ(Room_First(), 0);
  // First and last come from the room order in the header, which here ends with index 3, and not
  // from the number of existing rooms.
  EXPECT_EQ(Room_Last(), 3);
  EXPECT_EQ(Room_GetLastInstanceId(), 100010);
}

TEST_F(RoomChunkTest, PhysicsFieldsFollowTheFormatVersion) {
  struct Case {
    uint32_t version;
    bool enabled;
    int32_t gravityX, gravityY;
  };
  // Version 6 is the first with the physics fields. For version 5 the loader must leave them at
  // false and 0 although the rooms given to the builder have physics set, and it must not create a
  // world.
  for (const Case& c : {Case{5, false, 0, 0}, Case{6, true, -2, 9}, Case{WAD_FV_CURRENT, true, -2, 9}}) {
    SCOPED_TRACE(c.version);
    struct Made {
      float scale;
      int32_t frameRate;
      float gravityX, gravityY;
    };
    // Lambdas used as plain function pointers cannot capture, so the results go through a static,
    // which is cleared for each case.
    static Made made;
    made = Made{0, 0, 0, 0};
    g_RoomHooks.createPhysicsWorld = [](float scale, int32_t frameRate) {
      made.scale = scale;
      made.frameRate = frameRate;
      // The address merely stands for a world: it is not null, and nothing may read through it.
      // The delete hook below does nothing because there is no object to destroy.
      return reinterpret_cast<CPhysicsWorld*>(&made);
    };
    g_RoomHooks.setPhysicsGravity = [](CPhysicsWorld*, float x, float y) {
      made.gravityX = x;
      made.gravityY = y;
    };
    g_RoomHooks.deletePhysicsWorld = [](CPhysicsWorld*) {};
    ASSERT_TRUE(LoadRooms(ThreeRooms(), c.version)) << Errors();
    const CRoom* battle = Room_Get(1);
    EXPECT_EQ(battle->physicsWorldEnabled, c.enabled);
    EXPECT_EQ(battle->gravityX, c.gravityX);
    EXPECT_EQ(battle->gravityY, c.gravityY);
    EXPECT_EQ(battle->physicsWorld != nullptr, c.enabled);
    if (c.enabled) {
      EXPECT_FLOAT_EQ(made.scale, 0.05f);
      EXPECT_FLOAT_EQ(made.gravityY, 9.0f);  // 9.8 truncated
      EXPECT_FLOAT_EQ(made.gravityX, -2.0f);
    }
    Room_FreeAll();
  }
}

TEST_F(RoomChunkTest, RecordVersionDecidesLayersAndSequences) {
  static int layers, sequences;
  g_RoomHooks.loadLayers = [](CRoom*, const WadChunk&, uint32_t) {
    ++layers;
    return true;
  };
  g_RoomHooks.loadSequences = [](CRoom*, const WadChunk&, uint32_t) {
    ++sequences;
    return true;
  };
  struct Case {
    int16_t version;
    int layers, sequences;
  };
  // Layers need record version 2 or above and sequences 3 or above. The version is signed: -1 read
  // as an unsigned 16-bit number would be 65535 and would wrongly load both.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 1, 1}, Case{-1, 0, 0}}) {
    SCOPED_TRACE(c.version);
    layers = sequences = 0;
    kvd::Room room;
    room.name = "rm_versioned";
    room.recordVersion = c.version;
    ASSERT_TRUE(LoadRooms({room}, WAD_FV_CURRENT, {0})) << Errors();
    EXPECT_EQ(layers, c.layers);
    EXPECT_EQ(sequences, c.sequences);
    Room_FreeAll();
  }
}

TEST_F(RoomChunkTest, InstanceCodeFieldsBecomeCodeTableIndices) {
  auto rooms = ThreeRooms();
  rooms[1]->instances[0].creationCode = 4;
  rooms[1]->instances[0].preCreateCode = 7;
  // The table may already hold entries, so the expected indices are counted from here. The values
  // 4 and 7 are replaced by places in the table, in the order the fields are taken: before for
  // creation code, before + 1 for pre-create code.
  const int32_t before = Code_TableCount();
  ASSERT_TRUE(LoadRooms(rooms)) << Errors();
  const uint8_t* entry = Room_Get(1)->recordInstances->entries[0];
  EXPECT_EQ(RoomRecord_I32(entry, RoomInstanceField::CreationCode), before);
  EXPECT_EQ(RoomRecord_I32(entry, RoomInstanceField::PreCreateCode), before + 1);
  // The second instance was given no code, and -1 marks that; 0 could not, because it is a usable
  // index.
  EXPECT_EQ(RoomRecord_I32(Room_Get(1)->recordInstances->entries[1], RoomInstanceField::CreationCode), -1);
  Code_FreeTable();
}

TEST_F(RoomChunkTest, ARoomWithoutInstancesHasNoInstanceList) {
  ASSERT_TRUE(LoadRooms(ThreeRooms())) << Errors();
  const CRoom* title = Room_Get(0);
  // No instances means a null list and not an empty one, matching the offset 0 in the record, so
  // users of recordInstances must allow for null.
  EXPECT_EQ(title->recordInstances, nullptr);
  EXPECT_EQ(RoomRecord_U32(title->record, RoomRecordField::Instances), 0u);
}

// Each field that holds an offset, pointed past the end of the file, is a load error that
// names the room and the list.
TEST_F(RoomChunkTest, RecordsOutsideTheFileAreLoadErrorsNamingTheRoom) {
  struct Case {
    uint32_t field;  // in the record of rm_battle; 0xFFFF: the first instance pointer
    const char* expected;
  };
  for (const Case& c : {Case{RoomRecordField::Backgrounds, "room rm_battle: background list"},
                        Case{RoomRecordField::Views, "room rm_battle: view list"},
                        Case{RoomRecordField::Instances, "room rm_battle: instance list"},
                        Case{RoomRecordField::Tiles, "room rm_battle: tile list"},
                        Case{RoomRecordField::Caption, "room rm_battle: caption"},
                        Case{0xFFFF, "room rm_battle: instance record"}}) {
    SCOPED_TRACE(c.expected);
    kvd::DataFile d;
    d.rooms = ThreeRooms();
    Use(d);
    const uint32_t chunk = layout.PayloadOffset("ROOM");
    // The chunk starts with the room count, followed by one offset per slot: +4 is room 0 and +8
    // is room 1.
    const uint32_t record = U32(chunk + 4 + 4);  // rm_battle's record
    if (c.field == 0xFFFF) {
      const uint32_t list = U32(record + RoomRecordField::Instances);
      // The record begins inside the file but has only 8 bytes left, so a check of the start
      // offset alone would let it through. The other cases point wholly past the end.
      SetU32(list + 4, DataFileSize - 8);
    } else {
      SetU32(record + c.field, DataFileSize + 100);
    }
    CapturedErrors().clear();
    EXPECT_FALSE(LoadBoth());
    EXPECT_NE(Errors().find(c.expected), std::string::npos) << Errors();
    Room_FreeAll();
  }
}

// Gravity is kept as whole numbers: a value that is not a number or lies outside the int32 range
// is a load error naming the room and the field, never an undefined conversion.
TEST_F(RoomChunkTest, GravityOutsideTheIntegerRangeIsALoadErrorNamingTheField) {
  struct Case {
    float x, y;
    const char* expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // A NaN compares false with both limits, so a test for "too small or too large" would miss it.
  // -3e9 is a finite value just beyond the int32 minimum of about -2.147e9.
  for (const Case& c : {Case{std::numeric_limits<float>::quiet_NaN(), 1, "room rm_battle: gravity x nan"},
                        Case{1, inf, "room rm_battle: gravity y inf"},
                        Case{1e30f, 0, "room rm_battle: gravity x 1e+30"},
                        Case{0, -3e9f, "room rm_battle: gravity y -3e+09"}}) {
    SCOPED_TRACE(c.expected);
    std::vector<std::optional<kvd::Room>> rooms = ThreeRooms();
    rooms[1]->gravityX = c.x;
    rooms[1]->gravityY = c.y;
    kvd::DataFile d;
    d.rooms = rooms;
    Use(d);
    CapturedErrors().clear();
    EXPECT_FALSE(LoadBoth());
    EXPECT_NE(Errors().find(c.expected), std::string::npos) << Errors();
    Room_FreeAll();
  }
}

TEST_F(RoomChunkTest, ARoomRecordPastTheEndIsRefused) {
  kvd::DataFile d;
  d.rooms = ThreeRooms();
  Use(d);
  // The first room's offset still lies in the file, but the 20 bytes after it cannot hold a room
  // record. The error is expected to name only the chunk, since the room's name would have to come
  // from that record.
  SetU32(layout.PayloadOffset("ROOM") + 4, DataFileSize - 20);
  EXPECT_FALSE(LoadBoth());
  EXPECT_NE(Errors().find("ROOM"), std::string::npos) << Errors();
}

}  // namespace
