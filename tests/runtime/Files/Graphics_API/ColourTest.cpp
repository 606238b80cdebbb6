// Colour conversions: HSV in both directions, merging and the byte triple.
#include <gtest/gtest.h>

#include "runtime/Files/Graphics_API/Colour.h"

namespace {

// Checks the colour helpers against worked values. A packed colour holds red in its low byte, then
// green, then blue; hue, saturation and value are floats from 0 to 255, where 255 of hue is the
// full circle, so 120 degrees is 120 / 360 * 255 = 85. One table goes from packed to HSV, a second
// goes back, and a round trip joins the two.
TEST(Colour, ToHSV) {
  const struct {
    uint32_t colour;
    float hue, saturation, value;
  } cases[] = {
      {0x0000FF, 0, 255, 255},                // red
      {0xFFFFFF, 0, 0, 255},                  // white
      {0x000000, 0, 0, 0},                    // black
      {0x00FF00, 85, 255, 255},               // green: 120 degrees
      {0xFF0000, 170, 255, 255},              // blue: 240 degrees
      {0xFF00FF, 212.5f, 255, 255},           // magenta: 300 degrees
      {0x808080, 0, 0, 128},                  // grey
      {0xAB000000u | 0x0000FF, 0, 255, 255},  // the top byte is ignored
      {0x004080, 21.25f, 255, 128.0f},        // red 128, green 64: 30 degrees
  };
  for (const auto& c : cases) {
    ColourHSV hsv = Colour_ToHSV(c.colour);
    EXPECT_NEAR(hsv.hue, c.hue, 1e-3f) << std::hex << c.colour;
    EXPECT_NEAR(hsv.saturation, c.saturation, 1e-3f) << std::hex << c.colour;
    EXPECT_NEAR(hsv.value, c.value, 1e-3f) << std::hex << c.colour;
  }
  // The components stay fractions (not made whole).
  EXPECT_NE(Colour_ToHSV(0xFF00FF).hue, 212.0f);
}

TEST(Colour, FromHSV) {
  const struct {
    float h, s, v;
    uint32_t colour;
  } cases[] = {
      {255, 255, 255, 0x0000FF},  // hue 360 is hue 0 again: red
      {0, 255, 255, 0x0000FF},      {85, 255, 255, 0x00FF00},    {170, 255, 255, 0xFF0000},
      {0, 0, 200, 0xC8C8C8},        {42.5f, 255, 255, 0x00FFFF},  // 60 degrees: yellow
      {212.5f, 255, 255, 0xFF00FF}, {0, 0, 0, 0x000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColourHSV_ToColour({c.h, c.s, c.v}), c.colour) << c.h << " " << c.s << " " << c.v;
  // Mixed colours must survive the trip to HSV and back exactly. The grey 0x7F7F7F has no
  // saturation, so its hue must not tint the result.
  for (uint32_t colour : {0x123456u, 0xFEDCBAu, 0x00FF80u, 0x7F7F7Fu})
    EXPECT_EQ(ColourHSV_ToColour(Colour_ToHSV(colour)), colour) << std::hex << colour;
}

TEST(Colour, MakeClampsEachComponent) {
  ColourHSV hsv = ColourHSV_Make(-5, 300, 128);
  EXPECT_EQ(hsv.hue, 0.0f);
  EXPECT_EQ(hsv.saturation, 255.0f);
  EXPECT_EQ(hsv.value, 128.0f);
}

TEST(Colour, MergeRoundsHalvesToEven) {
  EXPECT_EQ(Colour_Merge(0x000000, 0xFFFFFF, 0.5f), 0x808080u) << "127.5 becomes 128";
  // Red falls from 255 while blue rises from 0, so both reach 127.5 and round to the even 128,
  // 0x80.
  EXPECT_EQ(Colour_Merge(0x0000FF, 0xFF0000, 0.5f), 0x800080u);
  EXPECT_EQ(Colour_Merge(0x000003, 0x000000, 0.5f), 0x000002u) << "1.5 becomes 2";
  EXPECT_EQ(Colour_Merge(0x000005, 0x000000, 0.5f), 0x000002u) << "2.5 becomes 2";
  EXPECT_EQ(Colour_Merge(0xFF123456, 0x00FFFFFF, 0.0f), 0x123456u) << "top byte cleared";
  EXPECT_EQ(Colour_Merge(0x123456, 0xABCDEF, 1.0f), 0xABCDEFu);
  // The amount is not clamped; channels are cut to their low 8 bits.
  EXPECT_EQ(Colour_Merge(0x000000, 0x0000FF, 2.0f), 0x0000FEu);
  // The channel becomes -1, whose low 8 bits are 0xFF; the sign must not spill into green or blue.
  EXPECT_EQ(Colour_Merge(0x000000, 0x000001, -1.0f), 0x0000FFu);
  // A product near 2.55e32 fits no integer type, and converting such a float directly is undefined
  // in C++. Red's value is left open; green and blue must stay 0.
  EXPECT_EQ(Colour_Merge(0x000000, 0x0000FF, 1e30f) & 0xFFFF00u, 0u) << "huge amounts stay defined";
}

TEST(Colour, ByteTriple) {
  ColourRGB rgb = ColourRGB_Make(1, 2, 3);
  EXPECT_EQ(rgb.red, 1);
  EXPECT_EQ(rgb.blue, 3);
  EXPECT_EQ(ColourRGB_ToColour(rgb), 0x030201u);
  // Arguments are cut to 8 bits, not clamped: 0x1FF gives 0xFF, -1 gives 0xFF and 256 gives 0.
  EXPECT_EQ(ColourRGB_ToColour(ColourRGB_Make(0x1FF, -1, 256)), 0x00FFFFu);
}

}  // namespace
