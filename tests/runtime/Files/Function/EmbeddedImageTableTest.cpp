// The images compiled into the program: the table's layout, the address span that marks table
// data, textures made from each image (and the empty texture outside the table), pages of table
// data that are freed, the particle shape textures made from images 1 to 14, and effect_clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/Files/Code/BuiltinCallTestSupport.h"
#include "runtime/Files/Code/RegistryTestSupport.h"
#include "runtime/Files/Function/EmbeddedImageTable.h"
#include "runtime/Files/Function/ParticleShapeTextures.h"
#include "runtime/Files/Graphics_API/TexturePageDecoders.h"
#include "runtime/Files/Graphics_API/WinMetro/TexturePage.h"
#include "runtime/Files/Graphics_API/WinMetro/TextureTable.h"
#include "runtime/Platform/MemoryManager.h"
#include "runtime/StartupSteps.h"

extern const uint8_t g_DebugFontSheetAlpha[256 * 128];

namespace {

uint32_t Word(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t SizeOf(int i) { return Word(g_EmbeddedImageTable + 4 + 8 * i); }
uint32_t OffsetOf(int i) { return Word(g_EmbeddedImageTable + 8 + 8 * i); }
const uint8_t* ImageOf(int i) { return g_EmbeddedImageTable + OffsetOf(i); }
// Alpha of texel (x, y) of a 64 x 64 "RAW " image.
int AlphaAt(int image, int x, int y) { return ImageOf(image)[16 + (y * 64 + x) * 4 + 3]; }

class EmbeddedImageTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TexturePageDecoders_InstallHooks();
    // The start-up step stores the program's table, as Runner_Init does first.
    RunnerSteps_Defaults().registerSoundData();
  }
  void TearDown() override {
    for (int32_t index : made_) Texture_Free(index);
    EmbeddedImage_SetTable(nullptr);
  }
  int32_t Make(int32_t image) {
    TexturePage* page = EmbeddedImage_CreateTexture(image);
    made_.push_back(Texture_AddPage(page, page->width, page->height));
    return made_.back();
  }
  std::vector<int32_t> made_;
};

TEST_F(EmbeddedImageTableTest, TheTableHoldsSeventeenImagesFrom256AtMultiplesOf128InTheirForms) {
  ASSERT_EQ(EmbeddedImage_Count(), 17);
  uint32_t end = 4 + 8 * 17, sum = 0;
  for (int i = 0; i < 17; ++i) {
    EXPECT_GE(OffsetOf(i), 256u) << i;
    EXPECT_EQ(OffsetOf(i) % 128, 0u) << i;
    EXPECT_GE(OffsetOf(i), end) << "image " << i << " overlaps the one before";
    end = OffsetOf(i) + SizeOf(i);
    sum += SizeOf(i);
    const uint32_t expected = i < 15 ? 16400u : i == 15 ? 131088u : SizeOf(i);
    EXPECT_EQ(SizeOf(i), expected) << i;
    EXPECT_EQ(std::memcmp(ImageOf(i), i < 16 ? "RAW " : "\x89PNG", 4), 0) << i;
    // The start of every image lies in the span that marks table data.
    EXPECT_TRUE(EmbeddedImage_Contains(ImageOf(i))) << i;
  }
  EXPECT_LE(end, g_EmbeddedImageTableSize);
  EXPECT_EQ(Word(ImageOf(15) + 4), 256u);
  EXPECT_EQ(Word(ImageOf(15) + 8), 128u);

  EXPECT_TRUE(EmbeddedImage_Contains(g_EmbeddedImageTable));
  EXPECT_TRUE(EmbeddedImage_Contains(g_EmbeddedImageTable + sum - 1));
  EXPECT_FALSE(EmbeddedImage_Contains(g_EmbeddedImageTable + sum));
  EXPECT_FALSE(EmbeddedImage_Contains(g_EmbeddedImageTable - 1));
  void* block = KV_ALLOC(64);
  EXPECT_FALSE(EmbeddedImage_Contains(block));
  KV_FREE(block);
  EmbeddedImage_SetTable(nullptr);
  EXPECT_FALSE(EmbeddedImage_Contains(g_EmbeddedImageTable));
  EXPECT_EQ(EmbeddedImage_Count(), 0);
}

TEST_F(EmbeddedImageTableTest, ThePicturesAreTheShapesTheFontSheetAndAGlow) {
  // Image 0 is all white; shape s is image s + 1: the disk (1) fills its middle and leaves its
  // corners, the ring (6) is empty in the middle, the pixel (0) is one dot.
  EXPECT_EQ(AlphaAt(0, 0, 0), 255);
  EXPECT_EQ(AlphaAt(2, 32, 32), 255);
  EXPECT_EQ(AlphaAt(2, 1, 1), 0);
  EXPECT_EQ(AlphaAt(7, 32, 32), 0);
  EXPECT_GT(AlphaAt(7, 32 + 22, 32), 200);
  EXPECT_EQ(AlphaAt(1, 32, 32), 255);
  EXPECT_EQ(AlphaAt(1, 36, 32), 0);
  for (int i = 0; i < 15; ++i) {
    const uint8_t* pixels = ImageOf(i) + 16;
    EXPECT_EQ(pixels[0] & pixels[1] & pixels[2], 255) << "shapes are white, tinted when drawn: " << i;
  }
  // The font sheet is the debug font's rendered sheet, white with its alpha.
  bool same = true;
  for (int t = 0; t < 256 * 128; ++t) same = same && ImageOf(15)[16 + t * 4 + 3] == g_DebugFontSheetAlpha[t];
  EXPECT_TRUE(same);
  uint8_t* pixels = nullptr;
  int w = 0, h = 0;
  ASSERT_TRUE(TexturePage_DecodeImage(ImageOf(16), SizeOf(16), true, &pixels, &w, &h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  EXPECT_GT(pixels[(32 * 64 + 32) * 4 + 3], 100);
  EXPECT_EQ(pixels[3], 0);
  KV_FREE(pixels);
}

TEST_F(EmbeddedImageTableTest, EachImageMakesATextureOfItsSizeOverTheTableAndOthersAnEmptyOne) {
  for (int i = 0; i < 17; ++i) {
    const TextureEntry* entry = Texture_Find(Make(i));
    ASSERT_NE(entry, nullptr) << i;
    ASSERT_NE(entry->page, nullptr) << i;
    EXPECT_EQ(entry->width, i == 15 ? 256 : 64) << i;
    EXPECT_EQ(entry->height, i == 15 ? 128 : 64) << i;
    EXPECT_EQ(entry->page->encoded, ImageOf(i)) << "the page decodes from the table itself: " << i;
    EXPECT_EQ(entry->page->encodedSize, SizeOf(i)) << i;
  }
  for (int32_t outside : {17, -1, 1000}) {
    const TextureEntry* entry = Texture_Find(Make(outside));
    ASSERT_NE(entry, nullptr) << outside;
    ASSERT_NE(entry->page, nullptr) << outside;
    EXPECT_EQ(entry->page->width, 0) << outside;
    EXPECT_EQ(entry->page->height, 0) << outside;
    EXPECT_EQ(entry->page->encoded, nullptr) << outside;
  }
  // Without a table every image is outside it.
  EmbeddedImage_SetTable(nullptr);
  const TextureEntry* entry = Texture_Find(Make(1));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->page->width, 0);
}

TEST_F(EmbeddedImageTableTest, FreeingAPageOverTableDataLeavesTheTableWhole) {
  const int32_t index = Make(2);
  made_.pop_back();  // freed below
  TextureEntry* entry = Texture_Find(index);
  ASSERT_NE(entry, nullptr);
  // Even a page that believes it owns its source gives back nothing of the program's table.
  entry->page->encodedOwned = true;
  const int before = AlphaAt(2, 32, 32);
  Texture_Free(index);
  EXPECT_EQ(AlphaAt(2, 32, 32), before);
  EXPECT_EQ(std::memcmp(ImageOf(2), "RAW ", 4), 0);
}

TEST_F(EmbeddedImageTableTest, TheParticleShapesGetTexturesOfImagesOneToFourteenUntilShutdown) {
  RunnerSteps steps = RunnerSteps_Defaults();
  steps.createParticleTextures();
  std::vector<int32_t> first(g_ParticleShapeTextures, g_ParticleShapeTextures + kParticleShapeCount);
  for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
    const TextureEntry* entry = Texture_Find(g_ParticleShapeTextures[shape]);
    ASSERT_NE(entry, nullptr) << shape;
    EXPECT_EQ(entry->page->encoded, ImageOf(shape + 1)) << shape;
    EXPECT_EQ(entry->width, 64) << shape;
  }
  // Made again (a restart), the old textures are given back first.
  steps.createParticleTextures();
  for (int32_t old : first) {
    const bool reused = std::find(g_ParticleShapeTextures, g_ParticleShapeTextures + kParticleShapeCount, old) !=
                        g_ParticleShapeTextures + kParticleShapeCount;
    EXPECT_TRUE(reused || Texture_Find(old) == nullptr) << old;
  }
  const std::vector<int32_t> second(g_ParticleShapeTextures, g_ParticleShapeTextures + kParticleShapeCount);
  steps.freeParticleSystems();
  for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
    EXPECT_EQ(g_ParticleShapeTextures[shape], -1);
    EXPECT_EQ(Texture_Find(second[size_t(shape)]), nullptr) << shape;
  }
}

}  // namespace
