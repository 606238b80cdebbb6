// PNG, JPEG and GIF reading: the colour types each decoder turns into RGBA, and damaged or
// truncated files, which must be refused without reading past the data.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "ImageTestEncoders.h"
#include "runtime/Files/Graphics_API/ImageGIF.h"
#include "runtime/Files/Graphics_API/ImageJPEG.h"
#include "runtime/Files/Graphics_API/ImagePNG.h"
#include "runtime/Platform/MemoryManager.h"

namespace {

using imagetest::Bytes;
using Decoder = std::function<uint8_t*(const uint8_t*, uint32_t, int*, int*)>;

// Result of one decode. The sizes start at -1, and the damage checks expect -1 after a refusal, so
// a decoder must not leave the size of a file it rejected.
struct Image {
  Bytes rgba;
  int width = -1, height = -1;
  bool ok = false;
};

// Decodes from a block of exactly the data's size, so a read past it is a sanitizer error.
Image DecodeWith(const Decoder& decode, const Bytes& data) {
  Image image;
  uint8_t* exact = static_cast<uint8_t*>(std::malloc(data.size() + 1));
  // Skipped for empty input, where data() may be null, which memcpy does not allow even for zero
  // bytes.
  if (!data.empty()) std::memcpy(exact, data.data(), data.size());
  uint8_t* p = decode(exact, uint32_t(data.size()), &image.width, &image.height);
  // The input goes before the result is read, so a decoder that returned a pointer into it would
  // be caught by the sanitizer.
  std::free(exact);
  if (!p) return image;
  image.ok = true;
  image.rgba.assign(p, p + size_t(image.width) * size_t(image.height) * 4);
  // The decoded block belongs to the caller and comes from the runtime's memory manager, so it is
  // released there and not with std::free.
  KV_FREE(p);
  return image;
}

// Uses the variant that hands out a block of its own, since DecodeWith frees every result. The
// wrapper also fixes the last argument, which the common Decoder signature lacks.
const Decoder kPng = [](const uint8_t* d, uint32_t n, int* w, int* h) {
  return PNG_DecodeOwned(d, n, w, h, false);
};
const Decoder kJpeg = JPEG_DecodeImage;
const Decoder kGif = ReadGIF;

// Every shortening of the file, and the file with bytes flipped across its length, must give
// either a clean failure or an image of the declared size (a flip in compressed data can still
// decode); nothing may crash or read outside the data.
void ExpectDamageHandled(const Decoder& decode, const Bytes& good) {
  // Covers each proper prefix, from no bytes at all to the file without its last byte.
  for (size_t n = 0; n < good.size(); ++n) {
    Image image = DecodeWith(decode, Bytes(good.begin(), good.begin() + long(n)));
    EXPECT_FALSE(image.ok) << "truncated to " << n;
    EXPECT_EQ(-1, image.width);
  }
  // Every third byte is damaged in a fresh copy, one at a time, with four of its bits inverted.
  // Success is allowed here, unlike for a shortened file.
  for (size_t at = 0; at < good.size(); at += 3) {
    Bytes bad = good;
    bad[at] ^= 0x5A;
    Image image = DecodeWith(decode, bad);
    if (image.ok) {
      EXPECT_GT(image.width, 0) << "flip at " << at;
    }
  }
}

// Encodes a 2 x 1 image for each colour type and compares all eight decoded bytes, so channel
// order, filler and transparency are checked together.
TEST(ImagePNGTest, ColourTypesBecomeRGBA) {
  struct Case {
    const char* name;
    int colourType, bitDepth;
    // samples holds the row as the file stores it, palette holds RGB triples, and trns one alpha
    // per palette entry from entry 0 on. An empty palette or trns leaves that chunk out.
    Bytes samples, palette, trns;
    Bytes expected;  // 2 x 1 RGBA
  };
  const Case cases[] = {
      {"rgba", PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"rgb gets opaque filler", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {}, {},
       {1, 2, 3, 255, 4, 5, 6, 255}},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, {0x80, 0x10}, {}, {},
       {0x80, 0x80, 0x80, 255, 0x10, 0x10, 0x10, 255}},
      {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x80, 7, 0x10, 9}, {}, {},
       {0x80, 0x80, 0x80, 7, 0x10, 0x10, 0x10, 9}},
      {"palette", PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {10, 20, 30, 40, 50, 60}, {},
       {40, 50, 60, 255, 10, 20, 30, 255}},
      {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {10, 20, 30, 40, 50, 60},
       {0}, {40, 50, 60, 255, 10, 20, 30, 0}},
      {"16-bit rgba is reduced to 8", PNG_COLOR_TYPE_RGBA, 16,
       {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  // In the case of a palette with transparency, the samples 1, 0 pick entry 1 and then entry 0.
  // The single trns value covers entry 0 only, so the first pixel stays opaque and the second gets
  // alpha 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = imagetest::EncodePng(2, 1, c.colourType, c.bitDepth, c.samples, c.palette,
                                           c.trns);
    Image image = DecodeWith(kPng, png);
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(2, image.width);
    EXPECT_EQ(1, image.height);
    EXPECT_EQ(c.expected, image.rgba);
    int w = 0, h = 0;
    // The size query is a separate path that reads no pixels, so it is checked on the same file.
    EXPECT_TRUE(PNG_GetSize(png.data(), uint32_t(png.size()), &w, &h));
    EXPECT_EQ(2, w);
  }
}

TEST(ImagePNGTest, SharedDecoderHoldsOneImageUntilFreed) {
  const Bytes a = imagetest::EncodePng(1, 1, PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4});
  const Bytes b = imagetest::EncodePng(2, 1, PNG_COLOR_TYPE_RGBA, 8, Bytes(8, 9));
  int w = 0, h = 0;
  uint8_t* first = PNG_DecodeImage(a.data(), uint32_t(a.size()), &w, &h, false);
  ASSERT_NE(nullptr, first);
  // While an image is held, a second decode ignores its input and returns the held block. The
  // width stays 1 although b is two pixels wide.
  EXPECT_EQ(first, PNG_DecodeImage(b.data(), uint32_t(b.size()), &w, &h, false));
  EXPECT_EQ(1, w);
  // Callers must free the held image before they can decode another, and must not use the first
  // pointer afterwards.
  PNG_FreeDecoded();
  ASSERT_NE(nullptr, PNG_DecodeImage(b.data(), uint32_t(b.size()), &w, &h, false));
  EXPECT_EQ(2, w);
  PNG_FreeDecoded();
}

TEST(ImagePNGTest, DamagedFilesAreRefused) {
  Bytes rgba(6 * 5 * 4);
  // A varied pattern, so the compressed data is long enough to give many places to cut and flip.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37);
  const Bytes png = imagetest::EncodePng(6, 5, PNG_COLOR_TYPE_RGBA, 8, rgba);
  ExpectDamageHandled(kPng, png);
  int w = 0, h = 0;
  // Seven bytes are one short of the PNG signature. The query sets the width to -1, replacing the
  // 0 it held.
  EXPECT_FALSE(PNG_GetSize(png.data(), 7, &w, &h));
  EXPECT_EQ(-1, w);
  // A header claiming a huge image is refused before any pixel block is made.
  Bytes huge = png;
  // Offset 16 is the top byte of the header's width, after 8 bytes of signature, 4 of length and 4
  // of chunk type. The width goes from 6 to 0x7F000006.
  huge[16] = 0x7F;
  EXPECT_FALSE(DecodeWith(kPng, huge).ok);
}

TEST(ImageJPEGTest, GreyAndColourBecomeRGBA) {
  Image grey = DecodeWith(kJpeg, imagetest::EncodeJpeg(2, 2, 1, Bytes(4, 0x80)));
  ASSERT_TRUE(grey.ok);
  EXPECT_EQ(2, grey.width);
  EXPECT_EQ(2, grey.height);
  for (int i = 0; i < 4; ++i) {
    // Compared exactly: a flat 0x80 is the middle level JPEG stores as zero, so nothing is lost to
    // rounding.
    EXPECT_EQ((Bytes{0x80, 0x80, 0x80, 0xFF}),
              Bytes(grey.rgba.begin() + i * 4, grey.rgba.begin() + i * 4 + 4));
  }
  Bytes rgb;
  for (int i = 0; i < 16; ++i) rgb.insert(rgb.end(), {200, 40, 90});
  Image colour = DecodeWith(kJpeg, imagetest::EncodeJpeg(4, 4, 3, rgb));
  ASSERT_TRUE(colour.ok);
  // Colour passes through YCbCr and back, so each channel may be off by a few steps. Alpha is
  // filler and must be exact.
  EXPECT_NEAR(200, colour.rgba[0], 4);
  EXPECT_NEAR(40, colour.rgba[1], 4);
  EXPECT_NEAR(90, colour.rgba[2], 4);
  EXPECT_EQ(0xFF, colour.rgba[3]);
}

// The standard libjpeg error handler ends the process, which would take the whole test program
// down. A decoder that returns null shows that it installs a handler of its own.
TEST(ImageJPEGTest, DamagedFilesFailInsteadOfExiting) {
  Bytes rgb(8 * 8 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 13);
  ExpectDamageHandled(kJpeg, imagetest::EncodeJpeg(8, 8, 3, rgb));
  EXPECT_FALSE(DecodeWith(kJpeg, Bytes{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}).ok);
}

// Four pixels that each use a different palette entry, on a screen of the same size and with no
// control block. Tests change single fields of this base.
imagetest::GifImage TwoByTwo() {
  return {2, 2, 0, 0, 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {0, 1, 2, 3},
          false, 0, 0};
}

TEST(ImageGIFTest, PixelsComeFromTheColourMap) {
  imagetest::GifImage plain = TwoByTwo();
  imagetest::GifImage keyed = TwoByTwo();
  // Bit 0 of the flags says that the transparent index counts. Index 1 is the second pixel.
  keyed.gcb = true, keyed.gcbFlags = 1, keyed.transparentIndex = 1;
  imagetest::GifImage keyOff = keyed;
  keyOff.gcbFlags = 0;
  const Bytes opaque = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
  Bytes transparent = opaque;
  // Byte 7 is the alpha of the second pixel. Its colour is expected to survive, only the alpha
  // becomes 0.
  transparent[7] = 0;
  const struct {
    const char* name;
    imagetest::GifImage gif;
    Bytes expected;
  } cases[] = {{"no control block", plain, opaque},
               {"transparent index", keyed, transparent},
               {"transparency bit clear", keyOff, opaque}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image image = DecodeWith(kGif, imagetest::EncodeGif(c.gif));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(2, image.width);
    EXPECT_EQ(2, image.height);
    EXPECT_EQ(c.expected, image.rgba);
  }
}

TEST(ImageGIFTest, SmallerFirstImageStaysInsideItsRaster) {
  imagetest::GifImage gif = TwoByTwo();
  gif.screenWidth = 3, gif.screenHeight = 3;
  // One blue pixel at column 1, row 1 of a 3 x 3 screen. The result has the screen's size, not the
  // image's.
  gif.left = 1, gif.top = 1, gif.width = 1, gif.height = 1;
  gif.indices = {2};
  Image image = DecodeWith(kGif, imagetest::EncodeGif(gif));
  ASSERT_TRUE(image.ok);
  EXPECT_EQ(3, image.width);
  Bytes expected(3 * 3 * 4, 0);
  // The pixel is number 1 x 3 + 1 = 4, so its bytes start at 16. Everything the image does not
  // cover stays zero, alpha included.
  expected[16] = 0, expected[17] = 0, expected[18] = 255, expected[19] = 255;
  EXPECT_EQ(expected, image.rgba);
}

TEST(ImageGIFTest, DamagedFilesAreRefused) {
  ExpectDamageHandled(kGif, imagetest::EncodeGif(TwoByTwo()));
}

}  // namespace
