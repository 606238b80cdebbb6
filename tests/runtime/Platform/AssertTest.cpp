// KV_ASSERT is on where NDEBUG is not defined (the sanitizer build) and off where it is (the
// release build): on, a broken invariant stops the program with its condition and place, a sound
// one passes; off, the condition is not even evaluated.
#include "runtime/Platform/Assert.h"

#include <gtest/gtest.h>

namespace {

int evaluations = 0;
bool Counted(bool value) {
  ++evaluations;
  return value;
}

#ifdef NDEBUG
TEST(KvAssert, TheReleaseBuildLeavesTheConditionUnevaluated) {
  evaluations = 0;
  KV_ASSERT(Counted(false));
  KV_ASSERT(Counted(true));
  EXPECT_EQ(evaluations, 0);
}
#else
TEST(KvAssertDeathTest, TheCheckedBuildStopsOnABrokenInvariantAndNamesIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  evaluations = 0;
  KV_ASSERT(Counted(true));
  EXPECT_EQ(evaluations, 1) << "a sound invariant is checked once and passes";
  EXPECT_DEATH(KV_ASSERT(Counted(1 + 1 == 3)), "AssertTest.cpp:[0-9]+: invariant broken: Counted\\(1 \\+ 1 == 3\\)");
}
#endif

}  // namespace
