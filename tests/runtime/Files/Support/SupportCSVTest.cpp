#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "DSTestSupport.h"
#include "runtime/Files/IO/LoadSaveDirectories.h"
#include "runtime/Files/Support/DSGrid.h"
#include "runtime/Files/Support/SupportVarious.h"

using namespace ds_test;
using namespace value_test;

namespace {

class SupportCSVTest : public DSTest {
 protected:
  // Writes the bytes to a file of its own and loads it.
  int32_t Load(const std::string& bytes) {
    const char* folder = std::getenv("TMPDIR");
    if (!path_.empty()) std::remove(path_.c_str());  // a case that loads twice leaves no file behind
    path_ = std::string(folder && *folder ? folder : "/tmp") + "/kv_csv_test_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(std::random_device{}()) + ".csv";
    FILE* file = std::fopen(path_.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file) {
      std::fwrite(bytes.data(), 1, bytes.size(), file);
      std::fclose(file);
    }
    LoadSave_OverrideSaveArea(folder && *folder ? folder : "/tmp");  // CSV files are read there
    return Support_LoadCSV(path_.c_str());
  }
  void TearDown() override {
    LoadSave_OverrideSaveArea(nullptr);
    if (!path_.empty()) std::remove(path_.c_str());
    DSTest::TearDown();
  }

 private:
  std::string path_;
};

// The grid's cells as rows of fields: "a,b|c,d" (numbers as "0").
std::string Cells(int32_t id) {
  const CDS_Grid* grid = DS_FindGrid(id);
  if (!grid) return "<none>";
  std::string out;
  for (int32_t y = 0; y < grid->height; ++y) {
    if (y) out += '|';
    for (int32_t x = 0; x < grid->width; ++x) {
      if (x) out += ',';
      const RValue* cell = grid->Cell(x, y);
      out += RValue_Kind(cell) == KIND_STRING ? TextOf(cell) : std::to_string(int(cell->real));
    }
  }
  return out;
}

}  // namespace

TEST_F(SupportCSVTest, LinesBecomeRowsWhateverTheLineBreaks) {
  for (const char* bytes : {"a,b\nc,d", "a,b\r\nc,d\r\n", "a,b\n\nc,d\n", "a,b\n\rc,d",
                            "\n\na,b\rc,d"}) {
    EXPECT_EQ(Cells(Load(bytes)), "a,b|c,d") << bytes;
  }
}

TEST_F(SupportCSVTest, TheFirstLineSetsTheWidth) {
  EXPECT_EQ(Cells(Load("a,b,c\n1,2,3,4\n")), "a,b,c|1,2,3");
  EXPECT_EQ(Cells(Load("a,b,c\nx\n")), "a,b,c|x,0,0");  // missing fields stay as they were
  EXPECT_EQ(Cells(Load("a,\n,b")), "a,|,b");  // empty fields are empty strings
}

TEST_F(SupportCSVTest, QuotedFields) {
  const struct {
    const char* bytes;
    const char* cells;
  } cases[] = {
      {"\"x,y\",z", "x,y,z"},        // the comma inside quotes does not separate
      {"\"say \"\"hi\"\"\",z", "say \"hi\",z"},
      {"a\"b\"c,z", "ab\"c,z"},      // a pair of quotes inside a field: the second stays
      {"\"\",z", ",z"},              // an empty quoted field
  };
  for (const auto& c : cases) {
    int32_t id = Load(c.bytes);
    ASSERT_EQ(DS_FindGrid(id)->width, 2) << c.bytes;
    EXPECT_EQ(Cells(id), c.cells) << c.bytes;
  }
}

TEST_F(SupportCSVTest, MissingOrEmptyFilesGiveMinusOne) {
  EXPECT_EQ(Support_LoadCSV("/nonexistent/kv/none.csv"), -1);
  EXPECT_EQ(Load(""), -1);
  EXPECT_EQ(Load("\r\n\n"), -1);
  EXPECT_EQ(g_DsGrids.count, 0);
}

TEST(SupportVariousDirectory, AppendsASeparatorUnlessThereIsOne) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/games/kv", "/games/kv/"},
      {"/games/kv/", "/games/kv/"},
      {"C:\\games\\", "C:\\games\\"},
      {"", "/"},
  };
  for (const auto& c : cases) {
    Value value = String("old");
    RValue_SetDirectory(&value.v, c.path);
    EXPECT_EQ(TextOf(&value.v), c.expected) << c.path;
  }
}
