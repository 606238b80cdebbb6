/*
 * Converts packed colours to and from hue, saturation and value, and blends two of them. Channels
 * become floats for the arithmetic and are packed again as bytes, by ToByte, which saturates, or
 * RoundToByte, which wraps.
 */
#include "runtime/Files/Graphics_API/Colour.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

float Channel(uint32_t colour, int shift) {
  return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

uint32_t ToByte(float unit) {
  float scaled = unit * 255.0f + 0.5f;
  if (!(scaled > 0.0f)) return 0;  // also a non-number
  return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

// The nearest integer (halves to even), cut to its low 8 bits; huge values saturate first so
// that the conversion stays defined.
uint32_t RoundToByte(float value) {
  double clamped = std::clamp(static_cast<double>(value), -4.0e18, 4.0e18);
  // A non-number passes through the clamp unchanged, so it is replaced here before llrint.
  if (std::isnan(value)) clamped = 0.0;
  return static_cast<uint32_t>(std::llrint(clamped)) & 0xFF;
}

}  // namespace

ColourHSV Colour_ToHSV(uint32_t colour) {
  float r = Channel(colour, 0), g = Channel(colour, 8), b = Channel(colour, 16);
  float max = std::max({r, g, b}), min = std::min({r, g, b});
  float delta = max - min;
  float hue = 0.0f, saturation = 0.0f;
  if (max != 0.0f) saturation = delta / max;
  // Greys have no hue; skipping them also avoids dividing by a zero delta.
  if (saturation != 0.0f) {
    if (r == max) {
      hue = (g - b) * 60.0f / delta;
    } else if (g == max) {
      hue = (b - r) * 60.0f / delta + 120.0f;
    } else {
      hue = (r - g) * 60.0f / delta + 240.0f;
    }
    // Reds that lean to blue come out negative: r = 1, g = 0, b = 0.5 gives -30, stored as 330.
    if (hue < 0.0f) hue += 360.0f;
  }
  return {Clamp255(hue * 255.0f / 360.0f), Clamp255(saturation * 255.0f), Clamp255(max * 255.0f)};
}

ColourHSV ColourHSV_Make(float hue, float saturation, float value) {
  return {Clamp255(hue), Clamp255(saturation), Clamp255(value)};
}

uint32_t ColourHSV_ToColour(const ColourHSV& hsv) {
  float h = hsv.hue * 360.0f / 255.0f;
  // Hue 255 is the full circle and must equal hue 0; left at 360 it would reach the default case
  // and give magenta instead of red.
  if (h == 360.0f) h = 0.0f;
  float s = hsv.saturation / 255.0f, v = hsv.value / 255.0f;
  float red = v, green = v, blue = v;
  if (s != 0.0f) {
    h /= 60.0f;
    // The sixth of the circle, 0 to 5, with f the position within it. Hue 85 is 120 degrees, so i
    // = 2 and f = 0, which at full saturation and value gives pure green.
    int i = static_cast<int>(h);
    float f = h - static_cast<float>(i);
    float p = (1.0f - s) * v, q = (1.0f - f * s) * v, t = (1.0f - (1.0f - f) * s) * v;
    switch (i) {
      case 0:
        red = v;
        green = t;
        blue = p;
        break;
      case 1:
        red = q;
        green = v;
        blue = p;
        break;
      case 2:
        red = p;
        green = v;
        blue = t;
        break;
      case 3:
        red = p;
        green = q;
        blue = v;
        break;
      case 4:
        red = t;
        green = p;
        blue = v;
        break;
      default:
        red = v;
        green = p;
        blue = q;
        break;
    }
  }
  return ToByte(red) | ToByte(green) << 8 | ToByte(blue) << 16;
}

uint32_t Colour_Merge(uint32_t a, uint32_t b, float amount) {
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    float ca = static_cast<float>((a >> shift) & 0xFF),
          cb = static_cast<float>((b >> shift) & 0xFF);
    // An amount outside 0..1 can wrap: from 0 to 200 with amount 2 gives 400, kept as 144.
    result |= RoundToByte(ca * (1.0f - amount) + cb * amount) << shift;
  }
  return result;
}

ColourRGB ColourRGB_Make(int32_t red, int32_t green, int32_t blue) {
  // The braces follow the struct's blue, green, red order. Values wrap: 256 becomes 0 and -1
  // becomes 255.
  return {static_cast<uint8_t>(blue & 0xFF), static_cast<uint8_t>(green & 0xFF),
          static_cast<uint8_t>(red & 0xFF)};
}

uint32_t ColourRGB_ToColour(const ColourRGB& rgb) {
  return uint32_t{rgb.red} + uint32_t{rgb.green} * 256u + uint32_t{rgb.blue} * 65536u;
}
