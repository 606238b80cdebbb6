/*
 * Converts between float and 16-bit half precision and compares exact bit patterns. Chosen values
 * pin down rounding, overflow and underflow on the way to half, and a sweep over all 65536
 * patterns checks that both directions agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "runtime/Files/Buffer/Half.h"

TEST(Half, FromFloatRounding) {
  struct Case {
    double value;
    uint16_t bits;
  };
  // The largest finite halves are 32 apart, so 65520 lies midway between 65504 and 65536 and the
  // tie goes up to infinity, while 65519 stays at 65504. Among subnormals 3 * 2^-25 is 1.5 steps
  // and is cut to one. A negative value too small to keep becomes negative zero, 0x8000.
  const Case cases[] = {
      {1.0, 0x3C00},
      {-2.0, 0xC000},
      {65504.0, 0x7BFF},
      {65519.0, 0x7BFF},
      {65520.0, 0x7C00},
      {70000.0, 0x7C00},
      {std::numeric_limits<double>::infinity(), 0x7C00},
      {-std::numeric_limits<double>::infinity(), 0xFC00},
      {1.0 + std::ldexp(1.0, -11), 0x3C01},   // an exact tie rounds away from zero
      {-(1.0 + std::ldexp(1.0, -11)), 0xBC01},
      {std::ldexp(1.0, -14), 0x0400},         // smallest normal
      {std::ldexp(1.0, -24), 0x0001},         // smallest subnormal
      {std::ldexp(3.0, -25), 0x0001},         // subnormals truncate
      {std::ldexp(1.0, -26), 0x0000},
      {std::ldexp(1.0, -50), 0x0000},
      {-std::ldexp(1.0, -50), 0x8000},
      {0.0, 0x0000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Half_FromFloat(static_cast<float>(c.value)), c.bits) << c.value;
  }
  EXPECT_EQ(Half_FromFloat(std::numeric_limits<float>::quiet_NaN()), 0x7E00);
  EXPECT_EQ(Half_FromFloat(-std::numeric_limits<float>::quiet_NaN()), 0xFE00);
}

// Every pattern converts exactly: converting back gives the same pattern (NaN stays NaN).
TEST(Half, EveryPatternRoundTrips) {
  // The counter is wider than the pattern: a 16-bit one would wrap after 0xFFFF and the loop would
  // not end.
  for (uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
    const float value = Half_ToFloat(static_cast<uint16_t>(bits));
    const bool isNaN = (bits & 0x7C00) == 0x7C00 && (bits & 0x3FF) != 0;
    if (isNaN) {
      EXPECT_TRUE(std::isnan(value)) << bits;
    } else {
      // Comparing bits rather than floats also tells 0x8000 from 0x0000, which are equal as
      // numbers.
      EXPECT_EQ(Half_FromFloat(value), bits) << bits;
    }
  }
}
