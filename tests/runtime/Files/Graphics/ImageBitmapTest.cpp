// The 32-bit working bitmap and the general bitmap with its loader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "runtime/Files/Platform/Graphics_Bitmap32.h"
#include "runtime/Files/Platform/TBitmap.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

// Checks pixel results of the two bitmap classes on images small enough to work out by hand.
// FromWords takes a list of pixel words through the loader and a general bitmap into a 32-bit one,
// and Pixels copies the result out for comparison. A pixel word has alpha in its top byte and red
// in its lowest, so 0xFF0000FF is opaque red. Operations that fail still return a bitmap object,
// but one that is not valid and has no pixels.
constexpr uint32_t kMagenta = 0xFFFF00FF, kWhite = 0xFFFFFFFF, kRed = 0xFF0000FF;

std::unique_ptr<CBitmap32> FromWords(const std::vector<uint32_t>& words, int w, int h,
                                     bool removeBackground, bool smooth) {
  // The loader and the general bitmap are destroyed on return, so the bitmap handed back must not
  // depend on them. The list must hold w * h words.
  std::unique_ptr<BitmapLoader> loader(
      BitmapLoader_Create(reinterpret_cast<const uint8_t*>(words.data()), w, h));
  std::unique_ptr<TBitmap> bitmap(loader->CreateBitmap(0));
  return std::unique_ptr<CBitmap32>(
      CBitmap32::FromTBitmap(bitmap.get(), removeBackground, smooth, true));
}

// Needs a valid bitmap, as an invalid one has null pixels. Rows follow each other without padding,
// so pixel (x, y) is at y * width + x.
std::vector<uint32_t> Pixels(const CBitmap32& b) {
  Bitmap32Data d = b.GetData();
  return std::vector<uint32_t>(d.pixels, d.pixels + size_t(b.GetWidth()) * b.GetHeight());
}

// 4 x 4: a magenta frame (bottom-left is the key) around four white pixels.
std::vector<uint32_t> FramedImage() {
  std::vector<uint32_t> p(16, kMagenta);
  // The white pixels land at indices 5, 6, 9 and 10.
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 2; ++x) p[size_t(y) * 4 + x] = kWhite;
  return p;
}

TEST(ImageBitmapTest, BackgroundRemovalBleedsAndSmooths) {
  auto plain = FromWords(FramedImage(), 4, 4, true, false);
  ASSERT_TRUE(plain->IsValid());
  std::vector<uint32_t> p = Pixels(*plain);
  // Frame pixels are transparent; those next to white took its colour.
  EXPECT_EQ(0x00FFFFFFu, p[1]);   // below it is white
  // The white pixel 5 touches this corner only diagonally, so colour spreads just from the four
  // direct neighbours. Pixel 1 took on white but is still transparent, so it passes nothing on.
  EXPECT_EQ(0x00FF00FFu, p[0]);   // the corner's neighbours were all transparent
  EXPECT_EQ(kWhite, p[5]);

  auto smooth = FromWords(FramedImage(), 4, 4, true, true);
  p = Pixels(*smooth);
  // Each white pixel touches five transparent pixels of its 3 x 3 neighbourhood.
  EXPECT_EQ(255u - 5 * 32, p[5] >> 24);

  // Smoothing lowers alpha only beside transparent pixels. Without background removal all 16
  // pixels are opaque, so the image stays as it was.
  auto smoothOnly = FromWords(FramedImage(), 4, 4, false, true);
  EXPECT_EQ(FramedImage(), Pixels(*smoothOnly));
}

TEST(ImageBitmapTest, ConstructionRules) {
  // Sizes below 1 are raised to 1. The colour is given with red in the high byte and stored with
  // red in the low one, so 0x112233 becomes 0xFF332211.
  std::unique_ptr<CBitmap32> one(CBitmap32::CreateFilled(0, -5, 0x112233));
  ASSERT_TRUE(one->IsValid());
  EXPECT_EQ(1, one->GetWidth());
  EXPECT_EQ(1, one->GetHeight());
  EXPECT_EQ(0xFF332211u, Pixels(*one)[0]);
}

TEST(ImageBitmapTest, RegionsAndMasks) {
  std::unique_ptr<CBitmap32> wide(CBitmap32::CreateFilled(4, 2, 0));
  const struct {
    int x, y, w, h;
    bool valid;
  } regions[] = {{2, 0, 3, 1, false}, {1, 0, 3, 2, true}, {-1, 0, 1, 1, false},
                 {0, 2, 1, 1, false}, {0, 0, 4, 2, true}};
  // A region must lie fully inside the source and is not clipped: 2 + 3 = 5 exceeds the width 4
  // and is refused, 1 + 3 = 4 just fits.
  for (const auto& r : regions) {
    std::unique_ptr<CBitmap32> b(CBitmap32::FromRegion(wide.get(), r.x, r.y, r.w, r.h));
    EXPECT_EQ(r.valid, b->IsValid()) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    if (!r.valid) {
      EXPECT_EQ(nullptr, b->GetData().pixels);
    }
  }
  std::unique_ptr<CBitmap32> image(CBitmap32::CreateFilled(2, 1, 0xFFFFFF));
  std::unique_ptr<CBitmap32> mask(CBitmap32::CreateFilled(1, 1, 0x5A3C1E));  // 30, 60, 90
  image->ApplyAlphaMask(mask.get());
  // The new alpha matches the plain mean of the mask's channels, (90 + 60 + 30) / 3 = 60; a
  // weighting in favour of red or blue would give another number.
  EXPECT_EQ(60u, Pixels(*image)[0] >> 24);
  EXPECT_EQ(255u, Pixels(*image)[1] >> 24);  // outside the mask
}

TEST(ImageBitmapTest, BoundsResizeAndConversion) {
  std::vector<uint32_t> words(5 * 4, 0);
  // Two opaque pixels at (2,1) and (3,3). The bounds include their last column and row, so right
  // and bottom are both 3, not 4.
  words[1 * 5 + 2] = kRed;
  words[3 * 5 + 3] = kRed;
  auto b = FromWords(words, 5, 4, false, false);
  std::unique_ptr<OpaqueBounds> bounds(b->GetOpaqueBounds());
  EXPECT_EQ(2, bounds->left);
  EXPECT_EQ(1, bounds->top);
  EXPECT_EQ(3, bounds->right);
  EXPECT_EQ(3, bounds->bottom);

  b->Resize(10, 8);
  EXPECT_EQ(10, b->GetWidth());
  // Doubling the size turns pixel (2,1) into the block from (4,2) to (5,3). Two opposite corners
  // of it are still pure red, so the colours are not blended.
  EXPECT_EQ(kRed, Pixels(*b)[2 * 10 + 4]);
  EXPECT_EQ(kRed, Pixels(*b)[3 * 10 + 5]);
  std::unique_ptr<TBitmap> t(b->ToTBitmap());
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(kBitmap32, t->GetFormat());
  EXPECT_EQ(0, std::memcmp(t->GetPixels(0, nullptr, nullptr), b->GetData().pixels, 10 * 8 * 4));

  // 9 + 5 exceeds the width of 10, so this bitmap is invalid. Converting it gives null, but the
  // bounds are still an object, filled with zeros.
  std::unique_ptr<CBitmap32> invalid(CBitmap32::FromRegion(b.get(), 9, 0, 5, 1));
  EXPECT_EQ(nullptr, invalid->ToTBitmap());
  std::unique_ptr<OpaqueBounds> none(invalid->GetOpaqueBounds());
  EXPECT_EQ(0, none->right);
}

TEST(ImageBitmapTest, TBitmapStridesCountersAndCopies) {
  std::unique_ptr<TBitmap> t(TBitmap::Create());
  EXPECT_EQ(-1, t->ChangeCount());
  t->SetWidth(9);
  t->SetHeight(2);
  t->SetFormat(kBitmap24);
  // The counter starts at -1 and each of the three setters adds one.
  EXPECT_EQ(2, t->ChangeCount());
  // Nine pixels of three bytes make 27; the row is not padded to a multiple of four.
  EXPECT_EQ(27, t->Stride());
  uint8_t* row1 = nullptr;
  int32_t stride = 0;
  uint8_t* base = t->GetPixels(1, &row1, &stride);
  ASSERT_NE(nullptr, base);
  EXPECT_EQ(base + 27, row1);
  row1[0] = 7, row1[1] = 8, row1[2] = 9;
  // Starts as a valid pointer, so the null afterwards must have been written by the call: row 2 is
  // outside a height of 2.
  uint8_t* outside = base;
  t->GetPixels(2, &outside, nullptr);
  EXPECT_EQ(nullptr, outside);

  std::unique_ptr<TBitmap> copy(TBitmap::Create());
  copy->CopyFrom(t.get());
  EXPECT_EQ(kBitmap24, copy->GetFormat());
  EXPECT_EQ(9, copy->GetWidth());
  std::unique_ptr<CBitmap32> rgb(CBitmap32::FromBitmap(copy.get(), false, false));
  ASSERT_TRUE(rgb->IsValid());
  // Index 9 is the first pixel of row 1. Its bytes 7, 8 and 9 keep their order from the lowest
  // byte up, and alpha is filled in as 255.
  EXPECT_EQ(0xFF090807u, Pixels(*rgb)[9]);

  // An 8-bit bitmap cannot become a 32-bit one.
  std::unique_ptr<TBitmap> grey(TBitmap::Create());
  grey->SetWidth(4);
  grey->SetHeight(4);
  grey->SetFormat(kBitmap8);
  std::unique_ptr<CBitmap32> none(CBitmap32::FromBitmap(grey.get(), false, false));
  EXPECT_FALSE(none->IsValid());

  // A block whose header claims more pixels than it holds is refused.
  int32_t size = 0;
  uint8_t* block = TBitmap::MakeBlock(2, 2, kBitmap32, &size);
  block[16] = 50;
  std::unique_ptr<TBitmap> adopted(TBitmap::Create());
  adopted->SetData(block, size);
  // A refused block leaves the bitmap empty, with no size and no block, rather than half set up.
  EXPECT_EQ(0, adopted->GetWidth());
  EXPECT_EQ(nullptr, adopted->Block());
}

}  // namespace
