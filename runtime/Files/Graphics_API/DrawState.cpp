// The draw colour and alpha, the corner-ID switch and the quad-colour sets. The white sets are cached for the
// last alpha asked for, since nearly every sprite is drawn white.
#include "runtime/Files/Graphics_API/DrawState.h"

#include <cmath>

#include "runtime/Files/Option/Options.h"

namespace {

// Keeps the draw colour as one word whose top byte repeats a separately stored alpha byte, so
// setting either the colour or the alpha preserves the other. Draw_GetQuadColours reads neither of
// these: it builds its four words from its own arguments, and shares only the corner-ID switch and
// the white cache with the rest.
struct DrawState {
  uint32_t colour = 0xFF000000u;
  int32_t alphaByte = 255;
  bool cornerIds = false;
  float cachedAlpha = 1.0f;
  uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  // These words equal what FillCorners makes of 0xFFFFFFFF. They must agree with cachedAlpha,
  // because a first request at alpha 1 returns them without a refill.
  uint32_t whiteCorners[4] = {0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE, 0xFFFFFFFF};
  uint32_t scratch[4] = {};
};

DrawState g_DrawState;

constexpr uint32_t kCornerBits = 0x10001;  // bit 0 of red and of blue

uint32_t AlphaByteTruncated(float alpha) {
  float a = alpha * 255.0f;
  if (a >= 256.0f) return 255;
  // The negated test also sends NaN to 0, so no negative or NaN value reaches the integer cast.
  if (!(a >= 0.0f)) return 0;
  return uint32_t(a) > 255 ? 255 : uint32_t(a);
}

// Corner n carries its low bit in bit 0 and its high bit in bit 16: 0xFF808080 gives 0xFF808080,
// 0xFF808081, 0xFF818080 and 0xFF818081. Both bits are cleared first so the source colour cannot
// disturb the number.
void FillCorners(uint32_t out[4], uint32_t word) {
  uint32_t k = word & ~kCornerBits;
  out[0] = k;
  out[1] = k | 1;
  out[2] = k | 0x10000;
  out[3] = word | kCornerBits;
}

}  // namespace

DrawSwitches g_DrawSwitches;

void Draw_SetColour(int32_t colour) {
  g_DrawState.colour = (uint32_t(g_DrawState.alphaByte) << 24) | (uint32_t(colour) & 0xFFFFFFu);
}

uint32_t Draw_GetColour() { return g_DrawState.colour; }

void Draw_SetAlpha(float alpha) {
  float a = alpha > 1.0f ? 1.0f : alpha;
  if (!(a > 0.0f)) a = 0.0f;  // NaN too
  // Truncation means 0.5 is stored as 127, and Draw_GetAlpha then answers about 0.498.
  g_DrawState.alphaByte = int32_t(a * 255.0f);
  g_DrawState.colour = (uint32_t(g_DrawState.alphaByte) << 24) | (g_DrawState.colour & 0xFFFFFFu);
}

float Draw_GetAlpha() { return float(g_DrawState.alphaByte) / 255.0f; }
int32_t Draw_GetAlphaByte() { return g_DrawState.alphaByte; }

uint32_t Draw_GetDefaultColour() { return g_Options.DrawColour; }

void Draw_ResetState() {
  g_DrawState.colour = g_Options.DrawColour;
  g_DrawState.alphaByte = 255;
}

void Draw_SetCornerIds(bool enable) { g_DrawState.cornerIds = enable; }
bool Draw_GetCornerIds() { return g_DrawState.cornerIds; }

const uint32_t* Draw_GetQuadColours(int32_t colour, float alpha) {
  DrawState& s = g_DrawState;
  if ((uint32_t(colour) & 0xFFFFFF) == 0xFFFFFF) {
    // The tolerance is far below one alpha step (1/255, about 0.0039). Both white sets are
    // refilled together, so flipping the corner-ID switch needs no refill.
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
