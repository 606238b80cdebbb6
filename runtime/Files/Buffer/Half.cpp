#include "runtime/Files/Buffer/Half.h"

#include <cstring>

static uint32_t FloatBits(float number) {
  uint32_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  return bits;
}

static float BitsFloat(uint32_t bits) {
  float number;
  std::memcpy(&number, &bits, sizeof number);
  return number;
}

uint16_t Half_FromFloat(float number) {
  const uint32_t bits = FloatBits(number);
  const uint16_t sign = static_cast<uint16_t>((bits >> 16) & 0x8000);
  const uint32_t magnitude = bits & 0x7FFFFFFF;
  if (magnitude > 0x7F800000) return sign | 0x7E00;    // NaN
  if (magnitude >= 0x477FF000) return sign | 0x7C00;   // 65520 and above, infinity
  const int32_t exponent = static_cast<int32_t>(magnitude >> 23) - 127;
  const uint32_t mantissa = magnitude & 0x7FFFFF;
  if (exponent >= -14) {
    // Normal: keep ten fraction bits; the first dropped bit rounds away from zero (a carry into
    // the exponent is the correct next value).
    uint32_t half = (static_cast<uint32_t>(exponent + 15) << 10) | (mantissa >> 13);
    half += (mantissa >> 12) & 1;
    return sign | static_cast<uint16_t>(half);
  }
  if (exponent < -24) return sign;  // below the smallest subnormal, float subnormals included
  // Subnormal: the value in units of 2^-24, dropped bits truncated.
  const uint32_t significand = mantissa | 0x800000;
  return sign | static_cast<uint16_t>(significand >> (-(exponent + 1)));
}

float Half_ToFloat(uint16_t half) {
  const uint32_t sign = static_cast<uint32_t>(half & 0x8000) << 16;
  const uint32_t exponent = (half >> 10) & 0x1F;
  uint32_t mantissa = half & 0x3FF;
  if (exponent == 31) return BitsFloat(sign | 0x7F800000 | (mantissa << 13));
  if (exponent != 0) return BitsFloat(sign | ((exponent + 112) << 23) | (mantissa << 13));
  if (mantissa == 0) return BitsFloat(sign);
  // Subnormal half: normalise into a float.
  int32_t floatExponent = 113;
  while ((mantissa & 0x400) == 0) {
    mantissa <<= 1;
    --floatExponent;
  }
  mantissa &= 0x3FF;
  return BitsFloat(sign | (static_cast<uint32_t>(floatExponent) << 23) | (mantissa << 13));
}
