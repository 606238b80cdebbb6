// The texture table's creators: encoded page data and external placeholders, bitmaps, alpha
// sheets read back from the device, and surfaces of every kind.
#include <png.h>

#include <memory>

#include "ImageTestEncoders.h"
#include "runtime/Files/Graphics_API/DisplayFixture.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Files/Platform/Graphics_Bitmap32.h"

namespace {

// Builds a raw page: a 16-byte header, then two bytes per pixel for depth 1 and four otherwise.
// RawPage(3, 5, 1) is 16 + 3 * 5 * 2 = 46 bytes.
std::vector<uint8_t> RawPage(uint32_t width, uint32_t height, uint32_t depth) {
  const size_t bytesPerPixel = depth == 1 ? 2 : 4;
  std::vector<uint8_t> data(16 + size_t(width) * height * bytesPerPixel, 0x7F);
  const uint32_t header[4] = {0x20574152, width, height, depth};
  std::memcpy(data.data(), header, 16);
  return data;
}

// Fixture with a display device and the real page decoders. TearDown frees the textures before the
// base class takes the display down, and turns depth buffers back on because the surface test
// switches them off for one case.
class TextureCreateTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    TexturePageDecoders_InstallHooks();
  }
  void TearDown() override {
    Texture_FreeAll();
    g_SurfaceDepthBuffers = true;
    DisplayTest::TearDown();
  }

  // The pixels of the entry's page as the device holds them.
  std::vector<uint8_t> DevicePixels(int32_t index) {
    TexturePage* page = Texture_Find(index)->page;
    // Device textures are made on demand, so the page is uploaded here before its pixels can be
    // read back.
    TexturePage_EnsureDevice(page, false, 0, nullptr, 0, 0);
    EXPECT_NE(page->device, nullptr);
    // Without a device texture the result is empty. Callers assert the size before they index into
    // it, which ends the test there instead of reading out of bounds.
    return page->device ? ReadLevel(page->device->texture) : std::vector<uint8_t>{};
  }
};

TEST_F(TextureCreateTest, EncodedDataMakesAPageCoveredByTheImage) {
  const imagetest::Bytes rgba(5 * 3 * 4, 0xC0);
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    int width, height, kind;
  };
  const Case cases[] = {
      {"raw 32-bit", RawPage(4, 2, 0), 4, 2, kPageKindRGBA},
      {"raw 16-bit", RawPage(3, 5, 1), 3, 5, kPageKindB5G6R5},
      {"png", imagetest::EncodePng(5, 3, PNG_COLOR_TYPE_RGBA, 8, rgba), 5, 3, kPageKindRGBA},
  };
  for (const Case& c : cases) {
    // Both creators get the same bytes and must produce the same entry, so the checks below are
    // shared.
    for (bool viaData : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (viaData ? " (data)" : " (encoded)"));
      const int32_t index = viaData ? Texture_CreateFromData(c.data.data(), c.data.size(), 1)
                                    : Texture_CreateFromEncoded(c.data.data(), c.data.size());
      const TextureEntry* e = Texture_Find(index);
      ASSERT_NE(e, nullptr);
      ASSERT_NE(e->page, nullptr);
      EXPECT_EQ(e->page->kind, c.kind);
      // The page points at the caller's bytes instead of a copy, so they must outlive the texture.
      // Here cases outlives the loop, and each texture is freed within its round.
      EXPECT_EQ(e->page->encoded, c.data.data()) << "the page decodes its source on first use";
      EXPECT_EQ(e->page->textureIndex, index);
      EXPECT_EQ(e->width, c.width);
      EXPECT_EQ(e->height, c.height);
      EXPECT_EQ(e->pageWidth, c.width);
      EXPECT_FLOAT_EQ(e->reciprocalHeight, 1.0f / float(c.height));
      // -1 marks a texture that does not come from a data-file page.
      EXPECT_EQ(e->dataFileIndex, -1);
      // The image fills the page's whole width, so its right edge lies at texture coordinate 1.
      EXPECT_FLOAT_EQ(Texture_GetUMax(index), 1.0f);
      Texture_Free(index);
    }
  }
}

TEST_F(TextureCreateTest, DataOfNoPageFormatMakesNoEntry) {
  const uint8_t junk[16] = {'J', 'U', 'N', 'K'};
  // The entry count is compared at the end, so a creator that takes an entry and then fails would
  // be noticed.
  const int32_t before = g_TextureEntryCount;
  EXPECT_EQ(Texture_CreateFromEncoded(junk, sizeof junk), -1);
  EXPECT_EQ(Texture_CreateFromData(junk, sizeof junk, 0), -1);
  EXPECT_EQ(Texture_CreateFromData(junk, 2, 0), -1) << "too short for a magic word";
  // Null is refused here even with a size given. Texture_CreateFromData with null and size 0 is
  // different: it makes the placeholder of the next test.
  EXPECT_EQ(Texture_CreateFromEncoded(nullptr, 16), -1);
  EXPECT_EQ(g_TextureEntryCount, before);
}

// The 1 x 1 size keeps the reciprocals finite even though there is no page. The entry counts as in
// use, so Texture_Find returns it.
TEST_F(TextureCreateTest, NoDataMakesAOneByOnePlaceholderWithoutAPage) {
  const int32_t index = Texture_CreateFromData(nullptr, 0, 0);
  const TextureEntry* e = Texture_Find(index);
  ASSERT_NE(e, nullptr) << "the placeholder is in use";
  EXPECT_EQ(e->page, nullptr);
  EXPECT_EQ(e->width, 1);
  EXPECT_EQ(e->pageHeight, 1);
  EXPECT_FLOAT_EQ(e->reciprocalWidth, 1.0f);
}

TEST_F(TextureCreateTest, BitmapPixelsReachTheDevice) {
  std::unique_ptr<CBitmap32> bitmap(CBitmap32::CreateFilled(3, 2, 0x102030));
  const int32_t index = Texture_CreateFromBitmap(bitmap.get());
  ASSERT_NE(Texture_Find(index), nullptr);
  EXPECT_EQ(Texture_Find(index)->width, 3);
  const std::vector<uint8_t> read = DevicePixels(index);
  ASSERT_GE(read.size(), 4u);
  // Compared with the bitmap's own first pixel rather than a constant, so the test does not depend
  // on how CreateFilled sets alpha or orders the channels.
  EXPECT_EQ(At(read.data(), 3, 0, 0), bitmap->GetData().pixels[0]);
  EXPECT_EQ(Texture_CreateFromBitmap(nullptr), -1);
}

TEST_F(TextureCreateTest, AlphaSheetIsWhiteWithTheGivenAlpha) {
  // Six different values, so swapped rows or columns cannot pass unnoticed.
  const uint8_t alpha[6] = {0x00, 0x40, 0x80, 0xC0, 0xFF, 0x01};
  const int32_t index = Texture_CreateFromAlpha(3, 2, alpha);
  const TextureEntry* e = Texture_Find(index);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->width, 3);
  EXPECT_EQ(e->height, 2);
  const std::vector<uint8_t> read = DevicePixels(index);
  ASSERT_GE(read.size(), size_t(3 * 2 * 4));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // White in the low 24 bits and alpha in the top byte. Pixel (1, 0) has alpha 0x40 and reads
      // 0x40FFFFFF; pixel (0, 1) takes alpha[3] = 0xC0 and reads 0xC0FFFFFF.
      EXPECT_EQ(At(read.data(), 3, x, y), 0x00FFFFFFu | uint32_t(alpha[y * 3 + x]) << 24)
          << x << "," << y;
    }
  }
}

// A null sheet, a zero width and a negative height are each refused with -1, and the table does
// not grow.
TEST_F(TextureCreateTest, AlphaSheetRefusesBadArgumentsAndLeavesNothing) {
  const uint8_t alpha[4] = {};
  const int32_t before = g_TextureEntryCount;
  EXPECT_EQ(Texture_CreateFromAlpha(2, 2, nullptr), -1);
  EXPECT_EQ(Texture_CreateFromAlpha(0, 2, alpha), -1);
  EXPECT_EQ(Texture_CreateFromAlpha(2, -1, alpha), -1);
  EXPECT_EQ(g_TextureEntryCount, before);
}

TEST_F(TextureCreateTest, SurfacesChooseTargetDepthKindAndExtraFlags) {
  struct Case {
    const char* name;
    bool target, depthBuffers;
    int extraFlags, format;
    int kind;
    bool depth, keep, pixels;
  };
  // Depth needs both a target and the global switch. Extra flag 8 keeps a target's page, while
  // formats 1 and 2 change its kind; formats 0 and 4 both give RGBA. A plain page takes neither
  // depth nor the keep flag, but has pixels in CPU memory.
  const Case cases[] = {
      {"target with depth", true, true, 0, 4, kPageKindRGBA, true, false, false},
      {"target, depth disabled", true, false, 0, 0, kPageKindRGBA, false, false, false},
      {"kept target (extra flag 8)", true, true, 8, 0, kPageKindRGBA, true, true, false},
      {"format 1", true, true, 0, 1, 12, true, false, false},
      {"format 2", true, true, 0, 2, 13, true, false, false},
      {"plain page ignores extra flags", false, true, 8, 4, kPageKindRGBA, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the surface is created, since the depth flag is expected on the new page straight
    // away.
    g_SurfaceDepthBuffers = c.depthBuffers;
    const int32_t index = Texture_CreateSurface(16, 8, c.target, c.extraFlags, c.format);
    const TextureEntry* e = Texture_Find(index);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->page, nullptr);
    EXPECT_EQ(e->page->textureIndex, index);
    EXPECT_EQ(e->page->kind, c.kind);
    EXPECT_EQ((e->page->flags & kPageDepth) != 0, c.depth);
    EXPECT_EQ((e->page->flags & kPageKeep) != 0, c.keep);
    EXPECT_EQ(e->page->pixels != nullptr, c.pixels) << "targets keep no CPU copy";
    EXPECT_EQ(e->width, 16);
    EXPECT_FLOAT_EQ(e->reciprocalHeight, 1.0f / 8);
    Texture_Free(index);
  }
  EXPECT_EQ(Texture_CreateSurface(0, 8, true, 0, 0), -1);
}

// Relies on g_SurfaceDepthBuffers being true, which TearDown restores after each test. The views
// are checked only after TexturePage_EnsureDevice has made the device side.
TEST_F(TextureCreateTest, TargetSurfaceGetsItsDeviceViews) {
  const int32_t index = Texture_CreateSurface(16, 8, true, 0, 0);
  TexturePage* page = Texture_Find(index)->page;
  TexturePage_EnsureDevice(page, false, -1, nullptr, 0, 0);
  ASSERT_NE(page->device, nullptr);
  EXPECT_NE(page->device->targetView, nullptr);
  EXPECT_NE(page->device->depthView, nullptr);
}

}  // namespace
