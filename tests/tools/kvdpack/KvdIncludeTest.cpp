// Manifests split over several files: included keys read as the top manifest's own, slot records
// checked against their index, and errors that name the file they are in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/kvdpack/KvdManifestTestSupport.h"
#include "tools/kvdpack/KvdData.h"

namespace fs = std::filesystem;

namespace {

// Writes small sets of manifest files into a folder of their own and loads them through game.json,
// the top manifest. One test compares the packed bytes of a split manifest with those of a single
// one; the other checks which file an error is blamed on. SetUp must create the folder before
// Write is used, and TearDown removes it with everything in it.
class KvdInclude : public ::testing::Test {
 protected:
  void SetUp() override {
    // The empty extension makes the unique path usable as a folder name. The closing slash lets
    // the other methods simply append a file name.
    dir = kvd_test::UniqueTempPath("") + "/";
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) {
    // A failed assertion leaves just this helper; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(kvd::WriteFile(dir + name, std::vector<uint8_t>(text.begin(), text.end())));
  }
  bool Load(kvd::DataFile* d, std::string* error) { return kvd::LoadManifest(dir + "game.json", d, error); }
  std::string dir;
};

// The included files carry "index" and "comment" keys that one.json lacks, so equal bytes also
// show that neither key reaches the packed file.
TEST_F(KvdInclude, IncludedFilesBuildTheSameFileAsOneManifest) {
  Write("game.json", R"({"include": ["objects.json", "rooms.json"], "header": {"roomOrder": [0]}})");
  Write("objects.json", R"({"objects": [{"index": 0, "name": "obj_a", "comment": "the first"},
                                        {"index": 1, "name": "obj_b", "parent": 0}]})");
  Write("rooms.json", R"({"rooms": [{"index": 0, "name": "rm_a", "comment": "ours",
                                     "instances": [{"object": 1, "id": 100001}]}]})");
  Write("one.json", R"({"header": {"roomOrder": [0]},
                        "objects": [{"name": "obj_a"}, {"name": "obj_b", "parent": 0}],
                        "rooms": [{"name": "rm_a", "instances": [{"object": 1, "id": 100001}]}]})");
  kvd::DataFile split, one;
  std::string error;
  ASSERT_TRUE(Load(&split, &error)) << error;
  // The single manifest is loaded by its own path, since Load is tied to game.json.
  ASSERT_TRUE(kvd::LoadManifest(dir + "one.json", &one, &error)) << error;
  EXPECT_EQ(kvd::Build(split), kvd::Build(one));
}

TEST_F(KvdInclude, ErrorsNameTheFileTheyAreIn) {
  struct Case {
    const char* top;
    const char* part;
    const char* file;  // the file the message begins with
    const char* expected;
  };
  // An error belongs to the file that holds the bad entry: a kind given twice is blamed on the
  // included file, a malformed include list on game.json. Indices count from 0, so a second record
  // marked 2 is refused because it stands at 1.
  const Case cases[] = {
      {R"({"include": ["part.json"]})", R"({"unknownKind": []})", "part.json",
       "manifest: unknown key \"unknownKind\" (not a kind of data this builder packs)"},
      {R"({"include": ["part.json"], "objects": []})", R"({"objects": []})", "part.json",
       "\"objects\" is already given in"},
      {R"({"include": ["part.json"]})", R"({"include": ["other.json"]})", "part.json",
       "an included file cannot include others"},
      {R"({"include": ["part.json"]})", R"({"objects": [{"name": 3}]})", "part.json",
       "objects[0].name: expected a string"},
      {R"({"include": ["part.json"]})", R"({"objects": [{"index": 0}, {"index": 2}]})", "part.json",
       "objects[1].index: is 2 but the record is at 1"},
      {R"({"include": ["part.json"]})", R"({"rooms": [{"index": 0, "name": "r", "comment": 5}]})", "part.json",
       "rooms[0].comment: expected a string"},
      {R"({"include": ["absent.json"]})", R"({})", "absent.json", "cannot read the manifest"},
      {R"({"include": "part.json"})", R"({})", "game.json", "include: expected an array of file names"},
      {R"({"include": [], "rooms": [{"name": "r", "index": 1}]})", R"({})", "game.json",
       "rooms[0].index: is 1 but the record is at 0"},
  };
  for (const Case& c : cases) {
    // Both files are rewritten for each case, so no text is left from the one before. absent.json
    // is never written, which is what its case relies on.
    Write("game.json", c.top);
    Write("part.json", c.part);
    kvd::DataFile d;
    std::string error;
    EXPECT_FALSE(Load(&d, &error)) << c.top << " + " << c.part;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the message begins with the full path and a colon.
    EXPECT_EQ(error.rfind(dir + c.file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
