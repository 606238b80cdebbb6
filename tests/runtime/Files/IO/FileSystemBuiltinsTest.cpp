/*
 * Runs the script functions for files, folders, searches, file names, CSV tables and the
 * environment against real temporary content. Lookups see both the save area and the bundle,
 * whereas changes reach the save area alone: bundle files survive a delete, and targets outside
 * are refused. Return values differ between functions, so each test pins down its own: file_delete
 * and file_rename give 1 for success, file_copy gives 0 for success and -1 for failure.
 */
#include <algorithm>

#include "IOTestSupport.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/DSTables.h"

namespace io_test {
namespace {

class FileSystemTest : public FileBuiltinTest {};

TEST_F(FileSystemTest, OnlySaveAreaFilesAreDeletedOrRenamed) {
  WriteFile(Bundle("b.txt"), "bundle");
  WriteFile(Save("s.txt"), "save");
  WriteFile(Save("taken.txt"), "taken");
  EXPECT_EQ(Real(Call("file_exists", {S("b.txt")})), 1);
  EXPECT_EQ(Real(Call("file_exists", {S("s.txt")})), 1);
  EXPECT_EQ(Real(Call("file_exists", {S("none.txt")})), 0);

  // file_exists has just found this file in the bundle, but deleting looks only in the save area
  // and returns 0.
  EXPECT_EQ(Real(Call("file_delete", {S("b.txt")})), 0);
  EXPECT_TRUE(Exists(Bundle("b.txt")));

  Value renamed = Call("file_rename", {S("b.txt"), S("c.txt")});
  // A missing source gives undefined, while a refused target gives 0; a caller can tell the two
  // apart.
  EXPECT_EQ(RValue_Kind(&renamed.v), KIND_UNDEFINED);  // not in the save area: nothing happens
  EXPECT_EQ(Real(Call("file_rename", {S("s.txt"), S("taken.txt")})), 0);  // never replaces
  EXPECT_EQ(ReadFile(Save("taken.txt")), "taken");
  // The source must survive both refused renames, because the next rename still needs it.
  EXPECT_EQ(Real(Call("file_rename", {S("s.txt"), S(Outside("s.txt"))})), 0);
  EXPECT_EQ(Real(Call("file_rename", {S("s.txt"), S("moved.txt")})), 1);
  EXPECT_EQ(ReadFile(Save("moved.txt")), "save");

  EXPECT_EQ(Real(Call("file_delete", {S("moved.txt")})), 1);
  EXPECT_FALSE(Exists(Save("moved.txt")));
}

TEST_F(FileSystemTest, CopyReadsTheSaveAreaOrTheBundleAndWritesIntoTheSaveArea) {
  WriteFile(Bundle("src.txt"), "from the bundle");
  // The folder "copies" does not exist yet; the copy creates it.
  EXPECT_EQ(Real(Call("file_copy", {S("src.txt"), S("copies/dst.txt")})), 0);
  EXPECT_EQ(ReadFile(Save("copies/dst.txt")), "from the bundle");
  EXPECT_EQ(Real(Call("file_copy", {S("none.txt"), S("x.txt")})), -1);
  EXPECT_TRUE(debug.Has("Unable to open source file none.txt\n"));
  EXPECT_EQ(Real(Call("file_copy", {S("src.txt"), S(Outside("x.txt"))})), -1);
  EXPECT_TRUE(debug.Has("Unable to open destination file "));
  EXPECT_FALSE(Exists(Outside("x.txt")));
}

TEST_F(FileSystemTest, DirectoriesAreMadeFoundAndDestroyedInTheSaveArea) {
  // Creates the missing parents as well, and the destroy of "a" further down removes the whole
  // tree.
  EXPECT_EQ(Real(Call("directory_create", {S("a/b/c")})), 1);
  EXPECT_TRUE(fs::is_directory(Save("a/b/c")));
  EXPECT_EQ(Real(Call("directory_exists", {S("a/b")})), 1);
  fs::create_directories(Bundle("levels"));
  EXPECT_EQ(Real(Call("directory_exists", {S("levels")})), 1);
  EXPECT_EQ(Real(Call("directory_exists", {S("nowhere")})), 0);
  EXPECT_EQ(Real(Call("directory_create", {S(Outside("made"))})), 0);
  EXPECT_FALSE(Exists(Outside("made")));
  Call("directory_destroy", {S("a")});
  EXPECT_FALSE(Exists(Save("a")));
  Call("directory_destroy", {S("levels")});  // the bundle's folder is not the save area's
  EXPECT_TRUE(Exists(Bundle("levels")));
  WriteFile(Save("f.txt"), "x");
  // The second argument is a mask: of the bits 0x30 asked for, this plain file has only 0x20.
  EXPECT_EQ(Real(Call("file_attributes", {S("f.txt"), N(0x30)})), 0x20);
}

class FileFindTest : public FileBuiltinTest {
 protected:
  // Runs one complete search and returns its names. Empty text marks the end of the search. The
  // names are sorted because the order in which they are found is not part of what is tested.
  std::vector<std::string> List(const char* mask, double attributes) {
    std::vector<std::string> names;
    for (std::string name = Text(Call("file_find_first", {S(mask), N(attributes)}));
         !name.empty(); name = Text(Call("file_find_next"))) {
      names.push_back(name);
    }
    Call("file_find_close");
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileFindTest, NamesComeFromTheSaveAreaAndTheBundleOnceEach) {
  WriteFile(Save("one.txt"), "1");
  WriteFile(Save("two.dat"), "2");
  WriteFile(Save(".hidden.txt"), "h");
  WriteFile(Bundle("one.txt"), "1");
  WriteFile(Bundle("three.txt"), "3");
  fs::create_directories(Save("folder.txt"));
  using Names = std::vector<std::string>;
  struct Case {
    const char* mask;
    double attributes;
    Names expected;
  };
  // With 0, hidden files are listed and folders are not. 0x10 adds folders to the files, but 0x2
  // narrows the result to the hidden file. one.txt exists in both places and appears once. The ?
  // stands for exactly one character, so "t?o.*" finds two.dat but not three.txt.
  const Case cases[] = {
      {"*.txt", 0, {".hidden.txt", "one.txt", "three.txt"}},
      {"*.txt", 0x10, {".hidden.txt", "folder.txt", "one.txt", "three.txt"}},
      {"*", 0, {".hidden.txt", "one.txt", "three.txt", "two.dat"}},
      {"*.*", 0x2, {".hidden.txt"}},
      {"t?o.*", 0, {"two.dat"}},
      {"none*", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(List(c.mask, c.attributes), c.expected) << c.mask << " " << c.attributes;
  }
  EXPECT_EQ(Text(Call("file_find_next")), "");  // no search after close
}

TEST_F(FileSystemTest, FileNamesSplitOnEitherSeparator) {
  WriteFile(Save("saved.txt"), "s");
  WriteFile(Bundle("bundled.txt"), "b");
  struct Case {
    const char* function;
    std::string path;
    std::string expected;
  };
  // The extension starts at the last dot of the last part, so the dot in "a.dir/file" does not
  // count. Without a separator, filename_path looks the file up and returns the folder that holds
  // it, or empty text if it is found nowhere. filename_dir gives the same without the final
  // separator, hence the substr.
  const Case cases[] = {
      {"filename_name", "a/b\\c.txt", "c.txt"},
      {"filename_name", "plain", "plain"},
      {"filename_ext", "a/b.c/d.tar.gz", ".gz"},
      {"filename_ext", "a.dir/file", ""},
      {"filename_drive", "C:\\x", "C:"},
      {"filename_drive", "/x", ""},
      {"filename_path", "a\\b/c.txt", "a\\b/"},
      {"filename_path", "", ""},
      {"filename_path", "saved.txt", Save("")},
      {"filename_path", "bundled.txt", Bundle("")},
      {"filename_path", "nowhere.txt", ""},
      {"filename_dir", "a\\b/c.txt", "a\\b"},
      {"filename_dir", "saved.txt", Save("").substr(0, Save("").size() - 1)},
      {"filename_dir", "nowhere.txt", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(Call(c.function, {S(c.path)})), c.expected) << c.function << " " << c.path;
  }
  // Each row holds the name and the new extension, then the expected name in the first half of the
  // second pair; its other half is unused. The old extension is removed with its dot, and a dot is
  // added only when the name had none: "a.txt" with "ini" gives "aini", but "a" with "ini" gives
  // "a.ini".
  const std::pair<const char*, const char*> changes[][2] = {
      {{"a.txt", ".ini"}, {"a.ini", ""}},
      {{"a.txt", "ini"}, {"aini", ""}},
      {{"a", "ini"}, {"a.ini", ""}},
      {{"a", ".ini"}, {"a.ini", ""}},
      {{"a", ""}, {"a", ""}},
      {{"dir.d/a", "x"}, {"dir.d/a.x", ""}},
  };
  for (const auto& change : changes) {
    EXPECT_EQ(Text(Call("filename_change_ext", {S(change[0].first), S(change[0].second)})),
              change[1].first)
        << change[0].first << " " << change[0].second;
  }
}

TEST_F(FileSystemTest, LoadCsvReadsTheSaveAreaThenTheBundle) {
  WriteFile(Bundle("table.csv"), "a,b\n\"x,y\",z\n");
  WriteFile(Save("empty.csv"), "");
  const int32_t id = int32_t(Real(Call("load_csv", {S("table.csv")})));
  ASSERT_GE(id, 0);
  CDS_Grid* grid = DS_FindGrid(id);
  ASSERT_NE(grid, nullptr);
  // Cell takes the column first and then the row. The quoted comma stays inside the cell and
  // starts no new column.
  EXPECT_EQ(Text(grid->Cell(0, 1)), "x,y");
  EXPECT_EQ(Text(grid->Cell(1, 1)), "z");
  // An empty file gives -1 just like a missing one, so no empty grid is made; only the wrong type
  // raises an error.
  EXPECT_EQ(Real(Call("load_csv", {S("empty.csv")})), -1);
  EXPECT_EQ(Real(Call("load_csv", {S("missing.csv")})), -1);
  EXPECT_EQ(Real(Call("load_csv", {N(1)})), -1);
  EXPECT_EQ(errors.Last(), "load_csv - parameter should be a filename");
  // The grid belongs to the global tables and would otherwise outlive the test.
  DS_DestroyAll();
}

TEST_F(FileSystemTest, ParametersAndEnvironmentVariables) {
  // An index before the first or far beyond the last parameter gives empty text.
  EXPECT_EQ(Text(Call("parameter_string", {N(-1)})), "");
  EXPECT_EQ(Text(Call("parameter_string", {N(1e6)})), "");
  EXPECT_GE(Real(Call("parameter_count")), 0);
  EXPECT_EQ(Text(Call("environment_get_variable", {S("KV_SURELY_NOT_SET_ANYWHERE")})), "");
  // Relies on PATH being set where the tests run.
  EXPECT_NE(Text(Call("environment_get_variable", {S("PATH")})), "");
}

}  // namespace
}  // namespace io_test
