// Texture pages on the device: formats, mip chains, stages, target levels and pixel transfer.
#include <chrono>
#include <thread>

#include "runtime/Files/Code/ErrorReport.h"
#include "runtime/Files/Graphics_API/CompactImage.h"
#include "runtime/Files/Graphics_API/DisplayFixture.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"

using namespace host::gpu;

namespace {

// Gives each pixel a value made from its own position: (99, 3) becomes 0xFF000363, opaque with y
// in the second byte and x in the lowest. A pixel that lands in the wrong place therefore shows up
// by value. Positions stay distinct while both sides are at most 256.
std::vector<uint32_t> Pattern(int width, int height) {
  std::vector<uint32_t> p(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      p[size_t(y) * width + x] = 0xFF000000u | uint32_t(y << 8) | uint32_t(x);
  return p;
}

// The pointer looks into the vector's own storage, so the vector must stay alive and unresized
// while the pointer is in use.
const uint8_t* Bytes(const std::vector<uint32_t>& p) {
  return reinterpret_cast<const uint8_t*>(p.data());
}

// Builds a 16-byte header of four words with pixelBytes zero bytes behind it for the caller to
// fill. The byte count is not checked against width, height and format, so a header can be given
// without any pixels.
std::vector<uint8_t> RawPage(uint32_t width, uint32_t height, uint32_t format, size_t pixelBytes) {
  std::vector<uint8_t> data(16 + pixelBytes);
  const uint32_t header[4] = {0x20574152, width, height, format};
  std::memcpy(data.data(), header, 16);
  return data;
}

using TexturePageTest = DisplayTest;

// A stand-in for the page image decoders: every image is the 2 x 2 pattern; decodes are counted.
int g_Decodes = 0;
// Reports the size without touching g_Decodes, so asking for a size is never counted as a decode.
bool TwoByTwo(const uint8_t*, uint32_t, int* width, int* height) {
  *width = *height = 2;
  return true;
}
// Ignores the encoded bytes and hands out a fresh KV_ALLOC block of 16 bytes, 2 x 2 pixels of 4
// bytes. The block is not freed here; it passes to the caller through pixels.
bool DecodeTwoByTwo(const uint8_t*, uint32_t, bool, uint8_t** pixels, int* width, int* height) {
  ++g_Decodes;
  *width = *height = 2;
  *pixels = static_cast<uint8_t*>(KV_ALLOC(16));
  // The temporary pattern lives until the end of this statement, long enough for the copy.
  std::memcpy(*pixels, Pattern(2, 2).data(), 16);
  return true;
}

TEST_F(TexturePageTest, ReadBackClipsToThePage) {
  std::vector<uint32_t> p = Pattern(100, 100);
  TexturePage* page = TexturePage_CreateFromPixels(Bytes(p), 100, 100, nullptr);
  // The rectangle starts 10 pixels up and left of the page, so page pixel (0, 0) arrives at (10,
  // 10) in the block.
  uint8_t* block = GR_ReadPixelsEx(page, -10, -10, 20, 20);
  ASSERT_NE(block, nullptr);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The part of the block off the page must read as zero, not as leftover memory. Inside,
      // block pixel (12, 11) is page pixel (2, 1), or 0xFF000102.
      uint32_t expected = (x < 10 || y < 10) ? 0u : p[size_t(y - 10) * 100 + (x - 10)];
      ASSERT_EQ(At(block, 20, x, y), expected) << x << "," << y;
    }
  }
  KV_FREE(block);
  // Column 100 is the first one past the page, and rows -4 to -1 end just before it. A rectangle
  // that misses the page completely gives null instead of a zeroed block, so there is nothing to
  // free.
  EXPECT_EQ(GR_ReadPixelsEx(page, 100, 0, 4, 4), nullptr);
  EXPECT_EQ(GR_ReadPixelsEx(page, 0, -4, 4, 4), nullptr);
  TexturePage_Free(page);
}

TEST_F(TexturePageTest, WritesReachTheDeviceInsideAndAcrossTheEdge) {
  TexturePage* page = TexturePage_Create(8, 8, 0, 0, kPageKindRGBA);
  std::vector<uint32_t> inside(4, 0xFF112233u);
  // Covers (2, 2) to (3, 3), well within the 8 x 8 page, so no clipping is involved.
  GR_WritePixels(Bytes(inside), page, 2, 2, 2, 2);
  std::vector<uint32_t> across = Pattern(4, 4);  // lands at (6, 6): its top-left 2 x 2 is visible
  GR_WritePixels(Bytes(across), page, 6, 6, 4, 4);
  GR_WritePixels(Bytes(across), page, 20, 20, 4, 4);  // nothing visible: nothing happens
  uint8_t* block = GR_ReadPixelsEx(page, 0, 0, 8, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(At(block, 8, 3, 3), 0xFF112233u);
  EXPECT_EQ(At(block, 8, 6, 6), across[0]);
  // Element 5 is row 1, column 1 of the 4-wide source (1 * 4 + 1). Finding it at (7, 7) shows that
  // a clipped write still steps through its source by the full width of 4, not by the 2 visible
  // pixels.
  EXPECT_EQ(At(block, 8, 7, 7), across[5]);
  // (5, 5) touches both written areas diagonally but belongs to neither, so it keeps the zero of a
  // new page.
  EXPECT_EQ(At(block, 8, 5, 5), 0u);
  KV_FREE(block);
  TexturePage_Free(page);
}

TEST_F(TexturePageTest, SetPixelsRepeatsTheLastRowAndColumnAsABorder) {
  TexturePage* page = TexturePage_Create(4, 4, 0, 0, kPageKindRGBA);
  std::vector<uint32_t> image = Pattern(2, 2);
  // The 2 x 2 image is smaller than the 4 x 4 page, so column 2 repeats column 1, row 2 repeats
  // row 1, and (2, 2) repeats the last pixel. The border is one pixel wide, which leaves (3, 3) at
  // zero.
  TexturePage_SetPixels(page, Bytes(image), 2, 2);
  const uint8_t* px = page->pixels;
  EXPECT_EQ(At(px, 4, 2, 0), image[1]);
  EXPECT_EQ(At(px, 4, 0, 2), image[2]);
  EXPECT_EQ(At(px, 4, 2, 2), image[3]);
  EXPECT_EQ(At(px, 4, 3, 3), 0u);
  TexturePage_Free(page);
}

// Runs each kind through the same path: create, bind on a level of its own, clear to white, pop,
// then read back the raw bytes. The pop comes before the free because a surface still bound on a
// pushed level is refused by TexturePage_Free.
TEST_F(TexturePageTest, RenderTargetsOfEveryKind) {
  struct Case {
    int kind;
    DXGI_FORMAT format;
    size_t bytes;
  };
  const Case cases[] = {{kPageKindRGBA, DXGI_FORMAT_R8G8B8A8_UNORM, 4},
                        {kPageKindR16F, DXGI_FORMAT_R16_FLOAT, 2},
                        {kPageKindR32F, DXGI_FORMAT_R32_FLOAT, 4},
                        {kPageKindB5G6R5, DXGI_FORMAT_B5G6R5_UNORM, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The sides differ and neither is a power of two, so swapped sides or rounded-up sizes would
    // show in the read-back.
    TexturePage* surface = TexturePage_Create(6, 5, 0, kCreateRenderTarget | kCreateDepth, c.kind);
    EXPECT_EQ(surface->pixels, nullptr);
    GR_PushTargetLevel();
    GR_SetRenderTarget(0, surface);
    // There is no TexturePage_EnsureDevice call in this test: binding the surface as a target is
    // what gives it its device data.
    ASSERT_NE(surface->device, nullptr);
    EXPECT_EQ(surface->device->desc.format, c.format);
    EXPECT_NE(surface->device->targetView, nullptr);
    EXPECT_NE(surface->device->depthView, nullptr);
    GR_SetViewport(0, 0, 6, 5);
    EXPECT_TRUE(GR_D3D_Clear(0xFFFFFFFFu, 1.0f, 0, 3));
    GR_PopTargetLevel();
    std::vector<uint8_t> pixels = ReadLevel(surface->device->texture);
    // 6 x 5 is 30 pixels, so the 2-byte kinds must give 60 bytes and the 4-byte kinds 120. Rows
    // come back packed, without padding.
    ASSERT_EQ(pixels.size(), 30 * c.bytes);
    // The clear is uniform, so the first pixel stands for the rest.
    std::vector<uint8_t> one(pixels.begin(), pixels.begin() + long(c.bytes));
    // White in each format: bytes FF, half 1.0, float 1.0, 5:6:5 all ones.
    const std::vector<uint8_t> expected = c.kind == kPageKindR16F ? std::vector<uint8_t>{0x00, 0x3C}
                                          : c.kind == kPageKindR32F
                                              ? std::vector<uint8_t>{0x00, 0x00, 0x80, 0x3F}
                                              : std::vector<uint8_t>(c.bytes, 0xFF);
    EXPECT_EQ(one, expected);
    TexturePage_Free(surface);
  }
}

TEST_F(TexturePageTest, EncodedPagesChooseTheirKindAndSize) {
  std::vector<uint8_t> raw16 = RawPage(3, 2, 1, 3 * 2 * 2);
  // The top row is red and the bottom row blue. At 3 pixels of 2 bytes a row is 6 bytes long, not
  // a multiple of 4, so a wrong row pitch or pixel size would shift the second row and fail the
  // comparison.
  const uint16_t red565[6] = {0xF800, 0xF800, 0xF800, 0x001F, 0x001F, 0x001F};
  std::memcpy(raw16.data() + 16, red565, sizeof red565);
  TexturePageInfo info{};
  TexturePage* page =
      TexturePage_CreateFromEncoded(raw16.data(), uint32_t(raw16.size()), &info, 0, true);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->kind, kPageKindB5G6R5);
  EXPECT_EQ(info.bitsPerPixel, 16);
  EXPECT_EQ(info.width, 3);
  // Creating the page settles its kind and size from the header; the texture itself is made by
  // this call.
  TexturePage_EnsureDevice(page, false, 0, nullptr, 0, 0);
  ASSERT_NE(page->device, nullptr);
  EXPECT_EQ(page->device->desc.format, DXGI_FORMAT_B5G6R5_UNORM);
  std::vector<uint8_t> read = ReadLevel(page->device->texture);
  EXPECT_EQ(std::memcmp(read.data(), red565, sizeof red565), 0) << "rows of 2 bytes per pixel";
  TexturePage_Free(page);

  // Leading bytes that match no known format give no page at all, unlike a known format whose size
  // cannot be read.
  const uint8_t unknown[8] = {'J', 'U', 'N', 'K', 0, 0, 0, 0};
  EXPECT_EQ(TexturePage_CreateFromEncoded(unknown, 8, &info, 0, true), nullptr);
  // These eight bytes are the standard PNG signature with no image behind it, enough for the
  // format to be recognised.
  const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  page = TexturePage_CreateFromEncoded(png, 8, &info, 0, false);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->width, 1) << "no size reader: the page stays 1 x 1";
  EXPECT_TRUE(page->flags & kPageFullSize);
  EXPECT_NE(DebugText().find("an error occured"), std::string::npos);
  TexturePage_Free(page);
}

// A compact page 300 rows high, a literal opening each row and a run to its end: the rows differ,
// and the page is more than one band of its rows-at-a-time upload.
std::vector<uint8_t> CompactRows(int width, int height) {
  // The header takes 12 bytes: four letters, width and height as two bytes each with the low byte
  // first, and four zeros. A width of 300 (0x012C) is stored as 2C 01.
  std::vector<uint8_t> b = {'f', 'i', 'o', 'q', uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                            uint8_t(height >> 8), 0, 0, 0, 0};
  for (int y = 0; y < height; ++y) {
    // One marker byte and four channel values. The row number is spread over two channels, so row
    // 299 gives 43, 1, 7, 255 and does not repeat row 43, which gives 43, 0, 7, 255.
    for (const int v : {0xFF, y & 255, y >> 8, 7, 255}) b.push_back(uint8_t(v));
    // The run covers the width - 1 pixels after the literal and is stored less 33. For a width of
    // 300 that is 266 (0x10A), written as 61 0A. A width below 34 would make the value negative.
    // Each row takes 7 bytes.
    const int run = width - 1 - 33;  // one two-byte run
    b.push_back(uint8_t(0x60 | (run >> 8)));
    b.push_back(uint8_t(run));
  }
  return b;
}

// A compact page gets the texels of its whole decode, made band by band without mips and whole
// with them; one damaged part-way takes the whole-page road, which reports it.
TEST_F(TexturePageTest, CompactPagesGetTheTexelsOfTheirWholeDecode) {
  // The hooks must be in place before a page is created, since both its size and its pixels come
  // through them.
  TexturePageDecoders_InstallHooks();
  const std::vector<uint8_t> blob = CompactRows(300, 300);
  int w = 0, h = 0;
  // This decode is the yardstick for the textures below. The block belongs to the test and is
  // freed after the loop.
  uint8_t* whole = CompactImage_Decode(blob.data(), uint32_t(blob.size()), &w, &h);
  ASSERT_NE(whole, nullptr);
  // Kind 0 asks for no mips and takes the band-by-band upload; kind 1 asks for mips and needs the
  // whole image at once. Both must end in the same top level.
  for (const int mipKind : {0, 1}) {
    SCOPED_TRACE(mipKind);
    TexturePage* page = TexturePage_CreateFromEncoded(blob.data(), uint32_t(blob.size()), nullptr, 0, true);
    ASSERT_NE(page, nullptr);
    TexturePage_EnsureDevice(page, false, mipKind, nullptr, 0, 0);
    ASSERT_NE(page->device, nullptr);
    EXPECT_EQ(page->device->desc.width, 300u);
    EXPECT_EQ(page->device->desc.mipLevels > 1, mipKind == 1);
    EXPECT_TRUE(page->device->flags & kDeviceFromEncoded);
    const std::vector<uint8_t> read = ReadLevel(page->device->texture);
    // The size is checked first, so the comparison below cannot run past the end of what was read.
    ASSERT_EQ(read.size(), size_t(w) * size_t(h) * 4);
    EXPECT_EQ(std::memcmp(read.data(), whole, read.size()), 0);
    TexturePage_Free(page);
  }
  KV_FREE(whole);

  std::vector<uint8_t> damaged = blob;
  // At 7 bytes a row this removes 350 bytes, while the header still promises 300 rows. The page is
  // therefore created with its full size, and the damage is met at row 250, when the texture is
  // made.
  damaged.resize(damaged.size() - 7 * 50);  // the last 50 rows' ops are gone
  TexturePage* page = TexturePage_CreateFromEncoded(damaged.data(), uint32_t(damaged.size()), nullptr, 0, true);
  ASSERT_NE(page, nullptr);
  TexturePage_EnsureDevice(page, false, 0, nullptr, 0, 0);
  EXPECT_NE(DebugText().find("op stream truncated"), std::string::npos);
  TexturePage_Free(page);
}

// A prefetched compact page reads as on the device at once and is decoded off the main thread;
// whatever comes first, the frame's step, a use, a flush or the page's end, finds it whole or
// takes it back from the decoder (the page's source goes with the page).
TEST_F(TexturePageTest, PrefetchedCompactPagesAreDecodedAhead) {
  TexturePageDecoders_InstallHooks();
  const std::vector<uint8_t> blob = CompactRows(300, 300);
  int w = 0, h = 0;
  uint8_t* whole = CompactImage_Decode(blob.data(), uint32_t(blob.size()), &w, &h);
  ASSERT_NE(whole, nullptr);
  enum class Next { FrameStep, Use, Flush, Free };
  const struct {
    const char* what;
    Next next;
  } cases[] = {
      {"made by the frame's step", Next::FrameStep},
      {"made by its first use", Next::Use},
      {"flushed before it was made", Next::Flush},
      {"freed before it was made", Next::Free},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The source lives in a block of its own, gone with the page, so a late read of it shows.
    auto* source = static_cast<uint8_t*>(KV_ALLOC(blob.size()));
    // Each case needs its own copy, because the page takes its source with it when it is freed.
    std::memcpy(source, blob.data(), blob.size());
    TexturePage* page = TexturePage_CreateFromEncoded(source, uint32_t(blob.size()), nullptr, 0, true);
    ASSERT_NE(page, nullptr);
    // Hands the block over to the page, which is why no path through this loop frees it.
    page->encodedOwned = true;
    TexturePage_Prefetch(page);
    // The device data exists as soon as the prefetch returns, marked pending until the decoded
    // pixels have been made into a texture. The page's own flag already says ready, so the two
    // flags disagree on purpose here.
    ASSERT_NE(page->device, nullptr);
    EXPECT_TRUE(page->flags & kPageAnnounced) << "ready as soon as it is prefetched";
    EXPECT_TRUE(page->device->flags & kDevicePending);
    if (c.next == Next::Free) {
      // Frees the page while its decode may still be running. There is no page left to inspect, so
      // the case ends here; a decoder still reading the source would touch the freed block.
      TexturePage_Free(page);
      continue;
    }
    if (c.next == Next::Flush) {
      // The flush drops the pending device data but must leave the source alone, since the shared
      // steps below build the texture from it again.
      TexturePage_Flush(page);
      EXPECT_EQ(page->device, nullptr);
      EXPECT_FALSE(page->flags & kPageAnnounced);
    }
    if (c.next == Next::FrameStep) {
      // The decode finishes on another thread at an unknown moment, so the frame's step is
      // repeated until the page is made. The limit of 10000 turns, with a pause of 1 ms each,
      // turns a stuck decoder into a failed check instead of a hang.
      for (int turn = 0; turn < 10000 && (page->device->flags & kDevicePending); ++turn) {
        TexturePage_MakeDecodedAhead();
        if (page->device->flags & kDevicePending) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_FALSE(page->device->flags & kDevicePending);
    }
    // The three remaining cases meet here. After the frame's step the texture is already made, at
    // first use it must be finished within this call, and after a flush it is made anew. The
    // checks below demand the same result from each.
    TexturePage_EnsureDevice(page, true, 0, nullptr, 0, 0);
    ASSERT_NE(page->device, nullptr);
    EXPECT_FALSE(page->device->flags & kDevicePending);
    EXPECT_TRUE(page->device->flags & kDeviceFromEncoded);
    EXPECT_EQ(page->device->desc.mipLevels, 1u);
    EXPECT_TRUE(page->flags & kPageAnnounced);
    const std::vector<uint8_t> read = ReadLevel(page->device->texture);
    ASSERT_EQ(read.size(), size_t(w) * size_t(h) * 4);
    EXPECT_EQ(std::memcmp(read.data(), whole, read.size()), 0);
    TexturePage_Free(page);
  }
  KV_FREE(whole);
}

TEST_F(TexturePageTest, OversizedPageIsRefusedWithAMessage) {
  // The header claims 20000 x 10 with no pixels behind it. One side over the limit is enough for
  // the refusal, and the empty payload is never reached.
  std::vector<uint8_t> raw = RawPage(20000, 10, 0, 0);
  TexturePage* page =
      TexturePage_CreateFromEncoded(raw.data(), uint32_t(raw.size()), nullptr, 0, true);
  ASSERT_NE(page, nullptr);
  // Creating the page succeeds, as the limit is checked when the texture is made. The refusal
  // leaves the page without device data.
  TexturePage_EnsureDevice(page, false, 0, nullptr, 0, 0);
  EXPECT_EQ(page->device, nullptr);
  // The count is asserted before the message is indexed, and it also shows that the refusal is
  // reported once.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(
      Messages()[0].find("Attempting to create a texture of size 20000 x 10 in SetupD3DTexture"),
      std::string::npos);
  EXPECT_NE(Messages()[0].find("(16384)"), std::string::npos);
  TexturePage_Free(page);
}

TEST_F(TexturePageTest, MipChainsFollowKindLimitAndMarks) {
  struct Case {
    int width, height, mipLimit, creationFlags, mipKind;
    uint32_t levels;
  };
  // The longer side sets the length of a chain: 64 x 32 halves through 64, 32, 16, 8, 4, 2 and 1,
  // which is 7 levels. A limit counts the levels below the top one.
  const Case cases[] = {
      {1, 256, 0, 0, 1, 9},               // pairs of pixels down to 1 x 1
      {1024, 1024, 2, 0, 1, 3},           // a limit of 2 gives 3 levels
      {64, 32, 0, 0, 2, 1},               // kind 2, page not marked
      {64, 32, 0, kCreateMipmaps, 2, 7},  // kind 2, marked
      {64, 32, 0, kCreateMipmaps, 0, 1},  // kind 0: never
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " kind " << c.mipKind);
    TexturePage* page =
        TexturePage_Create(c.width, c.height, c.mipLimit, c.creationFlags, kPageKindRGBA);
    TexturePage_EnsureDevice(page, false, c.mipKind, nullptr, 0, 0);
    ASSERT_NE(page->device, nullptr);
    EXPECT_EQ(page->device->desc.mipLevels, c.levels);
    // The flag must be absent on a single-level texture, so it can be used to tell whether a chain
    // was filled in.
    EXPECT_EQ((page->device->flags & kDeviceMipsBuilt) != 0, c.levels > 1);
    TexturePage_Free(page);
  }
}

TEST_F(TexturePageTest, AskingForMipsRebuildsAPageWithout) {
  TexturePage* page = TexturePage_Create(4, 4, 0, 0, kPageKindRGBA);
  std::vector<uint32_t> image(16);
  for (int i = 0; i < 16; ++i)
    image[size_t(i)] = (i % 4 < 2) ? 0xFF0000C8u : 0xFF000064u;  // red 200 / 100
  // The image is as large as the page, so no border is added and the averages below come from
  // these texels alone.
  TexturePage_SetPixels(page, Bytes(image), 4, 4);
  // Kind 2 leaves the choice to the page's own mark. This page has none, so it starts with one
  // level.
  TexturePage_EnsureDevice(page, false, 2, nullptr, 0, 0);
  EXPECT_EQ(page->device->desc.mipLevels, 1u);
  // Kind 1 asks for mips whatever the mark says. The page is already on the device without them,
  // so it has to be made again from its kept pixels, now with levels of 4, 2 and 1.
  TexturePage_EnsureDevice(page, false, 1, nullptr, 0, 0);
  ASSERT_EQ(page->device->desc.mipLevels, 3u);
  std::vector<uint8_t> level1 = ReadLevel(page->device->texture, 1);
  // Each 2 x 2 block of the image has a single colour, so level 1 keeps the pure values 200 and
  // 100. They first mix in level 2.
  EXPECT_EQ(At(level1.data(), 2, 0, 0), 0xFF0000C8u);
  EXPECT_EQ(At(level1.data(), 2, 1, 0), 0xFF000064u);
  std::vector<uint8_t> level2 = ReadLevel(page->device->texture, 2);
  EXPECT_EQ(At(level2.data(), 1, 0, 0), 0xFF000096u) << "(200 + 100) / 2";
  // A render target never gets mips, so asking again does not rebuild (and clear) it.
  TexturePage* surface =
      TexturePage_Create(4, 4, 0, kCreateRenderTarget | kCreateMipmaps, kPageKindRGBA);
  TexturePage_EnsureDevice(surface, false, 2, nullptr, 0, 0);
  TextureDeviceData* first = surface->device;
  TexturePage_EnsureDevice(surface, false, 2, nullptr, 0, 0);
  // The same pointer after the second call means the target was left in place, with whatever had
  // been drawn into it.
  EXPECT_EQ(surface->device, first);
  TexturePage_Free(surface);
  TexturePage_Free(page);
}

TEST(TexturePageMips, AveragesTruncateAndThinImagesUsePairs) {
  // The first channels are 10, 11, 12 and 14, which sum to 47; the alphas are 255 three times and
  // 254, which sum to 1019. Both leave a remainder when divided by 4, so rounding would give 12
  // and 255 instead.
  const uint8_t square[16] = {10, 20, 30, 255, 11, 21, 31, 255, 12, 22, 32, 255, 14, 24, 34, 254};
  uint8_t out[4];
  TexturePage_BuildMipLevel(square, 2, 2, out, false);
  EXPECT_EQ(out[0], 11);   // 47 / 4
  EXPECT_EQ(out[3], 254);  // 1019 / 4
  // One pixel wide, so pixels are averaged in vertical pairs: (0 + 255) / 2 is 127. Three rows
  // halve to one, so the third row is left out and the output is a single pixel.
  const uint8_t column[12] = {0, 0, 0, 0, 255, 255, 255, 255, 9, 9, 9, 9};
  uint8_t half[4];
  TexturePage_BuildMipLevel(column, 1, 3, half, false);
  EXPECT_EQ(half[0], 127);
  const float floats[4] = {1.0f, 2.0f, 3.0f, 6.0f};
  float mean = 0;
  // With the last argument true, each 4 bytes are one float, not four channels: (1 + 2 + 3 + 6) /
  // 4 is 3.
  TexturePage_BuildMipLevel(reinterpret_cast<const uint8_t*>(floats), 2, 2,
                            reinterpret_cast<uint8_t*>(&mean), true);
  EXPECT_FLOAT_EQ(mean, 3.0f);
  EXPECT_EQ(TexturePage_MipLevelCount(1, 256, 0), 9);
  EXPECT_EQ(TexturePage_MipLevelCount(1024, 1024, 2), 3);
}

TEST_F(TexturePageTest, TargetsAreNotSampledAndPushedSurfacesNotFreed) {
  TexturePage* surface = TexturePage_Create(4, 4, 0, kCreateRenderTarget, kPageKindRGBA);
  // At level 0 the bind goes ahead.
  GR_SetRenderTarget(0, surface);
  GR_SetTexture(1, surface);
  EXPECT_EQ(GR_GetTextureStage(1), surface);
  // Empties the stage, so a null there later means the second bind was refused.
  GR_SetTexture(1, nullptr);
  // Pushed, the surface is refused as a texture.
  ASSERT_TRUE(GR_PushTargetLevel());
  GR_SetRenderTarget(0, surface);
  GR_SetTexture(1, surface);
  EXPECT_EQ(GR_GetTextureStage(1), nullptr);
  EXPECT_NE(DebugText().find("also bound as depth buffer - bailing"), std::string::npos);
  // The depth slot is tested before the colour slot. Clearing it by hand lets the next bind get as
  // far as the colour check and its own message.
  g_TargetLevels[g_CurrentTargetLevel].depth = nullptr;
  GR_SetTexture(1, surface);
  EXPECT_NE(DebugText().find("also bound as surface - bailing"), std::string::npos);

  // The handler is a lambda without captures, so it can reach this string only because the string
  // is static.
  static std::string reported;
  Error_SetHandler([](const char* text) { reported = text; });
  TexturePage_Free(surface);
  EXPECT_EQ(reported,
            "Cannot free this surface - call surface_reset_target before calling surface_free\n");
  EXPECT_EQ(g_TargetLevels[g_CurrentTargetLevel].colour[0], surface) << "the page is kept";
  // The handler is global and would otherwise stay in force for later tests.
  Error_SetHandler(nullptr);

  // The surface is bound twice, on the pushed level and on level 0. The pop ends the first use and
  // the next line replaces it on level 0; after both, the free goes through.
  GR_PopTargetLevel();
  GR_SetRenderTarget(0, g_Display.frameTarget);
  TexturePage_Free(surface);
  // Compares addresses only, so the freed page itself is never read.
  for (TexturePage* p = g_TexturePages; p; p = p->next) EXPECT_NE(p, surface);
}

TEST_F(TexturePageTest, TargetLevelsStopAtEight) {
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(GR_PushTargetLevel());
  EXPECT_EQ(g_CurrentTargetLevel, 8);
  // Level 0 and eight pushed ones are in use by now. A refused push must leave the current level
  // unchanged, or the pops would no longer match.
  EXPECT_FALSE(GR_PushTargetLevel());
  EXPECT_EQ(g_CurrentTargetLevel, 8);
  EXPECT_FALSE(GR_SetRenderTarget(4, nullptr));
  // Two pops more than there were pushes: at level 0 a pop does nothing, so the level never goes
  // negative.
  for (int i = 0; i < 10; ++i) GR_PopTargetLevel();
  EXPECT_EQ(g_CurrentTargetLevel, 0);
}

TEST_F(TexturePageTest, FlushKeepsPixelsAndFlushAllSparesKeptPages) {
  std::vector<uint32_t> p = Pattern(2, 2);
  TexturePage* page = TexturePage_CreateFromPixels(Bytes(p), 2, 2, nullptr);
  TexturePage_EnsureDevice(page, false, 0, nullptr, 0, 0);
  // With false, the frame target keeps its device data; this page loses its own.
  TexturePage_FlushAll(false);
  EXPECT_EQ(page->device, nullptr);
  EXPECT_NE(g_Display.frameTarget->device, nullptr) << "the frame target is kept";
  // The page was made from pixels and still holds them, so it can be read back after its texture
  // is gone.
  uint8_t* block = GR_ReadPixelsEx(page, 0, 0, 2, 2);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, p.data(), 16), 0);
  KV_FREE(block);
  TexturePage_Free(page);
}

TEST_F(TexturePageTest, AFlushedPageMadeAgainBeforeThePresentTakesItsTextureBack) {
  // Counting decodes is how the test tells a texture taken back from one made anew.
  g_GraphicsHooks.readPageImageSize = TwoByTwo;
  g_GraphicsHooks.decodePageImage = DecodeTwoByTwo;
  const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  enum class Between { Nothing, Present, DeviceLoss };
  struct Case {
    const char* what;
    Between between;
    int mipKind;
    int decodes;  // when made again
  };
  const Case cases[] = {
      {"made again in the same frame", Between::Nothing, 0, 0},
      {"made again after a present", Between::Present, 0, 1},
      {"made again with mips it was made without", Between::Nothing, 1, 1},
      {"made again after every page was flushed for the device's loss", Between::DeviceLoss, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TexturePage* page = TexturePage_CreateFromEncoded(png, sizeof png, nullptr, 0, false);
    ASSERT_NE(page, nullptr);
    TexturePage_EnsureDevice(page, false, 0, nullptr, 0, 0);
    // Kept for its address alone. It is compared only where no decode is expected, as new device
    // data could happen to get the same address.
    TextureDeviceData* first = page->device;
    ASSERT_NE(first, nullptr);
    // The flush sets the texture aside instead of dropping it at once. Until the next present,
    // making the page again can take it back without decoding.
    TexturePage_Flush(page);
    EXPECT_EQ(page->device, nullptr);
    EXPECT_FALSE(page->flags & kPageAnnounced) << "the page reads as flushed";
    if (c.between == Between::Present) {
      ASSERT_TRUE(GR_D3D_Present(false));
    }
    // A texture set aside belongs to the lost device, so this flush must drop it too, and the page
    // is decoded again.
    if (c.between == Between::DeviceLoss) TexturePage_FlushAll(true);
    // The first make already decoded once. Resetting here leaves only the work of making the page
    // again in the count.
    g_Decodes = 0;
    TexturePage_EnsureDevice(page, false, c.mipKind, nullptr, 0, 0);
    ASSERT_NE(page->device, nullptr);
    EXPECT_EQ(g_Decodes, c.decodes);
    if (c.decodes == 0) {
      EXPECT_EQ(page->device, first);
    }
    // A 2 x 2 page with mips has two levels, 2 and 1. The texture set aside has one, so it cannot
    // serve that request.
    EXPECT_EQ(page->device->desc.mipLevels, c.mipKind == 1 ? 2u : 1u);
    EXPECT_TRUE(page->flags & kPageAnnounced);
    std::vector<uint8_t> texels = ReadLevel(page->device->texture);
    EXPECT_EQ(std::memcmp(texels.data(), Pattern(2, 2).data(), 16), 0);
    TexturePage_Flush(page);
    TexturePage_Free(page);  // a page freed with its texture set aside gives it back
    // This leaves the whole test, not just the loop, so the device-loss case has to remain last in
    // the table.
    if (c.between == Between::DeviceLoss) return;  // the frame target went with the device
  }
}

}  // namespace
