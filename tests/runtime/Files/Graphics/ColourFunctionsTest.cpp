// The colour helpers behind the primitive drawing built-ins (the blend through the support
// module's header).
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Files/Graphics/Graphics_Support.h"

namespace {

// Checks three colour conversions at the inputs where clamping and rounding matter. Alpha is
// scaled by 255 and cut down, not rounded: 0.5 gives 127.5 and so 127, while values outside 0 to 1
// are clamped and NaN gives 0.
TEST(ColourFunctionsTest, AlphaToByte) {
  struct Case {
    float alpha;
    int32_t byte;
  };
  for (const Case& c : {Case{0.5f, 127}, Case{1.2f, 255}, Case{-3.0f, 0}, Case{1.0f, 255}, Case{0.0f, 0},
                        Case{0.999f, 254}, Case{NAN, 0}}) {
    EXPECT_EQ(Colour_AlphaToByte(c.alpha), c.byte) << c.alpha;
  }
}

TEST(ColourFunctionsTest, WithAlpha) {
  struct Case {
    uint32_t colour;
    int32_t alpha;
    uint32_t result;
  };
  // The alpha replaces any old top byte and is masked rather than clamped: 0x1FF leaves 0xFF.
  for (const Case& c : {Case{0x123456, 0x80, 0x80123456u}, Case{0xAB123456, 0x7F, 0x7F123456u},
                        Case{0xFFFFFF, 0, 0x00FFFFFFu}, Case{0x010203, 0x1FF, 0xFF010203u}}) {
    EXPECT_EQ(Colour_WithAlpha(c.colour, c.alpha), c.result) << std::hex << c.colour;
  }
}

TEST(ColourFunctionsTest, Merge) {
  struct Case {
    uint32_t a, b;
    float t;
    uint32_t result;
  };
  // Each channel is blended by itself and the top byte is dropped, so 0xFF123456 at t 0 gives
  // 0x123456.
  for (const Case& c : {Case{0x0000FF, 0xFF0000, 0.5f, 0x800080u},  // 127.5 rounds to even 128
                        Case{0xFF123456, 0x000000, 0.0f, 0x123456u}, Case{0x000000, 0xABCDEF, 1.0f, 0xABCDEFu},
                        Case{0x000000, 0x050505, 0.5f, 0x020202u},  // 2.5 rounds to even 2
                        Case{0x000000, 0x0A0A0A, 0.25f, 0x020202u}}) {
    EXPECT_EQ(Colour_Merge(c.a, c.b, c.t), c.result) << std::hex << c.a << " " << c.b << " " << c.t;
  }
}

}  // namespace
