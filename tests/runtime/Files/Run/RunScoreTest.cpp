// The high-score table and "hiscore.dat": order of places, the file's round trip, and loading
// files that are wrong, too short, or carry a name longer than allowed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/Files/IO/IOTestSupport.h"
#include "runtime/Files/Run/RunScore.h"

namespace {

// Appends four bytes, lowest first, whatever the byte order of the machine: 257 becomes 01 01 00
// 00.
void PutU32(std::string* out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(char(uint8_t(v >> shift)));
}

// A file of the given entries (name, value); the size word holds `size` or the real size.
std::string ScoreFile(const std::vector<std::pair<std::string, int32_t>>& entries,
                      int64_t size = -1) {
  std::string out = "HISC";
  // Holds the place of the size word at offset 4, which can be filled only once all entries are
  // in.
  PutU32(&out, 0);
  for (const auto& [name, value] : entries) {
    // The length counts the name without its padding, so "a" stores 1 and then takes up four
    // bytes.
    PutU32(&out, uint32_t(name.size()));
    out += name;
    while (out.size() % 4 != 0) out.push_back(char(0xF0));
    PutU32(&out, uint32_t(value));
  }
  // A negative `size` selects the real one: ten one-letter names give 8 + 10 * 12 = 128.
  const uint32_t stored = size >= 0 ? uint32_t(size) : uint32_t(out.size());
  for (int i = 0; i < 4; ++i) out[4 + i] = char(uint8_t(stored >> (8 * i)));
  return out;
}

class RunScoreTest : public io_test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    HighScore_Clear();
    HighScore_Load();  // no file: cleared, unchanged
  }
  void TearDown() override {
    // The table outlives the fixture, so it is emptied here to keep rows from reaching the next
    // test.
    HighScore_Clear();
    SandboxTest::TearDown();
  }
  std::vector<std::string> Table() {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < HIGHSCORE_COUNT; ++i)
      rows.push_back(std::string(HighScore_Name(i)) + "=" + std::to_string(HighScore_Value(i)));
    return rows;
  }
};

TEST_F(RunScoreTest, AnEqualValueGoesAfterAndTooSmallAValueChangesNothing) {
  EXPECT_EQ(Table()[0], "<nobody>=0");
  HighScore_Add("ann", 50);
  HighScore_Add("bob", 70);
  // Equal to ann's 50, so cat goes below her: bob 70, ann 50, cat 50, which makes the last added
  // place 2.
  HighScore_Add("cat", 50);
  EXPECT_EQ(HighScore_LastAdded(), 2);
  EXPECT_EQ(Table()[0], "bob=70");
  EXPECT_EQ(Table()[1], "ann=50");
  EXPECT_EQ(Table()[2], "cat=50") << "placed after the equal value";
  // Each value beats those before it and enters at the top, so the three older rows are pushed out
  // and 109 down to 100 remain.
  for (int i = 0; i < 10; ++i) HighScore_Add("top", 100 + i);
  EXPECT_EQ(Table()[9], "top=100") << "the tenth drops out";
  const std::vector<std::string> full = Table();
  // 100 equals the last row and would go after it, past the end of the table.
  HighScore_Add("low", 100);
  HighScore_Add("lower", 3);
  EXPECT_EQ(Table(), full) << "no entry is smaller than these";
  // Places outside the table read as an empty name and 0.
  EXPECT_EQ(std::string(HighScore_Name(10)), "");
  EXPECT_EQ(HighScore_Value(-1), 0);
}

TEST_F(RunScoreTest, TheTableRoundTripsThroughItsFile) {
  HighScore_Add("z\xC3\xA9ro", 12);
  HighScore_Add("four", 400);
  HighScore_Add("", 7);  // an unnamed entry is stored with length 0 and value 0
  ASSERT_TRUE(HighScore_Changed());
  HighScore_Save();
  EXPECT_FALSE(HighScore_Changed());
  const std::string bytes = ReadFile(Save("hiscore.dat"));
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "HISC");
  EXPECT_EQ(uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8, int(bytes.size()));
  EXPECT_EQ(bytes.find(char(0xF0)), 8u + 12 + 4 + 5) << "\"four\" needs no padding, the five bytes after it do";
  const std::vector<std::string> saved = Table();
  // Emptied first, so that the rows seen after the load can come only from the file.
  HighScore_Clear();
  HighScore_Load();
  std::vector<std::string> loaded = Table();
  EXPECT_EQ(loaded[0], "four=400");
  EXPECT_EQ(loaded[1], "z\xC3\xA9ro=12");
  EXPECT_EQ(loaded[2], "=0");
  EXPECT_EQ(loaded[3], "<nobody>=0");
  EXPECT_FALSE(HighScore_Changed());
  HighScore_Save();  // unchanged: nothing written
  EXPECT_EQ(ReadFile(Save("hiscore.dat")), bytes);
}

// A bad header or a size word above the file's length rejects everything, while a bad entry keeps
// the rows before it. A name length over the limit leaves its place with an empty name and 0, but
// an entry cut off by the end of the file leaves its place as it was. The cuts fall at 8 + 24 + 6
// = 38 bytes, inside the padding of "c", and at 8 + 12 + 10 = 30, halfway through the value of
// "b".
TEST_F(RunScoreTest, UnsoundFilesLoadUpToTheirFirstBadEntry) {
  const std::vector<std::pair<std::string, int32_t>> ten = {
      {"a", 10}, {"b", 9}, {"c", 8}, {"d", 7}, {"e", 6}, {"f", 5}, {"g", 4}, {"h", 3}, {"i", 2}, {"j", 1}};
  const std::string good = ScoreFile(ten);
  std::string longName = ScoreFile({{"a", 10}, {std::string(257, 'x'), 9}, {"c", 8}});
  std::string exactly256 = ScoreFile({{std::string(256, 'y'), 5}});
  std::string badHeader = good;
  // One letter in the wrong case is enough to refuse the file.
  badHeader[0] = 'h';
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> firstThree;
  } kCases[] = {
      {"sound", good, {"a=10", "b=9", "c=8"}},
      {"bad header", badHeader, {"<nobody>=0", "<nobody>=0", "<nobody>=0"}},
      {"stored size above the bytes", ScoreFile(ten, int64_t(good.size()) + 1), {"<nobody>=0", "<nobody>=0", "<nobody>=0"}},
      {"name length 257", longName, {"a=10", "=0", "<nobody>=0"}},
      {"name length 256", exactly256, {std::string(256, 'y') + "=5", "<nobody>=0", "<nobody>=0"}},
      // The size word claims only the header, so a cut file passes the size check; entries that
      // run past the bytes stop the load.
      {"truncated in a name", good.substr(0, 8 + 2 * 12 + 6).replace(4, 4, std::string("\x08\0\0\0", 4)), {"a=10", "b=9", "<nobody>=0"}},
      {"truncated in a value", good.substr(0, 8 + 12 + 10).replace(4, 4, std::string("\x08\0\0\0", 4)), {"a=10", "<nobody>=0", "<nobody>=0"}},
      {"huge name length", ScoreFile({{"a", 1}}).replace(8, 4, "\xFF\xFF\xFF\x7F"), {"=0", "<nobody>=0", "<nobody>=0"}},
      {"header only", std::string("HISC\x04\0\0\0", 8), {"<nobody>=0", "<nobody>=0", "<nobody>=0"}},
  };
  for (const auto& c : kCases) {
    HighScore_Clear();
    // Added and cleared again, so that a load that stops early would show any remains of an older
    // row.
    HighScore_Add("dirty", 1);
    HighScore_Clear();
    WriteFile(Save("hiscore.dat"), c.bytes);
    HighScore_Load();
    const std::vector<std::string> t = Table();
    EXPECT_EQ(std::vector<std::string>(t.begin(), t.begin() + 3), c.firstThree) << c.what;
    EXPECT_FALSE(HighScore_Changed()) << c.what;
  }
}

TEST_F(RunScoreTest, AFailedSaveKeepsTheTableChangedForTheNextTry) {
  // A folder where the file should be: the write cannot replace it.
  std::filesystem::create_directories(Save("hiscore.dat"));
  HighScore_Add("kept", 5);
  HighScore_Save();
  EXPECT_TRUE(HighScore_Changed()) << "nothing was saved";
  EXPECT_TRUE(debug.Has("High scores not saved")) << debug.text;
  // This call deletes a folder only while it is empty, so the failed save must have left nothing
  // inside.
  std::filesystem::remove(Save("hiscore.dat"));
  // Nothing was added since the failure, so this save writes only because the table still counts
  // as changed.
  HighScore_Save();
  EXPECT_FALSE(HighScore_Changed());
  EXPECT_EQ(ReadFile(Save("hiscore.dat")).substr(0, 4), "HISC");
}

}  // namespace
