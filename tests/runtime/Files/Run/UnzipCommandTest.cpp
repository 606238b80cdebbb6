// Command_Unzip over small archives made here with libzip, extracted into the sandbox's save area:
// files and folders, the entry count, an archive that does not open, and the entries whose names
// would lead outside the destination.
#include <zip.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/Files/IO/IOTestSupport.h"
#include "runtime/Files/Run/RunCommandUnzip.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;  // name, bytes ("/" ending: a folder)

// Writes an archive of the entries; the texts live until the archive is closed.
void MakeArchive(const std::string& path, const Entries& entries) {
  // A failed ASSERT_ returns from this helper only, so the calling test goes on and its own checks
  // then fail on the missing archive.
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : entries) {
    // The empty check comes first because back() on an empty string is undefined. A folder's bytes
    // are never looked at.
    if (!name.empty() && name.back() == '/') {
      ASSERT_GE(zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8), 0) << name;
      continue;
    }
    // The last argument, 0, leaves the bytes with the caller: libzip neither copies nor frees
    // them, and reads them only in zip_close.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_NE(source, nullptr);
    // Once added, the source belongs to the archive, so it is not freed here.
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
  }
  // The file is written only now; until this call the entries are just pending changes.
  ASSERT_EQ(zip_close(archive), 0);
}

class UnzipCommandTest : public io_test::SandboxTest {};

TEST_F(UnzipCommandTest, FilesAreWrittenWithTheirFoldersAndEveryEntryCounts) {
  MakeArchive(Save("pack.zip"), {{"readme.txt", "dice"}, {"levels/", ""}, {"levels/one.txt", "floor 1"},
                                 {"deep/er/two.txt", "floor 2"}, {"empty.txt", ""}});
  // Two files in folders, one at the top, the folder entry and the empty file make 5, so the
  // result is the number of entries and not of files written.
  EXPECT_EQ(Command_Unzip(Save("pack.zip").c_str(), Save("out").c_str()), 5);
  EXPECT_EQ(ReadFile(Save("out/readme.txt")), "dice");
  EXPECT_EQ(ReadFile(Save("out/levels/one.txt")), "floor 1");
  // No entry names deep/ or deep/er/, so both folders have to be made from the file's own path.
  EXPECT_EQ(ReadFile(Save("out/deep/er/two.txt")), "floor 2");
  EXPECT_FALSE(Exists(Save("out/empty.txt")));  // size 0 entries are skipped
}

TEST_F(UnzipCommandTest, AnArchiveThatDoesNotOpenGivesNothing) {
  WriteFile(Save("broken.zip"), "not a zip at all");
  EXPECT_EQ(Command_Unzip(Save("broken.zip").c_str(), Save("out").c_str()), 0);
  EXPECT_EQ(Command_Unzip(Save("missing.zip").c_str(), Save("out").c_str()), 0);
  EXPECT_TRUE(debug.Has("Unable to open " + Save("missing.zip") + " for decompression\n"));
  // Neither failed call may leave even an empty destination folder behind.
  EXPECT_FALSE(Exists(Save("out")));
}

TEST_F(UnzipCommandTest, EntriesLeadingOutsideTheDestinationAreRefused) {
  MakeArchive(Save("evil.zip"), {{"../escaped.txt", "x"},
                                 {"levels/../../escaped2.txt", "x"},
                                 {"..\\escaped3.txt", "x"},
                                 {"/tmp/kv_unzip_absolute.txt", "x"},
                                 {"kept..name.txt", "kept"}});
  // Refused entries count too: four refused and one kept give 5, so the result does not tell
  // whether everything was written.
  EXPECT_EQ(Command_Unzip(Save("evil.zip").c_str(), Save("out").c_str()), 5);
  EXPECT_FALSE(Exists(Save("escaped.txt")));
  EXPECT_FALSE(Exists(Save("escaped2.txt")));
  EXPECT_FALSE(Exists(Save("escaped3.txt")));
  EXPECT_FALSE(Exists(Save("out/../escaped3.txt")));
  EXPECT_FALSE(Exists("/tmp/kv_unzip_absolute.txt"));
  // Two dots inside a longer name are no step upwards, so a plain search for ".." would wrongly
  // refuse this entry.
  EXPECT_EQ(ReadFile(Save("out/kept..name.txt")), "kept");
  EXPECT_TRUE(debug.Has("UNZIP: Refused entry outside the destination: ../escaped.txt\n"));
}

TEST(UnzipEntryNameTest, OnlyNamesInsideTheFolderAreSafe) {
  struct Case {
    const char* name;
    bool safe;
  };
  // ".." is refused only as a whole part between slashes of either kind, even where the path would
  // end up inside again, as in a/../b. A leading slash, a drive letter and the empty name are
  // refused as well.
  for (const Case& c : {Case{"a.txt", true}, Case{"dir/a.txt", true}, Case{"a..b", true}, Case{"..a/b", true},
                        Case{"./a", true}, Case{"..", false}, Case{"../a", false}, Case{"a/../b", false},
                        Case{"a/..", false}, Case{"a\\..\\b", false}, Case{"/a", false}, Case{"\\a", false},
                        Case{"C:/a", false}, Case{"c:a", false}, Case{"", false}}) {
    EXPECT_EQ(Unzip_IsSafeEntryName(c.name), c.safe) << c.name;
  }
}

}  // namespace
