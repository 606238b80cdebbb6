// The room and camera state records of a game save: round trips of a room, the camera table and
// the run-time room table, and damaged records refused with a message instead of read past
// their end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Graphics/Camera.h"
#include "runtime/Files/Object/Instance.h"
#include "runtime/Files/Object/InstanceIdMap.h"
#include "runtime/Files/Object/ObjectTestSupport.h"
#include "runtime/Files/Room/Room.h"
#include "runtime/Files/Room/RoomStateRecord.h"
#include "runtime/Files/Room/RoomStateRecordIO.h"
#include "runtime/Files/Room/Room_Main.h"
#include "runtime/Files/Runner/DataFileHeader.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// The test's instance record: id, x, depth.
void SaveTestInstance(CInstance* instance, IBuffer* buffer) {
  // Three values of four bytes each. LoadTestInstance must read them in the same order, because
  // the record carries no field names.
  StateWriter out{buffer};
  out.Int(instance->id);
  out.Float(instance->x);
  out.Float(instance->depth);
}
bool LoadTestInstance(CInstance* instance, IBuffer* buffer, bool) {
  StateReader in(buffer);
  // Reading stops at the first value that is not there, and the false result is how a cut instance
  // reaches the room loader.
  return in.Int(&instance->id) && in.Float(&instance->x) && in.Float(&instance->depth);
}

// Saves rooms, cameras and the running table into a growing buffer and loads them back. It
// installs its own instance reader and writer and a console that keeps the messages, and the
// destructor puts the global state back. A room comes either from NewRoom, which the `rooms`
// vector owns, or from a slot of the running table; one put in both would be deleted twice.
class RoomStateRecordTest : public object_test::ObjectFixture {
 protected:
  RoomStateRecordTest() : buffer(64, buffer_grow, 1) {
    g_RoomStateHooks.saveInstance = SaveTestInstance;
    g_RoomStateHooks.loadInstance = LoadTestInstance;
    savedConsole = g_ReleaseConsole;
    g_ReleaseConsole = &console;
    // Camera ids are slot positions, so the tests start with an empty table to get 0, 1, 2.
    g_CameraManager.Free();
    LayoutGeneration2 = true;
  }
  ~RoomStateRecordTest() override {
    for (CRoom* room : rooms) delete room;
    // Deletes what the tests and the loader left in the running table. It goes by Room_Count, so
    // it runs before Room_FreeAll, and it clears each slot so that no pointer to a deleted room
    // stays.
    for (int32_t index = 0; index < Room_Count(); ++index) {
      delete Room_GetRunning(index);
      Room_SetRunning(index, nullptr);
    }
    Room_FreeAll();
    InstanceIdMap_Clear();
    g_RoomStateHooks = RoomStateHooks_Defaults();
    g_ReleaseConsole = savedConsole;
    g_CameraManager.Free();
    LayoutGeneration2 = false;
  }

  CRoom* NewRoom() {
    rooms.push_back(new CRoom());
    return rooms.back();
  }
  CInstance* AddInstance(CRoom* room, int32_t id, float x, float depth, bool deactivated = false) {
    auto* instance = new CInstance(x, 0, id, -1);
    // Set before the insertion below, which sorts by it.
    instance->depth = depth;
    if (deactivated) {
      // The flag and the list must agree, and as the instance is put straight into the list
      // without SyncActivation, the flag is set by hand.
      instance->instanceFlags |= INSTANCE_IN_DEACTIVATED_LIST;
      room->AppendDeactivated(instance);
    } else {
      room->InsertActiveByDepth(instance);
    }
    return instance;
  }
  // The written bytes, from the start, in a fixed buffer of their own.
  static std::vector<uint8_t> Bytes(const IBuffer& written) {
    return std::vector<uint8_t>(written.Data(), written.Data() + written.UsedSize());
  }
  static void Fill(IBuffer* target, const std::vector<uint8_t>& bytes, size_t count) {
    // A cut of zero bytes still gets a buffer of size 1. The last step goes back to the start,
    // where the loader begins to read.
    target->Resize(int32_t(count > 0 ? count : 1));
    if (count > 0) target->WriteBytes(bytes.data(), int32_t(count), 1);
    target->Seek(0, 0);
  }
  // The text pointer is tested first, as strstr must not be given null.
  bool Reported() const { return console.Text() && std::strstr(console.Text(), "damaged") != nullptr; }

  Buffer_Standard buffer;
  TErrStreamConsole console;
  tagIConsole* savedConsole = nullptr;
  std::vector<CRoom*> rooms;
};

TEST_F(RoomStateRecordTest, ARoomComesBackValueByValue) {
  CRoom* room = NewRoom();
  // "Hall" with its terminator takes 5 of the 8 bytes.
  room->caption = static_cast<char*>(KV_ALLOC(8));
  std::strcpy(room->caption, "Hall");
  room->width = 300;
  room->height = 200;
  room->speed = 45;
  room->persistent = true;
  room->backgroundColour = 0xFF8000;
  room->showBackgroundColour = false;
  // Slot 2 here and view 1 below are not the first of their kind, so a loader that fills just the
  // first slot or mixes up the slots is noticed.
  RoomBackground& sky = *room->backgrounds[2];
  sky.visible = true;
  sky.index = 7;
  sky.x = 1.5f;
  sky.tileY = false;
  sky.alpha = 0.25f;
  room->viewsEnabled = true;
  RoomView& view = *room->views[1];
  view.visible = true;
  view.viewX = 10.75f;
  // A negative fraction tells truncation from rounding down: -3.5 comes back as -3, where floor
  // would give -4.
  view.viewY = -3.5f;
  view.viewWidth = 320;
  view.portHeight = 240;
  view.angle = 12.5f;
  view.speedX = -1;
  view.followedObject = 4;
  view.cameraId = 3;
  room->tileCount = room->tileCapacity = 2;
  room->tiles = static_cast<RoomTile*>(KV_ALLOC(2 * sizeof(RoomTile)));
  // Both tiles get default values as a whole, so the fields that are not set below are defined
  // when they are saved.
  room->tiles[0] = RoomTile{};
  room->tiles[1] = RoomTile{};
  room->tiles[1].id = 10000005;
  room->tiles[1].x = 64;
  room->tiles[1].visible = false;
  // Inserted deepest first, so the list order 100001, 100002 comes from the depths and not from
  // the order of the calls.
  AddInstance(room, 100002, 5, 10);
  AddInstance(room, 100001, 6, -5);
  AddInstance(room, 100003, 7, 0, true);
  ASSERT_TRUE(Room_SaveState(room, &buffer));

  // Saving leaves the position at the end of the record; loading starts from the current position.
  buffer.Seek(0, 0);
  CRoom* loaded = NewRoom();
  // Counted just before loading. With false as the last argument the loader links the instances
  // into the room but leaves the id map alone.
  const int32_t mapped = InstanceIdMap_Count();
  ASSERT_TRUE(Room_LoadState(loaded, &buffer, false)) << console.Text();
  EXPECT_EQ(buffer.Position(), buffer.UsedSize()) << "the whole record is read";
  EXPECT_STREQ(loaded->caption, "Hall");
  EXPECT_EQ(loaded->creationCodeText, nullptr) << "a missing text stays missing";
  EXPECT_EQ(loaded->width, 300);
  EXPECT_EQ(loaded->speed, 45);
  EXPECT_TRUE(loaded->persistent);
  EXPECT_EQ(loaded->backgroundColour, 0xFF8000u);
  EXPECT_FALSE(loaded->showBackgroundColour);
  EXPECT_TRUE(loaded->backgrounds[2]->visible);
  EXPECT_EQ(loaded->backgrounds[2]->index, 7);
  EXPECT_FLOAT_EQ(loaded->backgrounds[2]->x, 1.5f);
  EXPECT_FALSE(loaded->backgrounds[2]->tileY);
  EXPECT_FLOAT_EQ(loaded->backgrounds[2]->alpha, 0.25f);
  EXPECT_TRUE(loaded->viewsEnabled);
  const RoomView& back = *loaded->views[1];
  EXPECT_EQ(back.viewX, 10.0f) << "saved truncated as 10";
  EXPECT_EQ(back.viewY, -3.0f) << "truncated toward zero";
  EXPECT_EQ(back.viewWidth, 320.0f);
  EXPECT_EQ(back.portHeight, 240);
  EXPECT_FLOAT_EQ(back.angle, 12.5f);
  EXPECT_EQ(back.speedX, -1);
  EXPECT_EQ(back.followedObject, 4);
  EXPECT_EQ(back.cameraId, 3);
  ASSERT_EQ(loaded->tileCount, 2);
  EXPECT_EQ(loaded->tiles[1].id, 10000005);
  EXPECT_FLOAT_EQ(loaded->tiles[1].x, 64.0f);
  EXPECT_FALSE(loaded->tiles[1].visible);
  // Follows from the two tiles: the last index is 2 - 1.
  EXPECT_EQ(loaded->lastTileIndex, 1);

  std::vector<int32_t> active;
  for (const CInstance* at = loaded->activeFirst; at != nullptr; at = at->roomNext) active.push_back(at->id);
  EXPECT_EQ(active, (std::vector<int32_t>{100001, 100002})) << "by depth";
  ASSERT_EQ(loaded->deactivatedCount, 1);
  EXPECT_EQ(loaded->deactivatedFirst->id, 100003);
  EXPECT_NE(loaded->deactivatedFirst->instanceFlags & INSTANCE_IN_DEACTIVATED_LIST, 0u);
  EXPECT_EQ(InstanceIdMap_Count(), mapped) << "not registered";
}

TEST_F(RoomStateRecordTest, ARoomWithNoTilesWritesOnlyTheirCount) {
  CRoom* room = NewRoom();
  ASSERT_TRUE(Room_SaveState(room, &buffer));
  const int32_t withoutTiles = buffer.UsedSize();
  buffer.Seek(0, 0);
  room->tileCount = room->tileCapacity = 1;
  room->tiles = static_cast<RoomTile*>(KV_ALLOC(sizeof(RoomTile)));
  room->tiles[0] = RoomTile{};
  Buffer_Standard withTile(64, buffer_grow, 1);
  ASSERT_TRUE(Room_SaveState(room, &withTile));
  // Both records hold the tile count, so it cancels out. What remains is one tile of 14 values of
  // four bytes, 56 bytes.
  EXPECT_EQ(withTile.UsedSize() - withoutTiles, 14 * 4);
}

TEST_F(RoomStateRecordTest, AnInstanceCannotBeSavedWithoutAnInstanceWriter) {
  CRoom* room = NewRoom();
  AddInstance(room, 100001, 0, 0);
  g_RoomStateHooks.saveInstance = nullptr;
  // Without a writer the save fails as a whole, so the caller is not left with a record that
  // counts an instance it does not contain.
  EXPECT_FALSE(Room_SaveState(room, &buffer));
}

TEST_F(RoomStateRecordTest, TheCameraTableComesBackWithoutRoomFlags) {
  CCamera* first = g_CameraManager.CreateCamera();
  CCamera* gone = g_CameraManager.CreateCamera();
  CCamera* third = g_CameraManager.CreateCamera();
  // Leaves a gap in slot 1, so the test can see that the third camera keeps id 2 and does not move
  // up.
  g_CameraManager.DestroyCamera(gone->GetID());
  third->SetViewX(10);
  third->SetViewWidth(320);
  third->SetViewHeight(200);
  third->SetViewAngle(15);
  third->SetSpeed(2, -1);
  third->SetTarget(100007);
  third->Rebuild();
  // Set after Rebuild, so that the flag is still true when the table is saved.
  third->SetViewDirty(true);
  third->SetRoomOwned(true);
  third->SetKeep(true);
  RValue script{};
  RValue_FromReal(&script, 3);
  third->SetScript(CameraScript::Update, &script);
  RValue method{};
  RValue_NewStruct(&method);
  first->SetScript(CameraScript::Begin, &method);
  // A copy by value, since loading replaces the cameras. The memcmp below then asks for the same
  // bits, not merely close values.
  const Matrix4 view = third->GetViewMatrix();
  g_CameraManager.SaveState(&buffer);

  buffer.Seek(0, 0);
  ASSERT_TRUE(g_CameraManager.LoadState(&buffer)) << console.Text();
  EXPECT_EQ(buffer.Position(), buffer.UsedSize());
  EXPECT_EQ(g_CameraManager.GetCamera(1), nullptr);
  const CCamera* back = g_CameraManager.GetCamera(2);
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->GetViewX(), 10.0f);
  EXPECT_FLOAT_EQ(back->GetViewAngle(), 15.0f);
  EXPECT_FLOAT_EQ(back->GetSpeedX(), 2.0f);
  EXPECT_EQ(back->GetTarget(), 100007);
  EXPECT_TRUE(back->IsViewDirty());
  EXPECT_TRUE(back->Is2D());
  EXPECT_FALSE(back->IsRoomOwned());
  EXPECT_FALSE(back->IsKept());
  EXPECT_EQ(std::memcmp(back->GetViewMatrix().m, view.m, sizeof view.m), 0);
  EXPECT_EQ(back->ScriptAsNumber(CameraScript::Update), 3);
  const RValue& begin = g_CameraManager.GetCamera(0)->GetScript(CameraScript::Begin);
  EXPECT_EQ(RValue_Kind(&begin), uint32_t(KIND_NUMBER)) << "a method saves as -1";
  EXPECT_EQ(begin.real, -1.0);
}

TEST_F(RoomStateRecordTest, TheRunTimeTableRegistersOnlyTheCurrentRoom) {
  for (int i = 0; i < 3; ++i) Room_Add();
  CRoom* current = new CRoom();
  CRoom* stored = new CRoom();
  stored->persistent = true;
  Room_SetRunning(0, current);
  Room_SetRunning(2, stored);
  AddInstance(current, 100011, 1, 0);
  AddInstance(stored, 100012, 2, 0);
  // This index decides which loaded room becomes Run_CurrentRoom and has its instances registered;
  // slot 2 is loaded too, but stays out of the map.
  g_CurrentRoomIndex = 0;
  Room_SetLastInstanceId(100020);
  Room_SetLastTileId(10000030);
  ASSERT_TRUE(Room_SaveRunTimeRooms(&buffer));

  // The counter and the map are wiped, so the values checked below can come only from the record.
  Room_SetLastInstanceId(0);
  InstanceIdMap_Clear();
  buffer.Seek(0, 0);
  ASSERT_TRUE(Room_LoadRunTimeRooms(&buffer)) << console.Text();
  EXPECT_EQ(Room_GetLastInstanceId(), 100020);
  EXPECT_EQ(Room_GetLastTileId(), 10000030);
  ASSERT_NE(Room_GetRunning(0), nullptr);
  EXPECT_EQ(Room_GetRunning(1), nullptr);
  ASSERT_NE(Room_GetRunning(2), nullptr);
  EXPECT_TRUE(Room_GetRunning(2)->persistent);
  EXPECT_EQ(Run_CurrentRoom, Room_GetRunning(0));
  EXPECT_NE(Instance_FindById(100011), nullptr);
  EXPECT_EQ(Instance_FindById(100012), nullptr) << "the stored room's instances stay out";
  // Cleared here because the fixture's destructor deletes the room this still points to.
  Run_CurrentRoom = nullptr;
  g_CurrentRoomIndex = -1;
}

// A room record written by hand up to its views, then the given tail.
void WriteRecordHead(StateWriter& out) {
  // The values must match the reading order of Room_LoadState. One too many or too few would shift
  // the tail, and the damage would land in another field than the one named. The last two loops
  // write 104 and 136 zeros.
  out.Text("r");
  for (int i = 0; i < 4; ++i) out.Int(1);
  out.UInt(0);
  out.Int(1);
  out.Text(nullptr);
  for (int i = 0; i < 8 * 13; ++i) out.Int(0);
  out.Int(0);
  for (int i = 0; i < 8 * 17; ++i) out.Int(0);
}

TEST_F(RoomStateRecordTest, DamagedRoomRecordsAreRefusedWithAMessage) {
  struct Damage {
    const char* what;
    std::vector<int32_t> tail;  // after the views: tiles, layers, instance counts
  };
  // Each tail goes on right after the views. In {0, 0, 5000} there are no tiles, no layers and
  // 5000 active instances with no bytes behind them. In {1, 0, 0, 0} the one tile has 3 of its 14
  // values, and in {0, 0, 1, 100001} the instance has an id but no x or depth.
  const Damage damages[] = {
      {"a tile count past the end", {1000000}},
      {"a negative tile count", {-1}},
      {"a tile cut short", {1, 0, 0, 0}},
      {"a layer with no layer reader", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"an active count past the end", {0, 0, 5000}},
      {"an instance cut short", {0, 0, 1, 100001}},
      {"a deactivated count that is negative", {0, 0, 0, -7}},
      {"the record stops before the deactivated count", {0, 0, 0}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Buffer_Standard written(64, buffer_grow, 1);
    StateWriter out{&written};
    WriteRecordHead(out);
    for (int32_t value : d.tail) out.Int(value);
    written.Seek(0, 0);
    CRoom* room = NewRoom();
    // Empties the console, so a message from the damage before cannot pass for this one's.
    console.length = 0;
    console.text[0] = 0;
    EXPECT_FALSE(Room_LoadState(room, &written, false));
    EXPECT_TRUE(Reported()) << console.Text();
  }
}

TEST_F(RoomStateRecordTest, EveryCutOfASaveIsRefused) {
  for (int i = 0; i < 2; ++i) Room_Add();
  CRoom* current = new CRoom();
  Room_SetRunning(1, current);
  AddInstance(current, 100011, 1, 0);
  g_CurrentRoomIndex = 1;
  ASSERT_TRUE(Room_SaveRunTimeRooms(&buffer));
  const std::vector<uint8_t> whole = Bytes(buffer);
  // Runs from an empty save to one that lacks a single byte. Some cuts fall inside a four-byte
  // value, such as 3 and 11, others on a border, such as 16 and 40.
  const size_t cuts[] = {0, 3, 11, 16, 40, whole.size() / 2, whole.size() - 5, whole.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    Buffer_Standard damaged(16, buffer_grow, 1);
    Fill(&damaged, whole, cut);
    EXPECT_FALSE(Room_LoadRunTimeRooms(&damaged));
  }
  Run_CurrentRoom = nullptr;
  g_CurrentRoomIndex = -1;
}

TEST_F(RoomStateRecordTest, DamagedCameraTablesAreRefusedAndLeaveNoCamera) {
  g_CameraManager.CreateCamera();
  g_CameraManager.CreateCamera();
  g_CameraManager.SaveState(&buffer);
  const std::vector<uint8_t> whole = Bytes(buffer);

  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> badId = whole;
  const int32_t outside = 9;
  // The slot count takes bytes 0 to 3 and the first present flag 4 to 7, so the id starts at 8.
  // The damage below that is cut after a present flag ends at the same place.
  std::memcpy(badId.data() + 8, &outside, 4);  // the first record's id
  std::vector<uint8_t> hugeCount = whole;
  // Times four this is 2 to the power of 32, which is 0 in 32 bits, so a size check in 32-bit
  // arithmetic would let it through.
  const int32_t huge = 0x40000000;
  std::memcpy(hugeCount.data(), &huge, 4);
  const Damage damages[] = {
      {"cut inside a record", std::vector<uint8_t>(whole.begin(), whole.end() - 7)},
      {"cut after a present flag", std::vector<uint8_t>(whole.begin(), whole.begin() + 8)},
      {"an id outside the table", badId},
      {"a slot count the bytes cannot hold", hugeCount},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Puts a camera in the table before each load, so the empty slots checked below result from
    // the refusal and not from an earlier case.
    g_CameraManager.CreateCamera();
    Buffer_Standard damaged(16, buffer_grow, 1);
    Fill(&damaged, d.bytes, d.bytes.size());
    EXPECT_FALSE(g_CameraManager.LoadState(&damaged));
    for (int32_t slot = 0; slot < g_CameraManager.Capacity(); ++slot) {
      EXPECT_EQ(g_CameraManager.SlotAt(slot), nullptr);
    }
  }
}

}  // namespace
