/*
 * Turns YUY2 rows into 32-bit pixels, two from each four-byte group, whose two colour bytes both
 * pixels share. Video_ConvertYuy2 walks the groups, and Pixel does the colour sums in fixed point.
 */
#include "runtime/Files/Video/VideoConvert.h"

namespace {

inline uint32_t Clamp(int32_t v) { return v < 0 ? 0u : v > 255 ? 255u : uint32_t(v); }

// One pixel: 0xFF000000 + c1 x 65536 + c2 x 256 + c3 (bytes c3, c2, c1, 255 in memory).
inline uint32_t Pixel(int32_t y, int32_t p, int32_t q) {
  // Weights are scaled by 256, and the 128 added later rounds. With p and q 0, y = 235 gives 298 *
  // 219 = 65262, then 65390 / 256 = 255.
  const int32_t c = 298 * (y - 16);
  const uint32_t c1 = Clamp((c + 409 * p + 128) / 256);
  const uint32_t c2 = Clamp((c - 100 * q - 208 * p + 128) / 256);
  const uint32_t c3 = Clamp((c + 516 * q + 128) / 256);
  return 0xFF000000u | c1 << 16 | c2 << 8 | c3;
}

}  // namespace

void Video_ConvertYuy2(const uint8_t* source, int64_t length, uint32_t stride, uint32_t width,
                       uint32_t height, uint32_t* pixels, int64_t pixelCapacity) {
  const uint32_t pairs = width / 2;
  for (uint32_t row = 0; row < height; ++row) {
    const int64_t rowStart = int64_t(row) * stride;
    uint32_t* out = pixels + int64_t(row) * width;
    for (uint32_t pair = 0; pair < pairs; ++pair) {
      const int64_t at = rowStart + int64_t(pair) * 4;
      const int64_t pixel = int64_t(row) * width + int64_t(pair) * 2;
      // Tested before any access, so a group cut short is dropped whole.
      if (at + 4 > length || pixel + 2 > pixelCapacity) return;
      const uint8_t* b = source + at;
      const int32_t p = int32_t(b[1]) - 128, q = int32_t(b[3]) - 128;
      out[2 * pair] = Pixel(b[0], p, q);
      out[2 * pair + 1] = Pixel(b[2], p, q);
    }
  }
}
