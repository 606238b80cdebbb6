/*
 * Saves maps through the secure built-ins, to files in a temporary save folder and to buffers, and
 * loads them back. What is saved starts with an 80-character tag made from the machine's id,
 * followed by Base64 text, and a load gives -1 when the tag is not this machine's. The fixture
 * supplies the id through a fake source, so a test plays another machine by changing the id and
 * setting the source again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/Files/Base/Base64.h"
#include "runtime/Files/Buffer/Buffer_Manager.h"
#include "runtime/Files/Buffer/IBuffer.h"
#include "runtime/Files/Code/RValue.h"
#include "runtime/Files/Function/BuiltinTestSupport.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"

namespace {

namespace fs = std::filesystem;
using builtin_test::Find;
using value_test::Number;
using value_test::String;
using value_test::Value;

const char* g_MachineId = "machine-one";
// Hands out a fresh copy at each call, not the literal itself.
char* FakeMachineId() { return KVC_StrDup(g_MachineId); }

class DSSecureTest : public builtin_test::BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Buffer_InitLocks();
    // The process id in the name keeps test runs side by side out of each other's folder; anything
    // left under the same name is removed first.
    folder = fs::temp_directory_path() / ("kv-secure-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Resolving the path needs the folder to exist, so this follows its creation.
    folder = fs::canonical(folder);
    LoadSave_OverrideSaveArea(folder.c_str());
    // A test before this one may have left the other machine's id here.
    g_MachineId = "machine-one";
    DS_SetMachineIdSource(FakeMachineId);
  }
  void TearDown() override {
    DS_SetMachineIdSource(nullptr);
    LoadSave_OverrideSaveArea(nullptr);
    fs::remove_all(folder);
    BuiltinTest::TearDown();
  }
  std::string FileText(const char* name) {
    std::ifstream file(folder / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static std::string Tag() {
    char tag[kDsMachineTagLength + 1];
    DS_MachineTag(tag);
    return tag;
  }
  fs::path folder;
};

TEST_F(DSSecureTest, TheTagIsEightyLowerCaseHexDigitsPerMachine) {
  const std::string one = Tag();
  ASSERT_EQ(one.size(), 80u);
  EXPECT_EQ(one.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Tag(), one);
  g_MachineId = "machine-two";
  // Setting the source again after the id changes keeps the check independent of whether a tag is
  // kept between calls.
  DS_SetMachineIdSource(FakeMachineId);
  EXPECT_NE(Tag(), one);
  EXPECT_EQ(one.find("machine"), std::string::npos);
}

TEST_F(DSSecureTest, ASavedMapLoadsBackOnTheSameMachine) {
  Value map = Call("ds_map_create");
  Call("ds_map_add", {map, String("name"), String("hero")});
  Call("ds_map_add", {map, String("gold"), Number(120)});
  Value list = Call("ds_list_create");
  Call("ds_list_add", {list, Number(1), Number(2)});
  // Adding it as a list, not as a plain number, marks the entry, so the contents are saved too and
  // the loaded map gets a list of its own.
  Call("ds_map_add_list", {map, String("dice"), list});
  EXPECT_EQ(AsNumber(Call("ds_map_secure_save", {map, String("save.dat")})), 0);

  const std::string text = FileText("save.dat");
  EXPECT_EQ(text.substr(0, 80), Tag());
  EXPECT_EQ(text.find("hero"), std::string::npos);  // Base64, not plain text

  const int32_t loaded = int32_t(AsNumber(Call("ds_map_secure_load", {String("save.dat")})));
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(Find(loaded, "name").text, "hero");
  EXPECT_EQ(Find(loaded, "gold").number, 120);
  const auto dice = Find(loaded, "dice");
  ASSERT_EQ(dice.kind & DS_MARK_LIST, DS_MARK_LIST);
  EXPECT_EQ(DS_FindList(int32_t(dice.number))->count, 2);
}

TEST_F(DSSecureTest, AFileFromAnotherMachineOrWithoutATagLoadsAsMinusOne) {
  Value map = Call("ds_map_create");
  Call("ds_map_secure_save", {map, String("other.dat")});
  g_MachineId = "machine-two";
  DS_SetMachineIdSource(FakeMachineId);
  EXPECT_EQ(AsNumber(Call("ds_map_secure_load", {String("other.dat")})), -1);
  // The temporary stream closes at the end of the statement, so the three characters, fewer than a
  // tag needs, are on disk before the load.
  std::ofstream(folder / "short.dat") << "abc";
  EXPECT_EQ(AsNumber(Call("ds_map_secure_load", {String("short.dat")})), -1);
  EXPECT_EQ(AsNumber(Call("ds_map_secure_load", {String("absent.dat")})), -1);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(DSSecureTest, AMissingMapIsSavedAsAnEmptyObjectWithItsTerminator) {
  Call("ds_map_secure_save", {Number(12345), String("empty.dat")});
  const char json[] = "{ }";  // written with its zero byte
  char encoded[16];
  // sizeof counts the terminator: the four bytes become the eight characters eyB9AA==.
  Base64_Encode(json, sizeof json, encoded, sizeof encoded);
  EXPECT_EQ(FileText("empty.dat"), Tag() + encoded);
}

TEST_F(DSSecureTest, TheBufferFormsRoundTrip) {
  Value map = Call("ds_map_create");
  Call("ds_map_add", {map, String("k"), Number(7)});
  const int32_t buffer = Buffer_Create(16, 1, 1);
  Call("ds_map_secure_save_buffer", {map, Number(buffer)});
  IBuffer* target = Buffer_Get(buffer);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(target->Data()), 80), Tag());
  // Back to the start, where the tag lies, since saving has moved the buffer's position.
  target->Seek(0, 0);
  const int32_t loaded = int32_t(AsNumber(Call("ds_map_secure_load_buffer", {Number(buffer)})));
  ASSERT_GE(loaded, 0);
  EXPECT_EQ(Find(loaded, "k").number, 7);
  EXPECT_EQ(AsNumber(Call("ds_map_secure_load_buffer", {Number(buffer + 40)})), -1);
  Buffer_Delete(buffer);
}

}  // namespace
