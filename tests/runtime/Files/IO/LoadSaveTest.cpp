#include <atomic>
#include <chrono>
#include <thread>

#include <unistd.h>

#include "IOTestSupport.h"
#include "runtime/Files/IO/LoadSave.h"
#include "runtime/Files/IO/LoadSaveFOpen.h"
#include "runtime/Platform/JobManager.h"

namespace io_test {
namespace {

class LoadSaveTest : public SandboxTest {};

std::string Take(uint8_t* block, int32_t size) {
  std::string bytes = block ? std::string(reinterpret_cast<char*>(block), size_t(size)) : "<null>";
  KV_FREE(block);
  return bytes;
}

TEST_F(LoadSaveTest, ReadsComeFromTheBundleOrTheSaveAreaByTheirRules) {
  WriteFile(Bundle("a.txt"), "bundle");
  WriteFile(Save("a.txt"), "save");
  WriteFile(Bundle("only_bundle.txt"), "b");
  int32_t size = -7;
  uint8_t* block = LoadSave_ReadFile("a.txt", &size);
  EXPECT_EQ(Take(block, size), "bundle");
  block = LoadSave_ReadSaveFile("a.txt", &size);
  EXPECT_EQ(Take(block, size), "save");
  EXPECT_TRUE(LoadSave_FileExists("only_bundle.txt"));
  EXPECT_FALSE(LoadSave_SaveFileExists("only_bundle.txt"));
  size = -7;
  EXPECT_EQ(LoadSave_ReadSaveFile("only_bundle.txt", &size), nullptr);
  EXPECT_EQ(size, -7);  // unchanged on failure

  char path[4096];
  EXPECT_TRUE(LoadSave_ResolveExistingPath(path, sizeof path, "a.txt"));
  EXPECT_EQ(std::string(path), Save("a.txt"));  // the save area first
  EXPECT_TRUE(LoadSave_ResolveExistingPath(path, sizeof path, "only_bundle.txt"));
  EXPECT_EQ(std::string(path), Bundle("only_bundle.txt"));
  EXPECT_FALSE(LoadSave_ResolveExistingPath(path, sizeof path, "nowhere.txt"));
  EXPECT_STREQ(path, "");
  // A directory is not a file.
  fs::create_directories(Save("folder"));
  EXPECT_FALSE(LoadSave_SaveFileExists("folder"));
  EXPECT_EQ(LoadSave_ReadSaveFile("folder", &size), nullptr);
}

TEST_F(LoadSaveTest, AnEmptyFileReadsAsOneZeroByteOfSizeZero) {
  WriteFile(Save("empty.bin"), "");
  int32_t size = -1;
  uint8_t* block = LoadSave_ReadSaveFile("empty.bin", &size);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(block[0], 0);
  KV_FREE(block);
}

TEST_F(LoadSaveTest, WritesMakeTheirFoldersAndReplaceTheFileWhole) {
  ASSERT_TRUE(LoadSave_WriteFile("deep/er/x.bin", "first version", 13));
  EXPECT_EQ(ReadFile(Save("deep/er/x.bin")), "first version");
  ASSERT_TRUE(LoadSave_WriteFile("deep/er/x.bin", "2nd", 3));
  EXPECT_EQ(ReadFile(Save("deep/er/x.bin")), "2nd");
  // Nothing but the file is left in its folder.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(Save("deep/er"))) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "x.bin");
  }
  EXPECT_EQ(entries, 1);

  const char* reason = nullptr;
  EXPECT_FALSE(LoadSave_WriteFile(Outside("x.bin").c_str(), "x", 1, &reason));
  EXPECT_FALSE(Exists(Outside("x.bin")));
  EXPECT_STRNE(reason, "");
  // A folder in the way: the write fails and leaves it alone.
  fs::create_directories(Save("taken"));
  EXPECT_FALSE(LoadSave_WriteFile("taken", "x", 1, &reason));
  EXPECT_TRUE(fs::is_directory(Save("taken")));
}

TEST_F(LoadSaveTest, OnlySaveAreaFilesAreDeleted) {
  WriteFile(Bundle("b.txt"), "b");
  WriteFile(Save("s.txt"), "s");
  EXPECT_FALSE(LoadSave_DeleteSaveFile("b.txt"));
  EXPECT_TRUE(Exists(Bundle("b.txt")));
  EXPECT_TRUE(LoadSave_DeleteSaveFile("s.txt"));
  EXPECT_FALSE(Exists(Save("s.txt")));
  EXPECT_FALSE(LoadSave_DeleteSaveFile("s.txt"));
}

TEST_F(LoadSaveTest, DirectoryTreesAreMadeLevelByLevelAndDeletedWithoutFollowingLinks) {
  EXPECT_TRUE(File_CreateDirectoryTree("/"));
  EXPECT_FALSE(File_CreateDirectoryTree("relative"));
  EXPECT_FALSE(File_CreateDirectoryTree(""));
  ASSERT_TRUE(File_CreateDirectoryTree(Save("s/a/b/").c_str()));
  EXPECT_TRUE(File_DirectoryExists(Save("s/a/b").c_str()));
  WriteFile(Save("s/a/b/file.txt"), "x");
  EXPECT_FALSE(File_CreateDirectoryTree(Save("s/a/b/file.txt/c").c_str()));

  WriteFile(Outside("keep/precious.txt"), "keep me");
  fs::create_directory_symlink(Outside("keep"), Save("s/a/link"));
  File_DeleteDirectoryTree(Save("s").c_str());
  EXPECT_FALSE(Exists(Save("s")));
  EXPECT_EQ(ReadFile(Outside("keep/precious.txt")), "keep me");
}

TEST_F(LoadSaveTest, AttributesComeFromTheSaveAreaThenTheBundle) {
  WriteFile(Save("s.txt"), "s");
  WriteFile(Bundle(".hidden"), "h");
  fs::create_directories(Bundle("dir"));
  EXPECT_EQ(File_GetAttributes("s.txt"), 0x20);
  EXPECT_EQ(File_GetAttributes(".hidden"), 0x22);
  EXPECT_EQ(File_GetAttributes("dir"), 0x10);
  EXPECT_EQ(File_GetAttributes("missing"), 0);
}

TEST_F(LoadSaveTest, AnAsynchronousReadDeliversTheFileOnAWorker) {
  WriteFile(Bundle("async.txt"), "later");
  JobManager jobs;
  jobs.Init(3);
  jobs.StartThreads();
  JobManager* saved = g_pJobManager;
  g_pJobManager = &jobs;
  struct Result {
    std::atomic<bool> done{false};
    std::string bytes;
  } result;
  auto callback = [](uint8_t* block, int32_t size, void* user) {
    auto* r = static_cast<Result*>(user);
    r->bytes = Take(block, size);
    r->done = true;
  };
  ASSERT_TRUE(LoadSave_ReadFileAsync("async.txt", callback, &result));
  EXPECT_FALSE(LoadSave_ReadFileAsync(nullptr, callback, &result));
  EXPECT_FALSE(LoadSave_ReadFileAsync("async.txt", nullptr, &result));
  for (int i = 0; i < 2000 && !result.done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  g_pJobManager = saved;
  ASSERT_TRUE(result.done);
  EXPECT_EQ(result.bytes, "later");
}

// Opening the save area removes the temporaries that interrupted saves of ended runs left, and
// nothing else: not those of live processes, not names of another form, not outside the area.
TEST_F(LoadSaveTest, OpeningTheSaveAreaRemovesOnlyStaleTemporaries) {
  const std::string dead = "999999999";  // above any process id the system hands out
  const std::string live = std::to_string(getpid());
  const std::string removed[] = {".save.dat." + dead + "-0.tmp", ".a.b.c." + dead + "-12.tmp",
                                 "slots/.slot1." + dead + "-3.tmp"};
  const std::string kept[] = {".save.dat." + live + "-0.tmp", ".save.dat.1-0.tmp",  // live
                              "save.dat." + dead + "-0.tmp",   // no leading dot
                              ".." + dead + "-0.tmp",          // no name
                              ".save." + dead + "-x.tmp",      // counter not a number
                              ".save." + dead + "0.tmp",       // no dash
                              ".save." + dead + "-0.tmpx", ".save." + dead + "-0.tmp.bak", "save.dat"};
  for (const std::string& name : removed) WriteFile(Save(name), "part");
  for (const std::string& name : kept) WriteFile(Save(name), "part");
  fs::create_directories(Save("temporaries_folder"));
  fs::create_directory(Save(".folder." + dead + "-0.tmp"));  // a folder of that name stays
  WriteFile(Outside(".save.dat." + dead + "-0.tmp"), "part");
  fs::create_directory_symlink(Outside(""), Save("linked"));  // links are not followed
  WriteFile(Bundle(".save.dat." + dead + "-0.tmp"), "part");

  EXPECT_EQ(LoadSave_SaveArea(), Save(""));
  for (const std::string& name : removed) EXPECT_FALSE(Exists(Save(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(Exists(Save(name))) << name;
  EXPECT_TRUE(Exists(Save(".folder." + dead + "-0.tmp")));
  EXPECT_TRUE(Exists(Outside(".save.dat." + dead + "-0.tmp")));
  EXPECT_TRUE(Exists(Bundle(".save.dat." + dead + "-0.tmp")));
}

}  // namespace
}  // namespace io_test
