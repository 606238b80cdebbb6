// The builder's compact page encoders against the engine's decoder: images that exercise every
// op decode back to the same pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/Files/Graphics_API/CompactImage.h"
#include "runtime/Platform/MemoryManager.h"
#include "tools/kvdpack/KvdCompactImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Returns an empty vector when the decoder refuses the blob; the cases compared against it all
// have pixels, so a refusal shows up as a mismatch. The pixels are copied out so that the engine's
// buffer can be freed here.
Bytes Decode(const Bytes& blob, int* w, int* h) {
  uint8_t* p = CompactImage_Decode(blob.data(), uint32_t(blob.size()), w, h);
  if (!p) return {};
  Bytes out(p, p + size_t(*w) * size_t(*h) * 4);
  KV_FREE(p);
  return out;
}

Bytes Gradient(int w, int h) {
  Bytes rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      rgba.insert(rgba.end(), {uint8_t(x * 3), uint8_t(y), uint8_t(x ^ y), uint8_t(255 - x)});
  return rgba;
}

// The fixed seed gives the same bytes on every run, and the unsigned arithmetic wraps by
// definition.
Bytes Noise(int w, int h) {
  Bytes rgba(size_t(w) * size_t(h) * 4);
  uint32_t s = 12345;
  for (auto& b : rgba) b = uint8_t((s = s * 1103515245 + 12345) >> 16);
  return rgba;
}

// Flat areas (long and short runs), repeats of earlier colours (index ops) and small steps.
Bytes Mixed(int w, int h) {
  Bytes rgba = Gradient(w, h);
  for (size_t i = 0; i < rgba.size() / 2; ++i) rgba[i] = 7;
  // Overwrites the second pixel of each pair with one from 0 to 2 pixels before the pair's first.
  // For 64 x 64, i starts at 8192: 2048 % 3 is 2, so pixel 2049 copies pixel 2046.
  for (size_t i = rgba.size() / 2; i + 8 <= rgba.size(); i += 8)
    std::memcpy(&rgba[i + 4], &rgba[i - (i / 4 % 3) * 4], 4);
  return rgba;
}

TEST(TexturePageEncodeTest, CompactFormsRoundTrip) {
  const struct {
    const char* name;
    int w, h;
    Bytes rgba;
  } cases[] = {
      {"single pixel", 1, 1, {1, 2, 3, 4}},
      {"start pixel only", 3, 1, Bytes{0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
      {"gradient", 40, 30, Gradient(40, 30)},
      {"noise", 17, 9, Noise(17, 9)},
      {"mixed", 64, 64, Mixed(64, 64)},
      {"run past the long-run limit", 9000, 1, Bytes(9000 * 4, 0x33)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both encoders must yield a blob that the same decoder accepts, so the decoder has to tell
    // the two forms apart from the blob itself.
    for (bool compressed : {false, true}) {
      const Bytes blob = compressed ? kvd::EncodeCompressedCompactImage(c.rgba.data(), c.w, c.h)
                                    : kvd::EncodeCompactImage(c.rgba.data(), c.w, c.h);
      ASSERT_FALSE(blob.empty());
      int w = 0, h = 0;
      EXPECT_EQ(c.rgba, Decode(blob, &w, &h)) << (compressed ? "2zoq" : "fioq");
      EXPECT_EQ(c.w, w);
      EXPECT_EQ(c.h, h);
    }
  }
  const Bytes flat(64 * 64 * 4, 9);
  // 4096 equal pixels must shrink to under 20 bytes, which fails if runs are stored pixel by
  // pixel.
  EXPECT_LT(kvd::EncodeCompactImage(flat.data(), 64, 64).size(), 20u);
  EXPECT_TRUE(kvd::EncodeCompactImage(flat.data(), 0, 4).empty());
}

}  // namespace
