// The game save image: a save and load round trip of a room with instances, globals, structs and
// arrays; damaged and foreign images refused with the game as it was; and the load queue.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/Array.h"
#include "runtime/Files/Code/CodeVariable.h"
#include "runtime/Files/Code/ValueTestSupport.h"
#include "runtime/Files/Code/VariableAccess.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Room/RoomTestSupport.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Files/Run/GameSave.h"
#include "runtime/Files/Variable/Variable_BuiltIn.h"

namespace {

using value_test::Value;

// What the tests compare before and after a refused load.
struct GameSnapshot {
  // The fields span variables, globals, rooms, instance lists and the id map, so a load that
  // stopped halfway through any of these sections would change at least one of them.
  int32_t score;
  double gold;
  const CRoom* room;
  int32_t roomIndex;
  std::vector<int32_t> active;
  std::vector<int32_t> deactivated;
  // Positions of the active instances, in list order.
  std::vector<float> xs;
  int32_t idMapCount;
  int32_t heroListCount;
  bool operator==(const GameSnapshot&) const = default;
};

class GameSaveTest : public room_test::RoomFixture {
 protected:
  void SetUp() override {
    kvd::Room a, b;
    a.name = "rm_first";
    b.name = "rm_second";
    b.width = 800;
    ASSERT_TRUE(LoadRooms({a, b}, WAD_FV_CURRENT, {0, 1})) << Errors();
    // Three globals are registered before the flags are set up. Their number matters to an image:
    // a game with a different count refuses it.
    for (const char* name : {"gold", "bag", "config"}) {
      Variable_FindSlotForLoad(name, 0);
      Variable_AddGlobalName(name);
    }
    Variable_InitGlobalFlags();
    Room_SetLastInstanceId(100000);
  }
  void TearDown() override {
    // The queue is emptied before the buffers go, so no waiting load is left pointing at a deleted
    // one.
    Game_ClearLoadQueue();
    Buffer_DeleteAll();
    Variable_FreeGlobalFlags();
    Variable_ResetGameState();
  }

  static void SetGlobal(const char* name, Value value) {
    Variable_SetGlobalSlot(Variable_FindSlot(name), ARRAY_NO_INDEX, &value);
  }
  // Null when the global has not been set; Snapshot checks for that.
  static const RValue* Global(const char* name) { return g_GlobalObject->FindOwnMember(Variable_FindSlot(name)); }

  // [1, "two", [3]]
  static Value NestedArray() {
    Value inner = value_test::NewArray();
    // Each array is grown to its length first, so that ElementAt has an element to give.
    inner->arr->Grow(1);
    RValue_AssignReal(inner->arr->ElementAt(0), 3);
    Value outer = value_test::NewArray();
    outer->arr->Grow(3);
    RValue_AssignReal(outer->arr->ElementAt(0), 1);
    Value two = value_test::String("two");
    RValue_Assign(outer->arr->ElementAt(1), &two);
    RValue_Assign(outer->arr->ElementAt(2), &inner);
    return outer;
  }

  static void SetMember(CInstance* instance, const char* name, Value value) {
    instance->SetMemberValue(name, &value, 0);
  }

  // Room 0 is stored (persistent, one die); room 1 runs with two heroes (one with script
  // variables and a path) and a deactivated die.
  CRoom* BuildGame() {
    // Room 0 has to be entered and stored before room 1 becomes current, since the test needs one
    // stored room beside the running one.
    CRoom* stored = Enter(0);
    storedDie = stored->CreateInstanceAtDepth(5, 5, 0, 1);
    stored->StoreAsPersistent();
    CRoom* room = Enter(1);
    hero = room->CreateInstanceAtDepth(10, 20, 0, 0);
    hero->SetSpeed(3);
    hero->SetAlarm(2, 45);
    // Setting a path position gives the hero a path state, which the load must rebuild as well.
    hero->SetPathPosition(0.25f);
    // Cleared by hand so that it differs from the state of a newly created instance; a load that
    // merely created the hero again would show it visible.
    hero->instanceFlags &= ~INSTANCE_VISIBLE;
    SetMember(hero, "hp", value_test::Number(7));
    SetMember(hero, "name", value_test::String("Ada"));
    SetMember(hero, "dice", NestedArray());
    SetMember(hero, "stats", value_test::NewStruct());
    second = room->CreateInstanceAtDepth(30, 40, 5, 0);
    die = room->CreateInstanceAtDepth(50, 60, -10, 1);
    die->Deactivate();
    // Brings the room's lists in line with the deactivation, so the die is saved from the
    // deactivated list and expected back there.
    room->SyncActivation();
    SetGlobal("gold", value_test::Number(12));
    SetGlobal("bag", NestedArray());
    SetGlobal("config", value_test::NewStruct());
    g_VariableGameState.score = 5;
    g_VariableGameState.lives = 2;
    return room;
  }

  // The image of the running game in a new buffer.
  static int32_t SaveToNewBuffer() {
    // The buffer grows as needed, so 256 is a starting size and not a limit on the image.
    const int32_t index = Buffer_Create(256, buffer_grow, 1);
    EXPECT_TRUE(Game_SaveToBuffer(index));
    return index;
  }

  static GameSnapshot Snapshot() {
    // Gold reads -1 when the global is absent, which no test assigns. The last 0 is a placeholder
    // for the hero count filled in below.
    GameSnapshot s{g_VariableGameState.score, Global("gold") ? Global("gold")->real : -1, Run_CurrentRoom,
                   g_CurrentRoomIndex, {}, {}, {}, InstanceIdMap_Count(), 0};
    if (Run_CurrentRoom != nullptr) {
      s.active = room_test::Ids(Run_CurrentRoom->activeFirst);
      s.deactivated = room_test::Ids(Run_CurrentRoom->deactivatedFirst);
      for (const CInstance* at = Run_CurrentRoom->activeFirst; at != nullptr; at = at->roomNext) s.xs.push_back(at->x);
    }
    s.heroListCount = Object_Get(0)->allInstances.Count();
    return s;
  }

  // A buffer holding `bytes` as the image to load.
  static int32_t BufferOf(const std::vector<uint8_t>& bytes) {
    // An empty image still gets a buffer of one byte, with nothing written to it, so the load has
    // a real buffer to refuse.
    const int32_t index = Buffer_Create(int32_t(bytes.size() > 0 ? bytes.size() : 1), buffer_grow, 1);
    if (!bytes.empty()) Buffer_Get(index)->WriteBytes(bytes.data(), int32_t(bytes.size()), 1);
    return index;
  }

  static std::vector<uint8_t> BytesOf(int32_t index) {
    IBuffer* buffer = Buffer_Get(index);
    // Takes the used size and not the allocated one; the damage cases count offsets back from the
    // true end of the image.
    return std::vector<uint8_t>(buffer->Data(), buffer->Data() + buffer->UsedSize());
  }

  CInstance* hero = nullptr;
  CInstance* second = nullptr;
  CInstance* die = nullptr;
  CInstance* storedDie = nullptr;
};

TEST_F(GameSaveTest, ARoomWithInstancesGlobalsStructsAndArraysComesBackAsSaved) {
  BuildGame();
  // The ids are copied now because removing the instances leaves the four pointers unusable. After
  // the load the instances are found again by id.
  const int32_t heroId = hero->id, secondId = second->id, dieId = die->id, storedId = storedDie->id;
  const int32_t image = SaveToNewBuffer();

  // The game moves on: other values, instances gone and new ones made.
  Run_CurrentRoom->RemoveAllInstances();
  // This extra hero must be gone after the load: neither the active list nor the object's count of
  // 2 leaves room for it.
  Run_CurrentRoom->CreateInstanceAtDepth(1, 1, 0, 0);
  SetGlobal("gold", value_test::Number(0));
  g_VariableGameState.score = 99;

  // Loading takes two steps. This call just queues the buffer, and the state changes when
  // Game_ApplyQueuedLoad runs.
  ASSERT_TRUE(Game_LoadFromBuffer(image));
  EXPECT_EQ(g_VariableGameState.score, 99) << "a queued load waits for the frame";
  ASSERT_TRUE(Game_ApplyQueuedLoad());
  EXPECT_FALSE(Game_ApplyQueuedLoad()) << "the queue is empty once applied";
  EXPECT_NE(Buffer_Get(image), nullptr) << "a buffer load leaves the buffer to the game";

  // The room saved in, with its own settings, is current again; instances keep their ids.
  ASSERT_NE(Run_CurrentRoom, nullptr);
  EXPECT_EQ(g_CurrentRoomIndex, 1);
  // The current room must be the very object that the running-room table holds, not a second copy.
  EXPECT_EQ(Run_CurrentRoom, Room_GetRunning(1));
  EXPECT_EQ(Run_CurrentRoom->width, 800);
  EXPECT_EQ(room_test::Ids(Run_CurrentRoom->activeFirst), (std::vector<int32_t>{heroId, secondId}));
  EXPECT_EQ(room_test::Ids(Run_CurrentRoom->deactivatedFirst), (std::vector<int32_t>{dieId}));
  ASSERT_NE(Room_GetRunning(0), nullptr);
  EXPECT_EQ(room_test::Ids(Room_GetRunning(0)->activeFirst), (std::vector<int32_t>{storedId}));
  EXPECT_EQ(Instance_FindById(storedId), nullptr) << "a stored room's instances stay out of the id map";
  // The two are the hero and the second hero in room 1.
  EXPECT_EQ(Object_Get(0)->allInstances.Count(), 2) << "only the current room's active instances are listed";

  CInstance* loaded = Instance_FindById(heroId);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->object_index, 0);
  EXPECT_FLOAT_EQ(loaded->x, 10);
  EXPECT_FLOAT_EQ(loaded->speed, 3);
  EXPECT_EQ(loaded->GetAlarm(2), 45);
  ASSERT_NE(loaded->pathState, nullptr);
  EXPECT_FLOAT_EQ(loaded->pathState->path_position, 0.25f);
  EXPECT_EQ(loaded->instanceFlags & INSTANCE_VISIBLE, 0u) << "a visibility the game changed survives";
  EXPECT_EQ(loaded->FindMemberByName("hp")->real, 7.0);
  EXPECT_EQ(value_test::TextOf(loaded->FindMemberByName("name")), "Ada");
  const RValue* dice = loaded->FindMemberByName("dice");
  ASSERT_EQ(dice->kind, KIND_ARRAY);
  // The nested array [1, "two", [3]] is checked at its length, its string and its inner element,
  // so a flattened or shallow copy would fail.
  ASSERT_EQ(dice->arr->Length(), 3);
  EXPECT_EQ(value_test::TextOf(dice->arr->ElementAt(1)), "two");
  EXPECT_EQ(dice->arr->ElementAt(2)->arr->ElementAt(0)->real, 3.0);
  EXPECT_EQ(loaded->FindMemberByName("stats")->kind, KIND_STRUCT);
  ASSERT_NE(Instance_FindById(dieId), nullptr);

  EXPECT_EQ(g_VariableGameState.score, 5);
  EXPECT_EQ(g_VariableGameState.lives, 2);
  EXPECT_EQ(Global("gold")->real, 12.0);
  ASSERT_EQ(Global("bag")->kind, KIND_ARRAY);
  EXPECT_EQ(Global("bag")->arr->Length(), 3);
  EXPECT_EQ(Global("config")->kind, KIND_STRUCT) << "a struct comes back as a struct (the form keeps no members)";
}

TEST_F(GameSaveTest, ADamagedOrForeignImageIsRefusedAndTheGameStaysAsItWas) {
  BuildGame();
  const std::vector<uint8_t> good = BytesOf(SaveToNewBuffer());
  // The cases below patch and cut at fixed offsets, so the image must be larger than the header
  // they touch.
  ASSERT_GT(good.size(), 64u);
  // The running game differs from the image, so a half-applied load would show.
  hero->x = 111;
  g_VariableGameState.score = 42;
  SetGlobal("gold", value_test::Number(3));
  const GameSnapshot before = Snapshot();

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Copies the good image and overwrites four bytes at a byte offset, so each case has a single
  // fault and the rest of the image stays valid.
  auto withWord = [&](size_t at, uint32_t word) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + at, &word, 4);
    return bytes;
  };
  auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + long(length)); };
  // The header has the version at byte 0, the game's id at 4 and the pending room at 12, so a cut
  // at 10 ends inside it. The last eight bytes hold the virtual key magic and then the count.
  // Faults that late matter most: everything before them reads correctly, so the game stays
  // unchanged only if nothing is applied until the whole image has been checked.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"another version", withWord(0, 851)},
      {"another game", withWord(4, 7777)},
      {"a pending room that does not exist", withWord(12, 55)},
      {"cut in the header", cut(10)},
      {"cut in the globals", cut(120)},
      {"cut in the rooms", cut(good.size() - 100)},
      {"cut in the last section", cut(good.size() - 3)},
      {"a virtual key count past the end", withWord(good.size() - 4, 0x7FFFFFFF)},
      {"no virtual key magic", withWord(good.size() - 8, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t index = BufferOf(c.bytes);
    // Queueing succeeds even for a damaged image; its contents are judged when the load is
    // applied.
    ASSERT_TRUE(Game_LoadFromBuffer(index));
    EXPECT_FALSE(Game_ApplyQueuedLoad());
    EXPECT_TRUE(Snapshot() == before);
    // Looks the hero up by id, which shows that the id map still leads to the instance with the
    // changed position.
    EXPECT_FLOAT_EQ(Instance_FindById(hero->id)->x, 111);
    Buffer_Delete(index);
  }

  // The same image loads whole once it is intact.
  const int32_t index = BufferOf(good);
  // The refused loads must not leave the queue blocked, so an intact image is accepted and applied
  // straight after them.
  ASSERT_TRUE(Game_LoadFromBuffer(index));
  EXPECT_TRUE(Game_ApplyQueuedLoad());
  EXPECT_EQ(g_VariableGameState.score, 5);
}

TEST_F(GameSaveTest, AnotherNumberOfGlobalsIsTheFormatChangedErrorWithNothingApplied) {
  BuildGame();
  const int32_t image = SaveToNewBuffer();
  // The image was saved with three globals and the game now has four. The count alone is enough
  // for the refusal.
  Variable_FindSlotForLoad("extra", 0);
  Variable_AddGlobalName("extra");
  g_VariableGameState.score = 42;
  const GameSnapshot before = Snapshot();
  // Must exist before the load is applied, since the error is raised there and read back from this
  // object.
  value_test::ErrorCapture errors;
  ASSERT_TRUE(Game_LoadFromBuffer(image));
  EXPECT_FALSE(Game_ApplyQueuedLoad());
  EXPECT_EQ(errors.Last(), "Save game format has changed");
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(GameSaveTest, FileLoadsQueueOnceAndDeleteTheirOwnBuffer) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "kv_gamesave_file_loads";
  // Clears what an interrupted earlier run may have left, so the existence check below can only
  // see the file saved here.
  fs::remove_all(root);
  fs::create_directories(root / "save");
  fs::create_directories(root / "bundle");
  // The directory is passed with a trailing slash.
  LoadSave_OverrideSaveArea((root / "save").string().append("/").c_str());
  LoadSave_OverrideBundleDirectory((root / "bundle").string().append("/").c_str());

  BuildGame();
  Game_SaveToFile("slot1.sav");
  ASSERT_TRUE(fs::exists(root / "save" / "slot1.sav"));
  g_VariableGameState.score = 42;

  int32_t highest = 0, capacity = 0;
  // The base line for the buffer counts that follow; the test tracks ownership by how many buffers
  // are alive.
  const int32_t liveBefore = Buffer_CountLive(&highest, &capacity);
  Game_LoadFromFile("slot1.sav");
  Game_LoadFromFile("slot1.sav");  // refused: a file load is waiting; its buffer is deleted
  // One more than before: the first load keeps its buffer until it is applied, while the refused
  // one has already given its buffer back.
  EXPECT_EQ(Buffer_CountLive(&highest, &capacity), liveBefore + 1);
  const int32_t other = SaveToNewBuffer();
  EXPECT_FALSE(Game_LoadFromBuffer(other)) << "a waiting file load refuses a buffer load too";
  Game_LoadFromFile("missing.sav");  // nothing to read: the waiting load stays
  EXPECT_EQ(g_VariableGameState.score, 42);

  EXPECT_TRUE(Game_ApplyQueuedLoad());
  EXPECT_EQ(g_VariableGameState.score, 5);
  // Two extra buffers were alive, the waiting file's and `other`. Applying the load deletes the
  // first, so the one left is `other`, which TearDown removes.
  EXPECT_EQ(Buffer_CountLive(&highest, &capacity), liveBefore + 1) << "only the game's own buffer is left";

  // Null ends the overrides, so later tests do not use directories that are about to be deleted.
  LoadSave_OverrideSaveArea(nullptr);
  LoadSave_OverrideBundleDirectory(nullptr);
  fs::remove_all(root);
}

TEST_F(GameSaveTest, AQueuedBufferDeletedBeforeTheFrameLoadsNothing) {
  BuildGame();
  const int32_t image = SaveToNewBuffer();
  ASSERT_TRUE(Game_LoadFromBuffer(image));
  // The queue does not keep the buffer alive. Applying the load must notice that the buffer is
  // gone, return false and leave the score at 42.
  Buffer_Delete(image);
  g_VariableGameState.score = 42;
  EXPECT_FALSE(Game_ApplyQueuedLoad());
  EXPECT_EQ(g_VariableGameState.score, 42);
}

}  // namespace
