// The vector sprite reader on data made by the test writer: good data makes the frames, box and
// masks it describes; every bad count, index, offset count and mask run, and every cut of the
// data, leaves the sprite without vector data and says so on the debug console, naming the
// field when it is a bound or mask size no sprite can have. Gradient samples at and past their
// records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Files/Sprite/Sprite.h"
#include "runtime/Files/Sprite/VectorSprite.h"
#include "runtime/Platform/Console.h"
#include "runtime/Platform/ConsoleTestSupport.h"
#include "tests/support/TestVectorData.h"

namespace {

// Word positions in the data of one solid 4-vertex shape placed once (no fringe).
constexpr size_t kItemCount = 2, kFillStyle = 16, kLineStyle = 17, kFringeOffsets = 24, kTriangle = 37,
                 kFrameCount = 42, kMaskCount = 47, kMaskWidth = 48, kMaskHeight = 49, kObjectItem = 56;

// Loads go into one sprite for the whole test, so a later load also shows what becomes of the data
// an earlier one left there.
class VectorSpriteReadTest : public ::testing::Test {
 protected:
  // The console is a global, so the old one is kept and put back in TearDown; otherwise later
  // tests would write to a destroyed LineConsole. The name is set because the expected messages
  // contain it.
  void SetUp() override {
    saved_ = g_DebugConsole;
    g_DebugConsole = &debug;
    sprite.name = "spr_vector";
  }
  void TearDown() override {
    sprite.FreeVectorData();
    g_DebugConsole = saved_;
  }
  // One rectangle of 8 by 4 as a single item, placed once in a single frame. The word positions at
  // the top hold only for this layout, so a change here moves them.
  static std::vector<uint8_t> Good() {
    return vector_test::Build({{{{0, 0, 8, 4}}, 0xFF00FF00u}}, {{0, 1, 0}}, 8, 4);
  }
  // Overwrites one 32-bit word, counted from the start of the data: word 2 is bytes 8 to 11. The
  // word must lie within the vector, as nothing checks it. memcpy avoids a misaligned write
  // through a cast pointer.
  static void SetWord(std::vector<uint8_t>& bytes, size_t word, uint32_t value) {
    std::memcpy(&bytes[word * 4], &value, 4);
  }
  bool Load(const std::vector<uint8_t>& bytes) {
    return Vector_Load(&sprite, bytes.data(), uint32_t(bytes.size()), 0, 0, false);
  }

  LineConsole debug;
  CSprite sprite;

 private:
  tagIConsole* saved_ = nullptr;
};

TEST_F(VectorSpriteReadTest, GoodDataMakesItsFramesAndBox) {
  ASSERT_EQ(Good().size(), 80u * 4) << "the word positions above assume this layout";
  ASSERT_TRUE(Load(Good()));
  ASSERT_NE(sprite.vector, nullptr);
  EXPECT_EQ(sprite.frameCount, 1);
  EXPECT_EQ(sprite.width, 8);
  EXPECT_EQ(sprite.height, 4);
  ASSERT_EQ(sprite.vector->itemCount, 1);
  const VectorSubshape& s = sprite.vector->items[0].groups[0].subshapes[0];
  EXPECT_EQ(s.fillVertexCount, 4);
  EXPECT_EQ(s.fillTriangleCount, 2);
  // The right edge at 8 pixels is 8 * 20 = 160 twips.
  EXPECT_EQ(s.fillVertices[2], 160.0f) << "coordinates stay in twips";
  EXPECT_TRUE(debug.lines.empty());
}

TEST_F(VectorSpriteReadTest, BadCountsAndIndicesLeaveNoVectorData) {
  struct Case {
    const char* what;
    size_t word;
    uint32_t value;
  };
  // Most values sit just past a limit: with four vertices, corner 4 is the first bad one, and with
  // one item, object item 1 is. The item count 0x40000000 is chosen for its size: that many 4-byte
  // words are 2^32 bytes, which wraps to 0 in 32 bits, so a size check done in 32 bits would let
  // it through. Line style 0 is bad here because the group has no line styles at all.
  const Case cases[] = {
      {"more items than the data holds", kItemCount, 0x40000000u},
      {"a negative item count", kItemCount, 0xFFFFFFFFu},
      {"a fill style past the group's", kFillStyle, 1},
      {"a fill style below -1", kFillStyle, uint32_t(-2)},
      {"a line style where the group has none", kLineStyle, 0},
      {"more fringe offsets than vertices", kFringeOffsets, 5},
      {"a triangle corner past the vertices", kTriangle, 4},
      {"more frames than the data holds", kFrameCount, 1000},
      {"an object of an item not there", kObjectItem, 1},
      {"an object of a negative item", kObjectItem, uint32_t(-1)},
      {"masks of no width", kMaskCount, 1},
  };
  for (const Case& c : cases) {
    debug.lines.clear();
    ASSERT_TRUE(Load(Good())) << "good data first, so a failure also drops what was there";
    std::vector<uint8_t> bytes = Good();
    SetWord(bytes, c.word, c.value);
    EXPECT_FALSE(Load(bytes)) << c.what;
    EXPECT_EQ(sprite.vector, nullptr) << c.what;
    EXPECT_EQ(sprite.frameCount, 0) << c.what;
    // Comparing the whole list proves that the bad load wrote one line, without a field name, and
    // that the good load before it wrote none.
    EXPECT_EQ(debug.lines, std::vector<std::string>{"invalid vector data in spr_vector\n"}) << c.what;
  }
}

TEST_F(VectorSpriteReadTest, BoundsAndMasksASpriteCannotHaveAreRefusedNamingTheField) {
  // The data is patched as 32-bit words, so a float goes in as its bit pattern, not as a converted
  // number.
  const auto bits = [](float v) {
    uint32_t word;
    std::memcpy(&word, &v, 4);
    return word;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<size_t, uint32_t>> words;
    const char* field;
    size_t masks = 0;  // empty run lists appended
  };
  // 1e36 and -4e9 both lie outside the range of a 32-bit int, where converting a float is
  // undefined, so they have to be refused before any conversion. The mask width 16385 is one more
  // than the 16384 used in the last case. There the sides pass, but one mask has 2^28 bits and
  // nine have 2415919104, more than a signed 32-bit count holds.
  const Case cases[] = {
      {"a right bound past any int", {{kFrameCount + 2, bits(1e36f)}}, "frame bounds"},
      {"a top bound far below the origin", {{kFrameCount + 3, bits(-4e9f)}}, "frame bounds"},
      {"a mask wider than any sprite", {{kMaskCount, 1}, {kMaskWidth, 16385}, {kMaskHeight, 1}}, "collision mask size", 1},
      {"masks of more bits than any sprite", {{kMaskCount, 9}, {kMaskWidth, 16384}, {kMaskHeight, 16384}},
       "collision mask size", 9},
  };
  for (const Case& c : cases) {
    debug.lines.clear();
    std::vector<uint8_t> bytes = Good();
    for (const auto& [word, value] : c.words) SetWord(bytes, word, value);
    // Four zero bytes per mask are a run count of 0. With them the data is long enough, so the
    // refusal comes from the mask size and not from a missing run list.
    bytes.insert(bytes.end(), 4 * c.masks, 0);
    EXPECT_FALSE(Load(bytes)) << c.what;
    EXPECT_EQ(sprite.vector, nullptr) << c.what;
    EXPECT_EQ(debug.lines, std::vector<std::string>{std::string("invalid vector data in spr_vector: bad ") + c.field + "\n"})
        << c.what;
  }
}

TEST_F(VectorSpriteReadTest, MaskRunsFillTheMaskAndNoRunGoesPastIt) {
  std::vector<uint8_t> bytes = Good();
  SetWord(bytes, kMaskCount, 1);
  SetWord(bytes, kMaskWidth, 4);
  SetWord(bytes, kMaskHeight, 2);
  // The first four bytes are the run count, 1, low byte first. In a run byte the top bit gives the
  // pixel value and the low seven bits the length less one, so 0x81 sets 1 + 1 = 2 pixels.
  const uint8_t runs[] = {1, 0, 0, 0, 0x81};  // one byte: two set pixels; the rest clear
  bytes.insert(bytes.end(), runs, runs + sizeof runs);
  ASSERT_TRUE(Load(bytes));
  ASSERT_EQ(sprite.maskCount, 1);
  // Pixels fill a byte from its top bit, so two set pixels give 0xC0. A row of four pixels takes a
  // whole byte, which puts the second row in bits[1].
  EXPECT_EQ(sprite.masks[0].bits[0], 0xC0);
  EXPECT_EQ(sprite.masks[0].bits[1], 0x00);
  EXPECT_EQ(sprite.width, 4) << "the masks' size is the sprite's";
  EXPECT_EQ(sprite.height, 2);

  // 0x88 stands for 8 + 1 = 9 pixels, while the mask has 4 * 2 = 8.
  bytes.back() = 0x88;  // nine pixels of an eight-pixel mask
  EXPECT_FALSE(Load(bytes));
  EXPECT_EQ(sprite.vector, nullptr);
  EXPECT_EQ(debug.lines, std::vector<std::string>{"invalid vector data in spr_vector\n"});

  // 0x87 is exactly eight pixels and fits again, which leaves the count as the only fault. Word 80
  // is the run count, the first word after the 320 bytes of Good(); it now asks for two bytes
  // where one is left.
  bytes.back() = 0x87;
  SetWord(bytes, 80, 2);  // a run list longer than the data left
  EXPECT_FALSE(Load(bytes));
}

TEST_F(VectorSpriteReadTest, EveryCutOfTheDataIsRefused) {
  const std::vector<uint8_t> good = vector_test::Build(
      {{{{0, 0, 8, 4}, {2, 2, 6, 4}}, 0xFF0000FFu, false, 0, true}}, {{0, 1, 0}, {0, 2, 0, 4, 0}}, 8, 4);
  // Starts at one byte because empty data is tried on its own below. The loop stops one byte short
  // of the full size, so even a single missing byte must be noticed.
  for (size_t n = 1; n < good.size(); ++n) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
    EXPECT_FALSE(Load(cut)) << n << " of " << good.size() << " bytes";
  }
  // One line per refused cut. This has to be counted before the loads below, since the console is
  // not cleared in between.
  EXPECT_EQ(debug.lines.size(), good.size() - 1);
  EXPECT_TRUE(Load(good));
  // The good load just before gave the sprite vector data, so the null check after this shows that
  // a load without data drops it too.
  EXPECT_FALSE(Vector_Load(&sprite, nullptr, 0, 0, 0, false)) << "no data";
  EXPECT_EQ(sprite.vector, nullptr);
}

TEST(VectorGradientTest, SamplesBlendBetweenRecordsAndHoldPastTheEnds) {
  const VectorGradientRecord records[] = {{64, 0xFF0000FFu}, {192, 0x00FF0000u}};
  EXPECT_EQ(VectorGradient_Sample(records, 2, 0), 0xFF0000FFu) << "before the first record";
  EXPECT_EQ(VectorGradient_Sample(records, 2, 64), 0xFF0000FFu);
  // 128 lies (128 - 64) / (192 - 64) = 0.5 of the way. The channels are blended one by one and
  // rounded down: 255 * 0.5 = 127.5 becomes 0x7F.
  EXPECT_EQ(VectorGradient_Sample(records, 2, 128), 0x7F7F007Fu) << "half way";
  EXPECT_EQ(VectorGradient_Sample(records, 2, 192), 0x00FF0000u);
  EXPECT_EQ(VectorGradient_Sample(records, 2, 255), 0x00FF0000u) << "after the last record";
  EXPECT_EQ(VectorGradient_Sample(records, 2, 400), 0x00FF0000u) << "ratios are clamped";
  EXPECT_EQ(VectorGradient_Sample(records, 2, -5), 0xFF0000FFu);
  // The distance between these records is 0, so a blend would divide by zero; the first record's
  // colour is expected instead.
  const VectorGradientRecord same[] = {{100, 0x11111111u}, {100, 0x22222222u}};
  EXPECT_EQ(VectorGradient_Sample(same, 2, 100), 0x11111111u) << "two records at one ratio";
  EXPECT_EQ(VectorGradient_Sample(records, 0, 100), 0u) << "no records";
  EXPECT_EQ(VectorGradient_Sample(nullptr, 2, 100), 0u);
}

}  // namespace
