// The compact page formats ("fioq", "2zoq"), the page decoders behind the page layer's hooks,
// and the decode jobs.
#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ImageTestEncoders.h"
#include "runtime/Files/Graphics_API/CompactImage.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/GraphicsHooks.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Platform/JobManager.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds small compact, bzip2-wrapped, PNG and RAW blobs in memory and checks what the decoders
// make of them, from single ops up to whole pages. The compact blobs are written op by op, so the
// expected pixels can be worked out by hand, and damaged variants must be refused. Later tests
// send the same kinds of blob through the graphics hooks, which have to be installed first, and
// through decode jobs that report to a callback. Decoded buffers belong to the caller and go back
// with KV_FREE. Tests that change the global texture scale or job manager put it back, since later
// tests share them.
Bytes Fioq(int width, int height, const Bytes& ops) {
  // The header is 12 bytes: the magic, then width and height as 16-bit little-endian values, then
  // four zero bytes. A width of 300 is stored as 0x2C, 0x01. The ops start at byte 12.
  Bytes b = {'f', 'i', 'o', 'q', uint8_t(width), uint8_t(width >> 8), uint8_t(height),
             uint8_t(height >> 8), 0, 0, 0, 0};
  for (uint8_t op : ops) b.push_back(op);
  return b;
}

// Wraps a blob in the compressed form. The outer size is passed separately from the inner blob's
// own, so a test can make the two disagree.
Bytes Bzoq(int width, int height, const Bytes& inner) {
  // bzip2 can make tiny input larger; its documented worst case is the input plus 1% plus 600
  // bytes, which this size covers.
  std::vector<char> packed(inner.size() * 2 + 600);
  unsigned int packedSize = unsigned(packed.size());
  // packedSize goes in as the buffer's capacity and comes back as the length of the stream.
  EXPECT_EQ(BZ_OK, BZ2_bzBuffToBuffCompress(packed.data(), &packedSize,
                                            const_cast<char*>(reinterpret_cast<const char*>(
                                                inner.data())),
                                            unsigned(inner.size()), 9, 0, 0));
  const uint32_t n = uint32_t(inner.size());
  // Bytes 8 to 11 hold the size before compression, little-endian, and the bzip2 stream follows at
  // byte 12.
  Bytes b = {'2', 'z', 'o', 'q', uint8_t(width), uint8_t(width >> 8), uint8_t(height),
             uint8_t(height >> 8), uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16),
             uint8_t(n >> 24)};
  for (unsigned i = 0; i < packedSize; ++i) b.push_back(uint8_t(packed[i]));
  return b;
}

// The outcome of one decode; after a refusal ok stays false and pixels stays empty.
struct Decoded {
  std::vector<uint32_t> pixels;  // bytes r, g, b, a packed little-endian
  int width = -1, height = -1;
  bool ok = false;
};

// Copies the pixels out and frees the decoder's buffer, so callers have nothing to release.
Decoded Decode(const Bytes& blob) {
  Decoded d;
  uint8_t* p = CompactImage_Decode(blob.data(), uint32_t(blob.size()), &d.width, &d.height);
  if (!p) return d;
  d.ok = true;
  d.pixels.resize(size_t(d.width) * size_t(d.height));
  std::memcpy(d.pixels.data(), p, d.pixels.size() * 4);
  KV_FREE(p);
  return d;
}

// Packs channels in the order a little-endian load of the bytes r, g, b, a gives: Px(0, 255, 254,
// 255) is 0xFFFEFF00.
uint32_t Px(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

TEST(CompactImageTest, OpsDecodeToTheirPixels) {
  struct Case {
    const char* name;
    int width, height;
    Bytes ops;
    std::vector<uint32_t> expected;
  };
  // The pixel in force before the first op: a run or a difference at the start of a blob builds on
  // opaque black.
  const uint32_t start = Px(0, 0, 0, 255);
  // In 0x8E the low six bits are 00, 11, 10, read as signed two-bit steps 0, -1, -2; added to
  // black they wrap to 0, 255, 254. In 0xF5 the low four bits 0101 pick green and alpha, so just
  // two bytes follow and red and blue keep their values. In 0xC1, 0xF2 the steps are +1 for red,
  // -1 for green and +2 for blue.
  const Case cases[] = {
      {"small difference", 1, 1, {0x8E}, {Px(0, 255, 254, 255)}},
      {"full literal", 1, 1, {0xFF, 0x10, 0x20, 0x30, 0x40}, {Px(0x10, 0x20, 0x30, 0x40)}},
      {"partial literal keeps other channels", 1, 1, {0xF5, 0x07, 0x09},
       {Px(0, 0x07, 0, 0x09)}},
      {"run of one", 1, 1, {0x40}, {start}},
      {"medium difference", 1, 1, {0xC1, 0xF2}, {Px(1, 0xFF, 2, 255)}},
      // v = 0x8 0000 | 0x00 00: c0 += s5(bits 19..15 = 10000) = -16.
      {"large difference", 1, 1, {0xE8, 0x00, 0x01}, {Px(0xF0, 0, 0, 0)}},
      // (1, 2, 4, 255) is stored in slot 56; a later index op 56 brings it back.
      {"index recalls a stored pixel", 3, 1, {0xFF, 1, 2, 4, 255, 0x8A, 56},
       {Px(1, 2, 4, 255), Px(1, 0, 2, 255), Px(1, 2, 4, 255)}},
      {"index of an empty slot", 1, 1, {0x05}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(Fioq(c.width, c.height, c.ops));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(c.width, d.width);
    EXPECT_EQ(c.height, d.height);
    EXPECT_EQ(c.expected, d.pixels);
  }
}

// A run repeats the pixel before it, whatever its length and whichever colour: the first pixel's
// (0, 0, 0, 255), or a literal's, one of four equal bytes among them.
TEST(CompactImageTest, RunLengths) {
  // The short form holds length - 1 in five bits, giving 1 to 32. The long form holds length - 33
  // in thirteen bits: 0x60, 0x1F is 31 + 33 = 64, and 0x7F, 0xFF is 8191 + 33 = 8224, the longest
  // run. The lengths 32, 33, 64 and 65 sit on either side of a carry.
  const struct {
    Bytes ops;
    int count;
  } cases[] = {{{0x40}, 1},         {{0x41}, 2},         {{0x42}, 3},         {{0x5E}, 31},
               {{0x5F}, 32},        {{0x60, 0x00}, 33},  {{0x60, 0x1F}, 64},  {{0x60, 0x20}, 65},
               {{0x7F, 0xFF}, 8224}};
  const struct {
    Bytes literal;  // the pixel the run repeats, with the ops that set it (one pixel of its own)
    uint32_t pixel;
  } colours[] = {{{}, Px(0, 0, 0, 255)}, {{0xFF, 7, 7, 7, 7}, Px(7, 7, 7, 7)}, {{0xFF, 0, 0, 0, 0}, Px(0, 0, 0, 0)}};
  for (const auto& colour : colours) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.count << " of " << std::hex << colour.pixel);
      Bytes ops = colour.literal;
      ops.insert(ops.end(), c.ops.begin(), c.ops.end());
      // A literal adds one pixel of its own in front of the run.
      const int width = c.count + (colour.literal.empty() ? 0 : 1);
      // An image exactly the run's size decodes; one pixel more is short of data.
      Decoded d = Decode(Fioq(width, 1, ops));
      ASSERT_TRUE(d.ok);
      EXPECT_EQ(std::vector<uint32_t>(size_t(width), colour.pixel), d.pixels);
      EXPECT_FALSE(Decode(Fioq(width + 1, 1, ops)).ok);
    }
  }
}

TEST(CompactImageTest, DamagedBlobsAreRefused) {
  // This blob is 18 bytes long, a literal for the first pixel and a run of one for the second, so
  // the truncations below keep 12 to 17 bytes.
  const Bytes good = Fioq(2, 1, {0xFF, 1, 2, 3, 4, 0x40});
  // If the intact blob did not decode, the refusals of its shortened copies would prove nothing.
  ASSERT_TRUE(Decode(good).ok);
  struct Case {
    const char* name;
    Bytes blob;
  };
  std::vector<Case> cases = {
      {"empty", {}},
      {"short header", Bytes(good.begin(), good.begin() + 11)},
      {"wrong magic", Fioq(1, 1, {0x40})},
      {"zero width", Fioq(0, 1, {0x40})},
      {"zero height", Fioq(1, 0, {0x40})},
      {"run passes the last pixel", Fioq(2, 1, {0x42})},
      {"literal cut short", Fioq(1, 1, {0xFF, 1, 2})},
      {"medium difference cut short", Fioq(1, 1, {0xC0})},
      {"large difference cut short", Fioq(1, 1, {0xE0, 0})},
      {"long run cut short", Fioq(40, 1, {0x60})},
  };
  // Index 2 is the "wrong magic" entry, a valid blob until this line, so the table's order
  // matters.
  cases[2].blob[0] = 'x';
  // Every truncation of a good blob is refused.
  for (size_t n = 12; n < good.size(); ++n)
    cases.push_back({"truncated", Bytes(good.begin(), good.begin() + long(n))});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A blob copied to its exact size lets the sanitizer catch any read past it.
    uint8_t* exact = static_cast<uint8_t*>(std::malloc(c.blob.size() + 1));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!c.blob.empty()) std::memcpy(exact, c.blob.data(), c.blob.size());
    // Starting at 0 shows that the decoder itself writes the -1 that marks a refusal.
    int w = 0, h = 0;
    EXPECT_EQ(nullptr, CompactImage_Decode(exact, uint32_t(c.blob.size()), &w, &h));
    EXPECT_EQ(-1, w);
    EXPECT_EQ(-1, h);
    std::free(exact);
  }
}

// Decoded a band of rows at a time, an image gives the same pixels as decoded whole, whatever
// the band: runs and the pixel state carry from one band into the next. A band past the last
// row, and damage in a later band, are refused.
TEST(CompactImageTest, BandsOfRowsDecodeToTheWholeImage) {
  // 3 x 4: a literal, a run of 6 over rows 0 to 2, a difference, an index recall, a run of 3.
  const Bytes ops = {0xFF, 9, 8, 7, 6, 0x45, 0x8A, 0x3F, 0x42};
  // The ops give 1 + 6 + 1 + 1 + 3 = 12 pixels. With one-row bands the run of 6 covers the last
  // two pixels of row 0, the whole of row 1 and the first pixel of row 2, so the reader has to
  // carry the rest of a run between calls. The compressed blob must behave the same way.
  for (const Bytes& blob : {Fioq(3, 4, ops), Bzoq(3, 4, Fioq(3, 4, ops))}) {
    const Decoded whole = Decode(blob);
    ASSERT_TRUE(whole.ok);
    for (int band = 1; band <= 4; ++band) {
      SCOPED_TRACE(band);
      CompactImageRows rows(blob.data(), uint32_t(blob.size()));
      ASSERT_EQ(3, rows.Width());
      ASSERT_EQ(4, rows.Height());
      std::vector<uint32_t> pixels(12);
      for (int top = 0; top < 4; top += band) {
        // The last band is clipped to the rows left: with a band of 3 the calls ask for 3 rows,
        // then 1.
        ASSERT_TRUE(rows.Next(reinterpret_cast<uint8_t*>(pixels.data() + top * 3), std::min(band, 4 - top)));
      }
      EXPECT_EQ(whole.pixels, pixels);
      uint32_t past[3];
      EXPECT_FALSE(rows.Next(reinterpret_cast<uint8_t*>(past), 1)) << "no row is left";
    }
  }
  // The first row decodes; the second's run passes the last pixel.
  const Bytes overrun = Fioq(2, 2, {0x41, 0x42});
  CompactImageRows rows(overrun.data(), uint32_t(overrun.size()));
  uint32_t row[2];
  EXPECT_TRUE(rows.Next(reinterpret_cast<uint8_t*>(row), 1));
  EXPECT_FALSE(rows.Next(reinterpret_cast<uint8_t*>(row), 1));
  // After damage the reader reports a width of -1, even though an earlier band succeeded.
  EXPECT_EQ(-1, rows.Width());
  EXPECT_FALSE(Decode(overrun).ok);
}

TEST(CompactImageTest, CompressedFormRoundTrips) {
  // The run 0x44 adds five pixels to the literal, filling 3 x 2.
  const Bytes inner = Fioq(3, 2, {0xFF, 9, 8, 7, 6, 0x44});
  Decoded d = Decode(Bzoq(3, 2, inner));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(3, d.width);
  EXPECT_EQ(2, d.height);
  EXPECT_EQ(std::vector<uint32_t>(6, Px(9, 8, 7, 6)), d.pixels);
  int w = 0, h = 0;
  const Bytes blob = Bzoq(3, 2, inner);
  EXPECT_TRUE(CompactImage_GetSize(blob.data(), uint32_t(blob.size()), &w, &h));
  EXPECT_EQ(3, w);
  EXPECT_EQ(2, h);
}

TEST(CompactImageTest, DamagedCompressedBlobsAreRefused) {
  const Bytes inner = Fioq(2, 2, {0x43});
  Bytes badStream = Bzoq(2, 2, inner);
  // Byte 20 lies eight bytes into the bzip2 stream, so the 12-byte header stays intact and the
  // failure has to come from decompression.
  badStream[20] ^= 0xFF;
  Bytes bigSize = Bzoq(2, 2, inner);
  // Byte 11 is the top byte of the stored size: 13 becomes 0x7F00000D, over two billion bytes.
  bigSize[11] = 0x7F;
  // The first case is well formed apart from its inner magic, and the 3 x 2 inner blob would
  // decode on its own; it is refused because the outer header says 2 x 2. The truncated case stops
  // just before the flipped byte, so only the cut is at fault.
  const struct {
    const char* name;
    Bytes blob;
  } cases[] = {
      {"inner not fioq", Bzoq(2, 2, Bytes{'n', 'o', 'p', 'e', 2, 0, 2, 0, 0, 0, 0, 0, 0x43})},
      {"inner zero width", Bzoq(2, 2, Fioq(0, 2, {0x43}))},
      {"inner larger than outer", Bzoq(2, 2, Fioq(3, 2, {0x45}))},
      {"damaged stream", badStream},
      {"truncated stream", Bytes(badStream.begin(), badStream.begin() + 20)},
      {"implausible inflated size", bigSize},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Decode(c.blob).ok) << c.name;
  }
}

TEST(PngScaleTest, HalvesByTheTextureScale) {
  // Halving rounds down and stops once a side is 1: 5 x 3 at scale 8 becomes 2 x 1 and goes no
  // further, and 1 x 100 is not reduced at all. 8 x 8 at scale 4 is halved twice.
  const struct {
    int width, height, scale, expectW, expectH;
  } cases[] = {{5, 3, 2, 2, 1}, {5, 3, 8, 2, 1}, {1, 100, 4, 1, 100}, {8, 8, 4, 2, 2},
               {8, 8, 1, 8, 8}};
  for (const auto& c : cases) {
    imagetest::Bytes rgba(size_t(c.width) * size_t(c.height) * 4, 0x80);
    const imagetest::Bytes png = imagetest::EncodePng(c.width, c.height, 6, 8, rgba);
    g_TextureGlobalScale = c.scale;
    int w = 0, h = 0;
    uint8_t* p = PNG_DecodeOwned(png.data(), uint32_t(png.size()), &w, &h, true);
    // The scale is restored before the first ASSERT, which would leave the test at once and pass
    // the changed scale on to later tests.
    g_TextureGlobalScale = 1;
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(c.expectW, w) << c.width << "x" << c.height << " scale " << c.scale;
    EXPECT_EQ(c.expectH, h) << c.width << "x" << c.height << " scale " << c.scale;
    KV_FREE(p);
  }
}

TEST(PngScaleTest, BoxFilterAveragesFourPixelsInPlace) {
  // 4 x 2 source: each destination pixel is the floor of the mean of a 2 x 2 block.
  uint8_t pixels[4 * 2 * 4] = {};
  // Red values of the two rows, 0 1 10 20 and 3 3 30 40; the other channels stay zero.
  const uint8_t red[8] = {0, 1, 10, 20, 3, 3, 30, 40};
  for (int i = 0; i < 8; ++i) pixels[i * 4] = red[i];
  // Source and destination are the same buffer. The results are 7 / 4 = 1 and 100 / 4 = 25, so the
  // second block must still be unchanged when it is read.
  PNG_Downscale2x(2, 1, pixels, 4, 2, pixels);
  EXPECT_EQ((0 + 1 + 3 + 3) / 4, pixels[0]);
  EXPECT_EQ((10 + 20 + 30 + 40) / 4, pixels[4]);
}

TEST(TexturePageDecodersTest, PagesLearnSizesAndPixelsThroughTheHooks) {
  // The hooks are called directly below, so they must be in place before the first page is made.
  TexturePageDecoders_InstallHooks();
  const Bytes fioq = Fioq(2, 3, {0xFF, 1, 2, 3, 4, 0x44});
  imagetest::Bytes rgba(4 * 5 * 4, 0x22);
  const imagetest::Bytes png = imagetest::EncodePng(4, 5, 6, 8, rgba);
  for (const Bytes* blob : {&fioq, &png}) {
    TexturePageInfo info{};
    TexturePage* page =
        TexturePage_CreateFromEncoded(blob->data(), uint32_t(blob->size()), &info, 0, true);
    ASSERT_NE(nullptr, page);
    // Comparing addresses tells which of the two blobs this pass is using.
    const int expectW = blob == &fioq ? 2 : 4, expectH = blob == &fioq ? 3 : 5;
    EXPECT_EQ(expectW, info.width);
    EXPECT_EQ(expectH, info.height);
    uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(g_GraphicsHooks.decodePageImage(blob->data(), uint32_t(blob->size()), true,
                                                &pixels, &w, &h));
    EXPECT_EQ(expectW, w);
    EXPECT_EQ(expectH, h);
    // The hook's buffer is separate from the page, so each is released on its own.
    KV_FREE(pixels);
    TexturePage_Free(page);
  }
  uint8_t* pixels = nullptr;
  int w = 0, h = 0;
  // A single difference op sets one pixel of the four, so the blob runs out of data and no buffer
  // may be handed over.
  const Bytes junk = Fioq(2, 2, {0x99});
  EXPECT_FALSE(g_GraphicsHooks.decodePageImage(junk.data(), uint32_t(junk.size()), true, &pixels,
                                               &w, &h));
  EXPECT_EQ(nullptr, pixels);
}

// The rows hook hands a compact page to its sink band by band, top to bottom, the pixels those of
// the whole decode; PNG and a refused size reach no band.
TEST(TexturePageDecodersTest, CompactPagesReachTheSinkInBandsOfRows) {
  TexturePageDecoders_InstallHooks();
  // Collects the bands into one image and checks that each starts where the one before ended.
  struct Sink : PageRowsSink {
    bool accept = true;
    int width = -1, height = -1, bands = 0, next = 0;
    std::vector<uint32_t> pixels;
    // The return value decides whether rows follow, and the pixel store must be sized here because
    // Rows copies straight into it.
    bool Begin(int w, int h) override {
      width = w;
      height = h;
      pixels.assign(size_t(w) * size_t(h), 0);
      return accept;
    }
    void Rows(const uint8_t* rgba, int top, int count) override {
      EXPECT_EQ(next, top) << "bands come in order";
      next = top + count;
      std::memcpy(pixels.data() + size_t(top) * size_t(width), rgba, size_t(count) * size_t(width) * 4);
      ++bands;
    }
  };
  // 300 rows of 300 pixels: more than one band; a gradient of literals down the rows.
  Bytes ops;
  for (int y = 0; y < 300; ++y) {
    // Red and green hold the low and high byte of the row number, so no two rows look alike: row
    // 256 is (0, 1, 7, 255) where row 0 is (0, 0, 7, 255). A band placed at the wrong row would
    // show up.
    for (const uint8_t b : {uint8_t(0xFF), uint8_t(y), uint8_t(y >> 8), uint8_t(7), uint8_t(255)}) ops.push_back(b);
    // The literal covers the first pixel of the row and the run the other 299, which fit in one
    // long run, so this loop passes once per row.
    for (int run = 299; run > 0; run -= std::min(run, 8224)) {
      const int n = std::min(run, 8224);
      if (n <= 32) {
        ops.push_back(uint8_t(0x40 | (n - 1)));
      } else {
        // For 299 the stored value is 266, or 0x10A, which gives the bytes 0x61, 0x0A.
        ops.push_back(uint8_t(0x60 | ((n - 33) >> 8)));
        ops.push_back(uint8_t(n - 33));
      }
    }
  }
  const Bytes fioq = Fioq(300, 300, ops);
  Sink sink;
  ASSERT_TRUE(g_GraphicsHooks.decodePageRows(fioq.data(), uint32_t(fioq.size()), &sink));
  EXPECT_GT(sink.bands, 1);
  EXPECT_EQ(300, sink.next);
  EXPECT_EQ(Decode(fioq).pixels, sink.pixels);

  imagetest::Bytes rgba(4 * 4 * 4, 0x22);
  const imagetest::Bytes png = imagetest::EncodePng(4, 4, 6, 8, rgba);
  Sink pngSink;
  EXPECT_FALSE(g_GraphicsHooks.decodePageRows(png.data(), uint32_t(png.size()), &pngSink));
  // The width is still -1, so Begin was not called for the PNG.
  EXPECT_EQ(-1, pngSink.width);
  Sink refusing;
  refusing.accept = false;
  // A sink that turns the size down makes the whole call return false.
  EXPECT_FALSE(g_GraphicsHooks.decodePageRows(fioq.data(), uint32_t(fioq.size()), &refusing));
  EXPECT_EQ(0, refusing.bands);
}

TEST(TexturePageDecodersTest, RawPagesKeepTheirDepth) {
  // Depth 1 gives 16-bit pages, while 0 and 2 both give RGBA.
  const struct {
    int depth, kind;
  } cases[] = {{1, kPageKindB5G6R5}, {0, kPageKindRGBA}, {2, kPageKindRGBA}};
  for (const auto& c : cases) {
    // A 1 x 1 page: the depth is the field at byte 12, and the pixel data starts at byte 16.
    Bytes raw = {'R', 'A', 'W', ' ', 1, 0, 0, 0, 1, 0, 0, 0, uint8_t(c.depth), 0, 0, 0, 1, 2, 3, 4};
    TexturePageInfo info{};
    TexturePage* page =
        TexturePage_CreateFromEncoded(raw.data(), uint32_t(raw.size()), &info, 0, true);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(c.kind, info.kind) << c.depth;
    TexturePage_Free(page);
  }
}

struct JobResult {
  uint8_t* pixels;
  int width, height;
  int64_t user;
  int calls;
};
// A plain function cannot capture the test's locals, so the result reaches the test through this
// global.
JobResult g_JobResult;

void OnDecoded(uint8_t* pixels, int width, int height, int64_t user) {
  // The new value is built in full before it is assigned, so the count read here is still the old
  // one.
  g_JobResult = {pixels, width, height, user, g_JobResult.calls + 1};
}

TEST(TexturePageDecodersTest, DecodeJobsReportThroughTheCallback) {
  JobManager manager;
  // No worker thread starts, so the submitting thread runs each job.
  manager.Init(1);
  manager.StartThreads(
      [](ThreadRecord*, ThreadEntryFunction, void*, const char*, int) { return false; });
  // The decode calls take no manager argument, so the local one is installed through the global
  // pointer.
  JobManager* saved = g_pJobManager;
  g_pJobManager = &manager;
  const Bytes fioq = Fioq(2, 1, {0x41});
  imagetest::Bytes rgba(4 * 4 * 4, 0x40);
  const imagetest::Bytes png = imagetest::EncodePng(4, 4, 6, 8, rgba);
  const Bytes bad = Fioq(2, 1, {0x40});

  g_JobResult = {};
  g_TextureGlobalScale = 2;
  EXPECT_TRUE(PNG_DecodeAsync(png.data(), uint32_t(png.size()), OnDecoded, 7, true));
  // The job has already run inside the call above, so the scale can be reset and the result read
  // without waiting. At scale 2 the 4 x 4 PNG comes back 2 wide.
  g_TextureGlobalScale = 1;
  EXPECT_EQ(1, g_JobResult.calls);
  EXPECT_EQ(2, g_JobResult.width);
  EXPECT_EQ(7, g_JobResult.user);
  KV_FREE(g_JobResult.pixels);

  EXPECT_TRUE(CompactImage_DecodeAsync(fioq.data(), uint32_t(fioq.size()), OnDecoded, 8, true));
  EXPECT_EQ(2, g_JobResult.calls);
  EXPECT_EQ(2, g_JobResult.width);
  EXPECT_EQ(1, g_JobResult.height);
  KV_FREE(g_JobResult.pixels);

  // The blob sets one pixel of two. Submitting still returns true; the failure reaches the
  // callback as null pixels and a size of -1.
  EXPECT_TRUE(CompactImage_DecodeAsync(bad.data(), uint32_t(bad.size()), OnDecoded, 9, true));
  EXPECT_EQ(3, g_JobResult.calls);
  EXPECT_EQ(nullptr, g_JobResult.pixels);
  EXPECT_EQ(-1, g_JobResult.width);
  EXPECT_EQ(-1, g_JobResult.height);

  // Null data, a zero length or a missing callback is turned down at submission, so the call count
  // stays at 3.
  EXPECT_FALSE(PNG_DecodeAsync(nullptr, 10, OnDecoded, 0, true));
  EXPECT_FALSE(PNG_DecodeAsync(png.data(), 0, OnDecoded, 0, true));
  EXPECT_FALSE(CompactImage_DecodeAsync(fioq.data(), uint32_t(fioq.size()), nullptr, 0, true));
  EXPECT_EQ(3, g_JobResult.calls);
  // The manager is a local, so leaving its address in the global would make it dangle once the
  // test returns.
  g_pJobManager = saved;
}

}  // namespace
