/*
 * Runs the asynchronous buffer saves and loads through their builtin handlers, with the save area
 * and the bundle redirected to temporary folders. Save and Load queue requests, Begin and End join
 * several into one, and Pass() carries them out and delivers the events. The tests then look at
 * the files, the buffers, the reported errors and the event maps, which SaveLoadEvents picks out
 * of everything delivered. Results may only be checked after Pass().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Files/Buffer/AsyncSaveLoad.h"
#include "runtime/Files/Buffer/BufferTypes.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/ArgumentReaders.h"
#include "runtime/Files/IO/AsyncTestSupport.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"

namespace {

namespace fs = std::filesystem;
using value_test::Number;
using value_test::String;
using value_test::Value;

// A folder of its own under the temporary folder, removed with everything in it.
struct TempFolder {
  fs::path path;
  explicit TempFolder(const char* name) {
    // The process id keeps test programs that run at the same time out of each other's folders.
    path = fs::temp_directory_path() /
           (std::string("kv-async-") + name + "-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(path);
    fs::create_directories(path);
    // canonical() needs an existing path, so it comes after the creation. It resolves symbolic
    // links, which the system's temporary folder may contain, so absolute names built from path
    // are in resolved form.
    path = fs::canonical(path);
  }
  ~TempFolder() { fs::remove_all(path); }
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  // An ofstream creates a file but not its folders.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class AsyncSaveLoadTest : public async_test::AsyncTest {
 protected:
  void SetUp() override {
    AsyncTest::SetUp();
    Buffer_InitLocks();
    // The folders are members of the fixture, so they exist before SetUp and outlast TearDown.
    LoadSave_OverrideSaveArea(save.path.c_str());
    LoadSave_OverrideBundleDirectory(bundle.path.c_str());
  }
  void TearDown() override {
    // The reset comes before the deletion because a queued load holds a reference on its buffer.
    AsyncSaveLoad_Reset();
    for (int32_t buffer : buffers) Buffer_Delete(buffer);
    LoadSave_OverrideSaveArea(nullptr);
    LoadSave_OverrideBundleDirectory(nullptr);
    AsyncTest::TearDown();
  }

  using Handler = void (*)(RValue*, KVObjectBase*, KVObjectBase*, int32_t, RValue*);
  // Calls a handler as a script would. The Values behind arguments stay alive until the handler
  // returns, so the plain RValue copies in args remain usable. The result starts as undefined,
  // which is what remains if a handler sets none.
  static Value Run(Handler handler, std::initializer_list<Value> arguments) {
    std::vector<RValue> args;
    for (const Value& argument : arguments) args.push_back(argument.v);
    Value result;
    RValue_InitUndefined(&result.v);
    BuiltinCallScope scope("buffer_async", static_cast<int32_t>(args.size()));
    handler(&result.v, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
    return result;
  }
  // With size -1 the save runs to the last used byte. The result is the request id, or -1 while a
  // group is open, when End returns the id instead.
  int32_t Save(int32_t buffer, const char* name, int32_t offset = 0, int32_t size = -1) {
    return int32_t(AsNumber(
        Run(F_BUFFER_Save_Async, {Number(buffer), String(name), Number(offset), Number(size)})));
  }
  int32_t Load(int32_t buffer, const char* name, int32_t offset = 0, int32_t size = -1) {
    return int32_t(AsNumber(
        Run(F_BUFFER_Load_Async, {Number(buffer), String(name), Number(offset), Number(size)})));
  }
  void Begin(const char* group) { Run(F_BUFFER_Async_Group_Begin, {String(group)}); }
  int32_t End() { return int32_t(AsNumber(Run(F_BUFFER_Async_Group_End, {}))); }

  int32_t NewBuffer(const std::string& bytes, int32_t kind = buffer_grow) {
    // An empty string still gets a buffer of size 1. The write leaves the position behind the
    // bytes, so tests that want the start must seek, and the index is recorded for TearDown to
    // delete.
    const int32_t index = Buffer_Create(int32_t(bytes.size() > 0 ? bytes.size() : 1), kind, 1);
    Buffer_Get(index)->WriteBytes(bytes.data(), int32_t(bytes.size()), 1);
    buffers.push_back(index);
    return index;
  }
  // The maps of the Other 72 events delivered so far.
  std::vector<async_test::MapCopy> SaveLoadEvents() const {
    std::vector<async_test::MapCopy> maps;
    for (const auto& event : delivered) {
      if (event.number == AsyncEvent_SaveLoad) maps.push_back(event.map);
    }
    return maps;
  }

  TempFolder save{"save"};
  TempFolder bundle{"bundle"};
  std::vector<int32_t> buffers;
};

TEST_F(AsyncSaveLoadTest, ASaveWritesTheBytesOfTheCallInTheNextPass) {
  const int32_t buffer = NewBuffer("hello world");
  const int32_t id = Save(buffer, "f.bin");
  ASSERT_GE(id, 0);
  // Without the seek the write would append to the grow buffer instead of changing the bytes
  // already handed to the save.
  Buffer_Get(buffer)->Seek(0, 0);
  Buffer_Get(buffer)->WriteBytes("HELLO", 5, 1);  // later changes do not reach the file
  // The call only queues the request. Outside a group the file goes into the folder "default".
  EXPECT_FALSE(fs::exists(save.path / "default" / "f.bin"));
  Pass();
  EXPECT_EQ(ReadFile(save.path / "default" / "f.bin"), "hello world");
  const auto events = SaveLoadEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("id").number, id);
  EXPECT_EQ(events[0].at("status").number, 1);
  EXPECT_EQ(events[0].at("error").number, 0);
}

TEST_F(AsyncSaveLoadTest, ARangeIsClampedToTheUsedBytes) {
  const int32_t buffer = NewBuffer("0123456789");
  Save(buffer, "part", 4, 3);
  // Only 3 bytes follow offset 7, so 500 is cut to 3. Offset 50 lies beyond the 10 used bytes and
  // leaves nothing to write.
  Save(buffer, "tail", 7, 500);
  Save(buffer, "none", 50, -1);
  Pass();
  EXPECT_EQ(ReadFile(save.path / "default" / "part"), "456");
  EXPECT_EQ(ReadFile(save.path / "default" / "tail"), "789");
  EXPECT_EQ(ReadFile(save.path / "default" / "none"), "");
  EXPECT_EQ(SaveLoadEvents().size(), 3u);
}

TEST_F(AsyncSaveLoadTest, ALoadGrowsAGrowBufferAndHoldsItUntilTheEvent) {
  WriteFile(save.path / "default" / "data.bin", "file contents");
  const int32_t buffer = NewBuffer("x");
  Buffer_Get(buffer)->Seek(0, 0);
  // The file decides the final size, not the request: 100000 bytes are asked for, but the buffer
  // grows from 1 to the 13 bytes the file holds.
  const int32_t id = Load(buffer, "data.bin", 0, 100000);
  EXPECT_EQ(Buffer_Get(buffer)->AsyncRefCount(), 1);
  // The lambda refers to the local buffer, which is valid because events are delivered inside
  // Pass() below.
  onEvent = [&](const async_test::Delivered&) {
    EXPECT_EQ(Buffer_Get(buffer)->AsyncRefCount(), 0);  // released before the handlers run
  };
  Pass();
  IBuffer* target = Buffer_Get(buffer);
  // Stops here on a wrong size, as the next line reads 13 bytes from the data pointer.
  ASSERT_EQ(target->Size(), 13);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target->Data()), 13), "file contents");
  EXPECT_EQ(target->Position(), 0);
  const auto events = SaveLoadEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("id").number, id);
  EXPECT_EQ(events[0].at("status").number, 1);
}

TEST_F(AsyncSaveLoadTest, AMissingFileGivesStatusZeroAndLeavesTheBuffer) {
  const int32_t buffer = NewBuffer("keep");
  // A failed load still completes: it delivers its event and gives back its reference on the
  // buffer.
  Load(buffer, "missing.bin");
  Pass();
  ASSERT_EQ(SaveLoadEvents().size(), 1u);
  EXPECT_EQ(SaveLoadEvents()[0].at("status").number, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Buffer_Get(buffer)->Data()), 4), "keep");
  EXPECT_EQ(Buffer_Get(buffer)->AsyncRefCount(), 0);
}

TEST_F(AsyncSaveLoadTest, AGroupIsOneRequestOneFolderAndOneEvent) {
  const int32_t a = NewBuffer("AAA");
  const int32_t b = NewBuffer("BBB");
  // The group name becomes the folder of its files, in place of "default".
  Begin("slot1");
  EXPECT_EQ(Save(a, "a"), -1);
  EXPECT_EQ(Save(b, "b"), -1);
  const int32_t id = End();
  ASSERT_GE(id, 0);
  Pass();
  EXPECT_EQ(ReadFile(save.path / "slot1" / "a"), "AAA");
  EXPECT_EQ(ReadFile(save.path / "slot1" / "b"), "BBB");
  const auto events = SaveLoadEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("id").number, id);
  // The group is closed again: the next save is a request of its own.
  EXPECT_GE(Save(a, "c"), 0);
}

TEST_F(AsyncSaveLoadTest, GroupMistakesAreReported) {
  const int32_t buffer = NewBuffer("z");
  // The steps below share one group state, so their order matters. A refused begin opens nothing,
  // which is why the first End finds no matching begin.
  Begin("has space");
  EXPECT_EQ(errors.Last(), "Group name should not contain whitespace or slash characters.");
  Begin("a/b");
  EXPECT_EQ(errors.Last(), "Group name should not contain whitespace or slash characters.");
  End();
  EXPECT_EQ(errors.Last(), "no matching buffer_group_begin");
  Begin("g");
  // The second begin is refused and "g" stays open, still empty, for the End that follows.
  Begin("g2");
  EXPECT_EQ(errors.Last(), "only one buffer group at a time");
  EXPECT_EQ(End(), -1);
  EXPECT_EQ(errors.Last(), "no content in group to save");
  // The first request sets the direction of the group, so the save after it is refused.
  Load(buffer, "x");
  EXPECT_EQ(Save(buffer, "y"), -1);
  EXPECT_EQ(errors.Last(), "mixing async save and loads in the same group");
  // Index 99 is not a live buffer, yet the mixing error is reported, so the group is checked
  // before the buffer. Outside a group the same call reports the index.
  Run(F_BUFFER_Save_Async, {Number(99), String("n"), Number(0), Number(-1)});
  EXPECT_EQ(errors.Last(), "mixing async save and loads in the same group");
  EXPECT_GE(End(), 0);  // the group stayed open after the empty end
  Pass();
  Run(F_BUFFER_Save_Async, {Number(99), String("n"), Number(0), Number(-1)});
  EXPECT_EQ(errors.Last(), "Illegal Buffer Index 99");
}

TEST_F(AsyncSaveLoadTest, ALoadGroupMixingBundleAndSaveFilesIsRefused) {
  WriteFile(bundle.path / "shipped.bin", "from the bundle");
  const int32_t a = NewBuffer("a");
  const int32_t b = NewBuffer("b");
  Begin("mixed");
  // No file named "saved.bin" exists in the bundle, so it counts as save data, while "shipped.bin"
  // is found only in the bundle.
  Load(a, "saved.bin");
  Load(b, "shipped.bin");
  EXPECT_EQ(End(), -1);
  EXPECT_EQ(errors.Last(), "Do not mix buffer loads from bundle and savedata in one group.");
  // The refused group gives back the references its loads had taken, and no request is left for
  // Pass() to deliver.
  EXPECT_EQ(Buffer_Get(a)->AsyncRefCount(), 0);
  EXPECT_EQ(Buffer_Get(b)->AsyncRefCount(), 0);
  Pass();
  EXPECT_TRUE(SaveLoadEvents().empty());
}

TEST_F(AsyncSaveLoadTest, AbsoluteNamesSkipTheGroupFolderButNotTheSandbox) {
  const int32_t buffer = NewBuffer("abs");
  const std::string inside = (save.path / "direct.bin").string();
  TempFolder elsewhere("outside");
  const std::string outside = (elsewhere.path / "escape.bin").string();
  Save(buffer, inside.c_str());
  Save(buffer, outside.c_str());
  // Two steps up from "default" lead out of the save area into its parent folder, where the check
  // below looks for the file.
  Save(buffer, "../../escape-up.bin");
  Pass();
  EXPECT_EQ(ReadFile(inside), "abs");
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists(save.path.parent_path() / "escape-up.bin"));
  const auto events = SaveLoadEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].at("status").number, 0);  // newest first: the ".." name, refused
  EXPECT_EQ(events[1].at("status").number, 0);
  EXPECT_EQ(events[2].at("status").number, 1);
}

TEST_F(AsyncSaveLoadTest, GroupOptionsAnswerByTheirTable) {
  const std::pair<const char*, double> options[] = {
      {"subtitle", 1},     {"showdialog", 1},   {"ps4_titleid", 1},
      {"savepadindex", 0}, {"accountindex", 0}, {"no_such_option", 0},
  };
  // The unknown name comes last in the table so that its message is the last debug line. Its
  // answer of 0 is the same as for "savepadindex", so only the message tells them apart.
  for (const auto& [name, answer] : options) {
    EXPECT_EQ(AsNumber(Run(F_BUFFER_Async_Group_Option, {String(name), Number(3)})), answer)
        << name;
  }
  EXPECT_EQ(debug.lines.back(),
            "unknown option no_such_option passed to F_BUFFER_Async_Group_Option\n");
}

}  // namespace
