// Conversions between colour values (red in bits 0-7, green 8-15, blue 16-23; higher bits are
// ignored here) and hue-saturation-value triples, and the per-channel blend of two colours.
#pragma once
#include <cstdint>

// Hue, saturation and value, each on the scale 0..255 (hue 255 stands for 360 degrees).
struct ColourHSV {
  float hue, saturation, value;
};

// Blue, green and red bytes, in that order.
struct ColourRGB {
  uint8_t blue, green, red;
};

ColourHSV Colour_ToHSV(uint32_t colour);
// Each component clamped to 0..255.
ColourHSV ColourHSV_Make(float hue, float saturation, float value);
uint32_t ColourHSV_ToColour(const ColourHSV& hsv);
// a x (1 - amount) + b x amount per channel, rounded to the nearest (halves to even) and cut to
// 8 bits; the amount is not clamped and the top byte of the result is 0.
uint32_t Colour_Merge(uint32_t a, uint32_t b, float amount);
// Each argument cut to its low byte.
ColourRGB ColourRGB_Make(int32_t red, int32_t green, int32_t blue);
uint32_t ColourRGB_ToColour(const ColourRGB& rgb);
