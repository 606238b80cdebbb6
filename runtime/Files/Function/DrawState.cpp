// Draw alpha, the corner-ID switch and the quad-colour sets. The white sets are cached for the
// last alpha asked for, since nearly every sprite is drawn white.
#include "runtime/Files/Function/DrawState.h"

#include <cmath>

namespace {

struct DrawState {
  int32_t alphaByte = 255;
  bool cornerIds = false;
  // Must always describe the alpha held in white and whiteCorners; the initial values agree on 1.
  float cachedAlpha = 1.0f;
  uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  uint32_t whiteCorners[4] = {0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
  uint32_t scratch[4] = {};
};

DrawState g_DrawState;

constexpr uint32_t kCornerBits = 0x10001;  // bit 0 of red and of blue

// Range tests come before the conversion because converting an out-of-range float is undefined.
// The negated test also sends NaN to 0.
uint32_t AlphaByteTruncated(float alpha) {
  float a = alpha * 255.0f;
  if (a >= 256.0f) return 255;
  if (!(a >= 0.0f)) return 0;
  return uint32_t(a) > 255 ? 255 : uint32_t(a);
}

// Corner n carries n in two bits: bit 0 is worth 1 and bit 16 is worth 2, so corner 2 sets only
// bit 16.
void FillCorners(uint32_t out[4], uint32_t word) {
  uint32_t k = word & ~kCornerBits;
  out[0] = k;
  out[1] = k | 1;
  out[2] = k | 0x10000;
  out[3] = word | kCornerBits;
}

}  // namespace

void Draw_SetAlpha(float alpha) {
  float a = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
  // Truncation loses precision: 0.5 is stored as 127 and reads back as about 0.498.
  g_DrawState.alphaByte = int32_t(a * 255.0f);
}

float Draw_GetAlpha() { return float(g_DrawState.alphaByte) / 255.0f; }

void Draw_SetCornerIds(bool enable) { g_DrawState.cornerIds = enable; }
bool Draw_GetCornerIds() { return g_DrawState.cornerIds; }

const uint32_t* Draw_GetQuadColours(int32_t colour, float alpha) {
  DrawState& s = g_DrawState;
  // The top byte is ignored, so -1 also counts as white.
  if ((uint32_t(colour) & 0xFFFFFF) == 0xFFFFFF) {
    // The tolerance is far below one alpha step, 1/255 or about 0.0039.
    if (std::fabs(alpha - s.cachedAlpha) > 0.0001f) {
      s.cachedAlpha = alpha;
      uint32_t w = (AlphaByteTruncated(alpha) << 24) | 0xFFFFFF;
      for (uint32_t& c : s.white) c = w;
      FillCorners(s.whiteCorners, w);
    }
    return s.cornerIds ? s.whiteCorners : s.white;
  }
  uint32_t w = (AlphaByteTruncated(alpha) << 24) | (uint32_t(colour) & 0xFFFFFF);
  if (s.cornerIds) {
    FillCorners(s.scratch, w);
  } else {
    for (uint32_t& c : s.scratch) c = w;
  }
  return s.scratch;
}
