/*
 * Checks the random built-ins against the raw outputs of the one generator they share, fixing how
 * many outputs a call consumes, in which order, and how they become a number. The usual pattern is
 * to seed, record the raw outputs, seed again with the same value and then call the built-ins, so
 * an extra or missing draw shifts the results after it. Further tests cover the ranges, the seed's
 * 32-bit form, the lock that refuses seed changes and the clock that randomize reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "runtime/Files/Base/Random.h"
#include "runtime/Files/Function/FunctionMath.h"
#include "runtime/Files/Function/FunctionMathRandom.h"
#include "runtime/Files/Function/MathTestSupport.h"
#include "runtime/Files/Run/FrameTick.h"
#include "runtime/Platform/Timing.h"

using namespace math_builtins;
using math_test::Call;
using math_test::NumberOf;
using value_test::ErrorCapture;
using value_test::Number;
using value_test::String;
using value_test::Value;

namespace {

class MathRandomTest : public ::testing::Test {
 protected:
  // The lock is global: left on by one test, it would make the Seed calls of later tests report
  // instead of seeding.
  void SetUp() override { g_RandomSeedLocked = false; }
  void TearDown() override { g_RandomSeedLocked = false; }

  static void Seed(double seed) { Call(F_RandomSetSeed, "random_set_seed", {Number(seed)}); }
  // The outputs of the generator itself after the same seed.
  static std::vector<uint32_t> Outputs(uint32_t seed, int count) {
    // This moves the shared generator, so a test has to call Seed again before it compares
    // built-ins with these outputs.
    Random_SetSeed(seed);
    std::vector<uint32_t> outputs;
    for (int i = 0; i < count; ++i) outputs.push_back(Random_Next());
    return outputs;
  }
  // Dividing by 2^32 gives a value from 0 up to but not including 1, since the largest output is
  // 2^32 - 1.
  static double Unit(uint32_t output) { return output * (1.0 / 4294967296.0); }
  // The first output drawn is the low word, and the second loses its top bit, so the result fits a
  // non-negative signed 64-bit integer. With low 5 and high 0x80000001 the result is 4294967296 +
  // 5 = 4294967301.
  static uint64_t Draw63(uint32_t low, uint32_t high) {
    return (static_cast<uint64_t>(high & 0x7FFFFFFF) << 32) | low;
  }

  ErrorCapture errors;
};

TEST_F(MathRandomTest, EachBuiltinDrawsFromTheGeneratorInItsOrder) {
  // Nine outputs: random, random_range and choose take one each and the three integer calls take
  // two each. Reading the seed takes none.
  std::vector<uint32_t> out = Outputs(42, 9);
  Seed(42);
  EXPECT_EQ(NumberOf(Call(F_RandomGetSeed, "random_get_seed")), 42.0);
  EXPECT_EQ(NumberOf(Call(F_Random, "random", {Number(10)})), Unit(out[0]) * 10);
  // Reversed bounds are put in order, so 5 and 2 give a span of 3 starting at 2.
  EXPECT_EQ(NumberOf(Call(F_RandomRange, "random_range", {Number(5), Number(2)})), Unit(out[1]) * 3 + 2);
  EXPECT_EQ(NumberOf(Call(F_Irandom, "irandom", {Number(5)})), static_cast<double>(Draw63(out[2], out[3]) % 6));
  EXPECT_EQ(NumberOf(Call(F_IrandomRange, "irandom_range", {Number(1), Number(6)})),
            static_cast<double>(Draw63(out[4], out[5]) % 6 + 1));
  // A negative limit mirrors the positive one: the same remainder by 6, negated, gives -5 to 0.
  EXPECT_EQ(NumberOf(Call(F_Irandom, "irandom", {Number(-5)})),
            -static_cast<double>(Draw63(out[6], out[7]) % 6));
  Value picked = Call(F_Choose, "choose", {String("a"), String("b"), String("c")});
  EXPECT_EQ(value_test::TextOf(&picked.v), std::string(1, static_cast<char>('a' + out[8] % 3)));
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathRandomTest, TheSameSeedReplaysTheSameNumbers) {
  auto run = [&] {
    Seed(7);
    std::vector<double> numbers;
    for (int i = 0; i < 20; ++i) {
      numbers.push_back(NumberOf(Call(F_Random, "random", {Number(100)})));
      numbers.push_back(NumberOf(Call(F_IrandomRange, "irandom_range", {Number(-3), Number(3)})));
    }
    return numbers;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(MathRandomTest, IntegerRangesIncludeBothEnds) {
  Seed(1);
  std::set<double> seen;
  // With a fixed seed the set is the same on each run, and 400 draws over five values leave
  // practically no chance of one being absent.
  for (int i = 0; i < 400; ++i) seen.insert(NumberOf(Call(F_IrandomRange, "irandom_range", {Number(5), Number(1)})));
  EXPECT_EQ(seen, (std::set<double>{1, 2, 3, 4, 5}));
  seen.clear();
  // The fraction of the limit is dropped, so 2.9 behaves as 2 and 3 never appears.
  for (int i = 0; i < 400; ++i) seen.insert(NumberOf(Call(F_Irandom, "irandom", {Number(2.9)})));
  EXPECT_EQ(seen, (std::set<double>{0, 1, 2}));
  seen.clear();
  for (int i = 0; i < 400; ++i) seen.insert(NumberOf(Call(F_Irandom, "irandom", {Number(-2)})));
  EXPECT_EQ(seen, (std::set<double>{-2, -1, 0}));
  for (int i = 0; i < 100; ++i) {
    double r = NumberOf(Call(F_Random, "random", {Number(-4)}));
    EXPECT_TRUE(r <= 0 && r > -4) << r;
  }
}

TEST_F(MathRandomTest, DegenerateRangesStillDrawTwoOutputs) {
  std::vector<uint32_t> out = Outputs(3, 5);
  Seed(3);
  EXPECT_EQ(NumberOf(Call(F_Irandom, "irandom", {Number(0)})), 0.0);
  EXPECT_EQ(NumberOf(Call(F_IrandomRange, "irandom_range", {Number(3), Number(3)})), 3.0);
  // The two calls above have a single possible result each, yet they use up out[0] to out[3], so
  // the sequence after them does not depend on the limits passed.
  EXPECT_EQ(Random_Next(), out[4]);
}

TEST_F(MathRandomTest, ExtremeIntegerRangesGiveDefinedResults) {
  Seed(5);
  // Each bound fits a signed 64-bit integer, but the span of 1.84e19 between them does not.
  const double big = 9.2e18;
  for (int i = 0; i < 50; ++i) {
    double r = NumberOf(Call(F_IrandomRange, "irandom_range", {Number(-big), Number(big)}));
    EXPECT_TRUE(r >= -big && r <= big) << r;
  }
  double top = NumberOf(Call(F_Irandom, "irandom", {value_test::Int64(INT64_MAX)}));
  EXPECT_FALSE(std::isnan(top));
}

TEST_F(MathRandomTest, ChooseCopiesOneArgumentOrGivesZeroWithoutDrawing) {
  // The empty choose takes nothing and the one with a single argument takes out[0], so out[1] must
  // come next.
  std::vector<uint32_t> out = Outputs(9, 2);
  Seed(9);
  Value none = Call(F_Choose, "choose");
  EXPECT_EQ(RValue_Kind(&none.v), KIND_NUMBER);
  EXPECT_EQ(NumberOf(none), 0.0);
  Value text = String("a");
  Value one = Call(F_Choose, "choose", {text});
  EXPECT_EQ(one.v.str, text.v.str);  // shared, not copied
  EXPECT_EQ(Random_Next(), out[1]);  // the single choice drew once
}

TEST_F(MathRandomTest, SeedsAreUnsigned32BitValues) {
  // -1 wraps to 2^32 - 1 = 4294967295, which is what random_get_seed then returns.
  Value result = Call(F_RandomSetSeed, "random_set_seed", {Number(-1)});
  EXPECT_EQ(RValue_Kind(&result.v), KIND_NUMBER);
  EXPECT_EQ(NumberOf(result), 0.0);
  EXPECT_EQ(NumberOf(Call(F_RandomGetSeed, "random_get_seed")), 4294967295.0);
  Value clockSeed = Call(F_Randomize, "randomize");
  EXPECT_EQ(NumberOf(clockSeed), static_cast<double>(Random_GetSeed()));
  EXPECT_GE(NumberOf(clockSeed), 0.0);
  EXPECT_EQ(errors.Count(), 0u);
}

TEST_F(MathRandomTest, TheSeedLockReportsEverySeedChange) {
  Random_LockSeed();
  Seed(1);
  EXPECT_EQ(errors.Last(), "The random number seed is set to be read-only");
  errors.Clear();
  Call(F_Randomize, "randomize");
  EXPECT_EQ(errors.Last(), "The random number seed is set to be read-only");
  errors.Clear();
  // The lock covers changes of the seed, not drawing.
  Call(F_Random, "random", {Number(1)});
  EXPECT_EQ(errors.Count(), 0u);
}

// On a clock of frames (a replay, a test) randomize seeds from that clock alone: the same time
// gives the same seed, where the timer's raw count would differ from run to run.
TEST_F(MathRandomTest, RandomizeOnAClockOfFramesSeedsFromThatClock) {
  // Static storage lets the lambda below read the variable without a capture.
  static int64_t now = 0;
  g_TickClock.now = [] { return now; };
  now = 1'000'000;
  const double first = NumberOf(Call(F_Randomize, "randomize"));
  // Moves the generator between the two calls, so an equal seed can't have come from its state.
  Random_Next();
  EXPECT_EQ(NumberOf(Call(F_Randomize, "randomize")), first) << "the same time, the same seed";
  now += 16'666;
  EXPECT_NE(NumberOf(Call(F_Randomize, "randomize")), first);
  // The clock is global and TearDown does not restore it, so the test has to put the timer back
  // itself.
  g_TickClock.now = Timing_Time;
}

}  // namespace
