// Stencil clips nested inside each other, checked on a software row of pixels: every batch the
// vertex builder draws (seen through the batch observer, no device needed) is rasterised as the
// span its quads cover, under the render states applied for it (alpha test, stencil test and
// operation with their masks, colour writes), as the device would.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/Files/Graphics/DrawShapesInternal.h"
#include "runtime/Files/Graphics/StencilClip.h"
#include "runtime/Files/Graphics_API/WinMetro/Graphics_Display.h"
#include "runtime/Files/Graphics_API/WinMetro/RenderStateManager.h"
#include "runtime/Files/Graphics_API/WinMetro/VertexBuilder.h"

namespace {

// The expected pictures are strings of exactly this many characters, one for each pixel.
constexpr int kWidth = 24;

struct Row {
  uint32_t colour[kWidth] = {};
  uint8_t stencil[kWidth] = {};
};
// Global because the batch observer is a plain function and has no other place to keep its pixels.
Row g_Row;

// The reference is the left operand: function 4 passes for reference 1 against a stored 3, but not
// the other way round.
bool Compare(int32_t func, uint8_t ref, uint8_t value) {
  switch (func) {
    case 1: return false;
    case 2: return ref < value;
    case 3: return ref == value;
    case 4: return ref <= value;
    case 5: return ref > value;
    case 6: return ref != value;
    case 7: return ref >= value;
    default: return true;
  }
}

// Steps up and down wrap within the byte, so 255 + 1 gives 0 and 0 - 1 gives 255. Operations not
// listed keep the value.
uint8_t Operate(int32_t op, uint8_t ref, uint8_t value) {
  switch (op) {
    case 2: return 0;
    case 3: return ref;
    case 7: return uint8_t(value + 1);
    case 8: return uint8_t(value - 1);
    default: return value;
  }
}

// One quad per six vertices, covering [smallest x, largest x) of the row.
void Rasterise(int32_t, const TexturePage*, uint32_t, const void* data, int32_t count) {
  const RenderStateManager& r = g_RenderStateManager;
  const auto* v = static_cast<const FixedColourVertex*>(data);
  const bool stencil = r.AppliedRenderState(kRenderStateStencilEnable) != 0;
  const auto ref = uint8_t(r.AppliedRenderState(kRenderStateStencilRef));
  const auto read = uint8_t(r.AppliedRenderState(kRenderStateStencilReadMask));
  // The default mask of -1 becomes 0xFF here, which lets every stencil bit be written.
  const auto write = uint8_t(r.AppliedRenderState(kRenderStateStencilWriteMask));
  const int32_t func = r.AppliedRenderState(kRenderStateStencilFunc), pass = r.AppliedRenderState(kRenderStateStencilPass);
  const bool alphaTest = r.AppliedRenderState(kRenderStateAlphaTest) != 0;
  const int32_t alphaRef = r.AppliedRenderState(kRenderStateAlphaRef);
  const bool colourWrites = r.AppliedRenderState(kRenderStateColourWrite) != 0;
  for (int32_t q = 0; q + 6 <= count; q += 6) {
    float lo = v[q].x, hi = v[q].x;
    for (int32_t i = 1; i < 6; ++i) lo = std::min(lo, v[q + i].x), hi = std::max(hi, v[q + i].x);
    const uint32_t colour = v[q].colour;
    // Pixels that fail the alpha test are dropped before the stencil is touched, so a transparent
    // part of a mask marks nothing.
    if (alphaTest && int32_t(colour >> 24) <= alphaRef) continue;
    for (int x = int(lo); x < int(hi) && x < kWidth; ++x) {
      uint8_t& s = g_Row.stencil[x];
      if (stencil) {
        if (!Compare(func, ref & read, s & read)) continue;
        // Only the bits in the write mask change. With a stored 1, reference 3, write mask 2 and
        // the replace operation, the result is (1 & ~2) | (3 & 2) = 3, so an outer level's bit
        // survives.
        s = uint8_t((s & ~write) | (Operate(pass, ref, s) & write));
      }
      // The stencil was already updated above, so a mask drawn with colour writes off still leaves
      // its mark.
      if (colourWrites) g_Row.colour[x] = colour & 0xFFFFFF;
    }
  }
}

// Queues one quad whose vertices all have y = 0, since only x counts in the row. It is drawn under
// the render states in force when the batch is flushed.
void Span(float from, float to, uint32_t colour) {
  FixedColourVertex* v = Shape_Reserve16(kPrimTriangleList, 6);
  ASSERT_NE(v, nullptr);
  const float xs[6] = {from, to, to, to, from, from};
  for (int32_t i = 0; i < 6; ++i) Shape_Set(v + i, xs[i], 0, 0, colour);
}

// The row's colours as text: '.' for none, else the colour's letter.
std::string Picture() {
  // Queued spans reach the row only through a flush, so the picture would otherwise lag behind the
  // calls.
  VertexBuilder_Flush();
  std::string s;
  for (uint32_t c : g_Row.colour) s += c == 0 ? '.' : c == 0xFF ? 'r' : c == 0xFF00 ? 'g' : c == 0xFF0000 ? 'b' : 'w';
  return s;
}

// Red sits in the lowest byte and alpha in the highest. All four are opaque, and kMask would show
// as 'w' if a mask ever reached the colours.
constexpr uint32_t kMask = 0xFFFFFFFFu, kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u;

class StencilClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Display = DisplayState{};
    g_RenderStateManager.SetDefaults();
    g_RenderStateManager.Flush();
    g_Row = Row{};
    g_VertexBatchObserver = Rasterise;
  }
  void TearDown() override {
    // The observer goes first, so nothing still queued at shutdown is drawn into the row.
    g_VertexBatchObserver = nullptr;
    VertexBuilder_Shutdown();
    g_RenderStateManager.SetDefaults();
  }
  // The flush lets the last unmask spans take effect before the stencil is read.
  static void ExpectCleanAfterwards() {
    VertexBuilder_Flush();
    for (uint8_t s : g_Row.stencil) EXPECT_EQ(s, 0) << "every clip took its mask back out";
    const RenderStateManager& r = g_RenderStateManager;
    EXPECT_EQ(StencilClip_Depth(), 0);
    EXPECT_EQ(r.StackDepth(), 0);
    EXPECT_EQ(r.GetRenderState(kRenderStateStencilEnable), 0);
    EXPECT_EQ(r.GetRenderState(kRenderStateColourWrite), 15);
    EXPECT_EQ(r.GetRenderState(kRenderStateAlphaTest), 0);
    EXPECT_EQ(r.GetRenderState(kRenderStateStencilWriteMask), -1);
  }
};

// The masks cover [2, 12) and [8, 18), so green may appear only in [8, 12). Each unmask step must
// draw the same shape as its mask, or stencil bits would stay behind.
TEST_F(StencilClipTest, AnInnerClipNarrowsTheOuterOneAndLeavesItsBits) {
  ASSERT_TRUE(StencilClip_BeginMask());
  Span(2, 12, kMask);
  StencilClip_BeginContent();
  Span(0, 24, kRed);
  ASSERT_TRUE(StencilClip_BeginMask());
  Span(8, 18, kMask);  // reaches past the outer mask
  StencilClip_BeginContent();
  EXPECT_EQ(StencilClip_Depth(), 2);
  Span(0, 24, kGreen);
  StencilClip_BeginUnmask();
  Span(8, 18, kMask);
  StencilClip_End();
  EXPECT_EQ(Picture(), "..rrrrrrgggg............") << "the inner content shows only inside both masks";
  Span(0, 24, kBlue);
  EXPECT_EQ(Picture(), "..bbbbbbbbbb............") << "the outer clip still holds all its pixels";
  StencilClip_BeginUnmask();
  Span(2, 12, kMask);
  StencilClip_End();
  Span(20, 24, kGreen);
  EXPECT_EQ(Picture(), "..bbbbbbbbbb........gggg") << "unclipped once the last clip closed";
  ExpectCleanAfterwards();
}

// The overlap at pixel 3 must count once when the mask is set and once when it is removed. The
// refused inner clip has no level of its own, so a single unmask and end closes everything,
// including its span.
TEST_F(StencilClipTest, AMaskTakesOnlyVisiblePixelsAndAClipInsideItAddsToIt) {
  ASSERT_TRUE(StencilClip_BeginMask());
  Span(1, 4, kMask);
  Span(3, 6, kMask);               // overlapping parts of one mask
  Span(8, 10, 0x00FFFFFFu);        // alpha 0: not part of the mask
  EXPECT_FALSE(StencilClip_BeginMask()) << "a clip inside a mask opens no level";
  Span(12, 15, kMask);             // its content is mask too
  StencilClip_BeginContent();
  Span(0, 24, kRed);
  StencilClip_BeginUnmask();
  Span(1, 4, kMask);
  Span(3, 6, kMask);
  Span(12, 15, kMask);
  StencilClip_End();
  EXPECT_EQ(Picture(), ".rrrrr......rrr.........");
  ExpectCleanAfterwards();
}

// Eight nested levels use up the eight stencil bits. Level n covers [n, 24), so all of them
// together leave [7, 24), and the refused ninth still draws inside that.
TEST_F(StencilClipTest, AClipBeyondTheStencilsBitsDrawsItsContentInsideTheOthers) {
  for (int32_t level = 0; level < 8; ++level) {
    ASSERT_TRUE(StencilClip_BeginMask()) << level;
    Span(float(level), 24, kMask);
    StencilClip_BeginContent();
  }
  EXPECT_FALSE(StencilClip_BeginMask());
  Span(0, 24, kRed);
  EXPECT_EQ(Picture(), ".......rrrrrrrrrrrrrrrrr");
  // Levels close from the innermost outwards, each with the span it was opened with.
  for (int32_t level = 7; level >= 0; --level) {
    StencilClip_BeginUnmask();
    Span(float(level), 24, kMask);
    StencilClip_End();
  }
  ExpectCleanAfterwards();
}

}  // namespace
