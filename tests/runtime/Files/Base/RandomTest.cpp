/*
 * Checks the random generator against fixed first outputs and against a second WELL512a written
 * out here. The generator's state is global, so the tests set a seed before they draw, and the
 * start state is copied into kStartState during static initialisation. Saving and restoring the
 * state lets a test replay the same raw draws through the derived functions.
 */
#include "runtime/Files/Base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// The generator as the program starts, captured before any test draws or seeds.
const RandomState kStartState = [] {
  RandomState s;
  Random_SaveState(&s);
  return s;
}();

// WELL512a written out from the published algorithm, for comparison.
struct ReferenceWell512 {
  uint32_t state[16];
  unsigned index = 0;
  explicit ReferenceWell512(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& word : state) {
      // The shifted result is fed back, not the full product, so each word fits in 16 bits. Seed 0
      // gives 2531011 >> 16 = 38, then (38 * 214013 + 2531011) >> 16 = 162.
      x = (x * 214013u + 2531011u) >> 16;
      word = x;
    }
  }
  uint32_t Next() {
    uint32_t a = state[index];
    uint32_t c = state[(index + 13) & 15];
    uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = state[(index + 9) & 15];
    c ^= (c >> 11);
    a = state[index] = b ^ c;
    uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
    // Adding 15 modulo 16 steps back by one, from 0 to 15. The word at the new index must be read
    // before the line after it overwrites that word.
    index = (index + 15) & 15;
    a = state[index];
    state[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return state[index];
  }
};

TEST(Random, StartsInTheStateOfSeedZero) {
  EXPECT_EQ(kStartState.seed, 0u);
  EXPECT_EQ(kStartState.index, 0);
  EXPECT_EQ(kStartState.state[0], 38u);  // 2531011 >> 16
  EXPECT_EQ(Random_SetSeed(0), 0u);
  RandomState seeded;
  Random_SaveState(&seeded);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(seeded.state[i], kStartState.state[i]);
}

TEST(Random, SeededSequenceMatchesWell512a) {
  // First outputs, computed independently.
  const uint32_t seed0[] = {0xCF0C5FECu, 0xE6E40FCEu, 0x4D8D590Eu, 0xEE447205u, 0x8CA676E8u};
  const uint32_t seed12345[] = {0x9F2E1BC8u, 0xEA6D9B00u, 0x3610B680u, 0x57740F7Fu, 0x855F164Bu};
  Random_SetSeed(0);
  for (uint32_t v : seed0) EXPECT_EQ(Random_Next(), v);
  EXPECT_EQ(Random_SetSeed(12345), 12345u);
  EXPECT_EQ(Random_GetSeed(), 12345u);
  for (uint32_t v : seed12345) EXPECT_EQ(Random_Next(), v);

  for (uint32_t seed : {1u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    Random_SetSeed(seed);
    ReferenceWell512 reference(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random_Next(), reference.Next()) << seed << " " << i;
  }
}

TEST(Random, RestoredStateRepeatsTheDraws) {
  Random_SetSeed(99);
  // One draw moves the generator off its freshly seeded state, so the save has to keep the
  // position as well as the words.
  Random_Next();
  RandomState saved;
  Random_SaveState(&saved);
  uint32_t first[20];
  for (uint32_t& v : first) v = Random_Next();
  Random_SetSeed(5);
  Random_RestoreState(&saved);
  EXPECT_EQ(Random_GetSeed(), 99u);
  for (uint32_t v : first) EXPECT_EQ(Random_Next(), v);
}

// Each derived draw is built from the raw draws it consumes, in order.
TEST(Random, DerivedDrawsUseTheirRawDraws) {
  RandomState saved;
  Random_SetSeed(42);
  Random_SaveState(&saved);
  // Random_Real and Random_Int take one raw draw, Random_Int64 takes two, low half first. The
  // calls below use 1+1+1+2+1+2 = 8, so the closing Random_Next must give raw[8].
  uint32_t raw[9];
  for (uint32_t& v : raw) v = Random_Next();

  Random_RestoreState(&saved);
  EXPECT_EQ(Random_Real(1.0), raw[0] * (1.0 / 4294967296.0));
  EXPECT_EQ(Random_Real(-10.0), raw[1] * (1.0 / 4294967296.0) * -10.0);
  EXPECT_EQ(Random_Int(-7), raw[2] % 7u);
  uint64_t wide = ((uint64_t(raw[4]) << 32) | raw[3]) & 0x7FFFFFFFFFFFFFFFull;
  EXPECT_EQ(Random_Int64(-1000003), -static_cast<int64_t>(wide % 1000003));
  // A range of 0 gives 0 and still consumes its draws.
  EXPECT_EQ(Random_Int(0), 0u);
  EXPECT_EQ(Random_Int64(0), 0);
  EXPECT_EQ(Random_Next(), raw[8]);
}

TEST(Random, DrawsStayInTheirRanges) {
  Random_SetSeed(7);
  for (int i = 0; i < 2000; ++i) {
    // The remainder by 5 is 0 to 4 and takes the sign of the range, hence -4 to 0.
    int64_t a = Random_Int64(-5);
    EXPECT_TRUE(a >= -4 && a <= 0) << a;
    int64_t b = Random_Int64(INT64_MIN);
    EXPECT_TRUE(b <= 0) << b;
    EXPECT_LT(Random_Int(6), 6u);
    // The magnitude of INT_MIN is 2147483648, which only fits an unsigned type.
    EXPECT_LT(Random_Int(INT_MIN), 0x80000000u);
    double r = Random_Real(3.0);
    EXPECT_TRUE(r >= 0 && r < 3.0) << r;
    double n = Random_Real(-2.0);
    EXPECT_TRUE(n <= 0 && n > -2.0) << n;
  }
}

}  // namespace
