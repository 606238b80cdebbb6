/*
 * Saves buffers to disk and loads them back, with plain file streams as the independent side that
 * writes or inspects the files. The fixture makes a temporary folder for the running test, points
 * the save area at it, and undoes both afterwards. Load takes a file offset, a count and a buffer
 * offset, and the buffer's kind decides what happens to bytes beyond its end. Failures are checked
 * through the return value and, for Save, the console text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BufferTestSupport.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "tests/support/FileBytes.h"

namespace {

class BufferFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("kv_buffer_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    LoadSave_OverrideSaveArea(folder_.string().c_str());  // buffer files live in the save area
  }
  void TearDown() override {
    LoadSave_OverrideSaveArea(nullptr);
    std::filesystem::remove_all(folder_);
  }

  std::string PathOf(const char* name) const { return (folder_ / name).string(); }
  // Binary mode keeps the bytes as given. The stream is a temporary, so the file is closed when
  // the statement ends and can be loaded right after.
  void WriteFile(const char* name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }
  std::string ReadFile(const char* name) const {
    return test_files::ReadFile(PathOf(name));
  }

  std::filesystem::path folder_;
};

}  // namespace

TEST_F(BufferFileTest, SaveWritesExactlyTheUsedBytesAndLoadGivesThemBack) {
  Buffer_Standard buffer(64, buffer_fixed, 4);
  WriteInt(buffer, buffer_u8, 1);
  WriteInt(buffer, buffer_u32, 0xDEADBEEF);
  buffer.WriteString("end");
  const std::string path = PathOf("save.bin");
  ASSERT_TRUE(buffer.Save(path.c_str(), 0, -1));
  // With alignment 4 the u8 sits at 0, the u32 at 4 to 7, and "end" with its terminator at 8 to
  // 11. That makes 12 used bytes, not the size of 64.
  EXPECT_EQ(ReadFile("save.bin").size(), 12u);

  Buffer_Standard loaded;
  ASSERT_TRUE(loaded.Load(path.c_str(), 0, -1, 0));
  ASSERT_EQ(loaded.UsedSize(), 12);
  EXPECT_EQ(std::memcmp(loaded.Data(), buffer.Data(), 12), 0);
  EXPECT_EQ(loaded.Position(), 0);

  ASSERT_TRUE(buffer.Save(path.c_str(), 4, 2));  // a range of used bytes
  // The u32 is stored low byte first from offset 4, so the two bytes are EF and BE.
  EXPECT_EQ(ReadFile("save.bin"), std::string("\xEF\xBE", 2));
  Buffer_Standard empty(8, buffer_fixed, 1);
  // Saving nothing still succeeds and empties the file left by the previous save.
  ASSERT_TRUE(empty.Save(path.c_str(), 0, -1));
  EXPECT_EQ(ReadFile("save.bin"), "");
}

TEST_F(BufferFileTest, LoadFollowsEachKindsEndRule) {
  WriteFile("ten.bin", "0123456789");
  const std::string path = PathOf("ten.bin");

  Buffer_Standard grow(4, buffer_grow, 1);
  // Ten bytes placed at offset 6 need 6 + 10 = 16.
  ASSERT_TRUE(grow.Load(path.c_str(), 0, -1, 6));
  EXPECT_EQ(grow.Size(), 16);
  EXPECT_EQ(grow.UsedSize(), 16);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(grow.Data()) + 6, 10), "0123456789");

  Buffer_Standard fixed(8, buffer_fixed, 1);
  std::memset(fixed.Data(), '-', 8);
  ASSERT_TRUE(fixed.Load(path.c_str(), 0, -1, 6));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed.Data()), 8), "------01");
  ASSERT_TRUE(fixed.Load(path.c_str(), 0, -1, 8));  // at the end: nothing, but still true
  ASSERT_TRUE(fixed.Load(path.c_str(), 7, 100, 0));  // the count is clipped to the file
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed.Data()), 3), "789");

  Buffer_Standard wrap(4, buffer_wrap, 1);
  // The 0 goes to offset 3, 1 to 4 go to 0 to 3, and the 5 goes to 0, replacing the 1.
  ASSERT_TRUE(wrap.Load(path.c_str(), 0, 6, -1));  // offset -1 is 3
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wrap.Data()), 4), "5234");
}

TEST_F(BufferFileTest, LoadRefusesUrlsAndMissingFiles) {
  Buffer_Standard buffer;
  EXPECT_FALSE(buffer.Load("http://example.invalid/a.bin", 0, -1, 0));
  EXPECT_FALSE(buffer.Load("https://example.invalid/a.bin", 0, -1, 0));
  EXPECT_FALSE(buffer.Load(PathOf("missing.bin").c_str(), 0, -1, 0));
  EXPECT_FALSE(buffer.Load(folder_.string().c_str(), 0, -1, 0));  // a folder is no file
  EXPECT_EQ(buffer.Size(), 0);
}

// A failed save says which file and why.
TEST_F(BufferFileTest, FailedSaveIsReportedOnTheConsole) {
  Buffer_Standard buffer(4, buffer_fixed, 1);
  WriteInt(buffer, buffer_u32, 1);
  DebugConsoleCapture console;
  WriteFile("plain", "x");
  const std::string unreachable = PathOf("plain/file.bin");  // a file where a folder must be
  EXPECT_FALSE(buffer.Save(unreachable.c_str(), 0, -1));
  EXPECT_NE(console.text.find(unreachable), std::string::npos) << console.text;
  EXPECT_NE(console.text.find("Not a directory"), std::string::npos) << console.text;

  // The folder's path is a prefix of the unreachable path, so without clearing, the first message
  // would satisfy the next search.
  console.text.clear();
  const std::string folderAsFile = folder_.string();
  EXPECT_FALSE(buffer.Save(folderAsFile.c_str(), 0, -1));
  EXPECT_NE(console.text.find(folderAsFile), std::string::npos) << console.text;
  // The failed save must not leave a temporary file beside its target.
  EXPECT_FALSE(std::filesystem::exists(folderAsFile + ".tmp"));
}
