// Checks of what a whole process holds, such as the libraries it has mapped, which an earlier test
// of the same process would spoil: ctest runs a suite's tests in one process
// (cmake/KvTestGroups.cmake).
#pragma once
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

namespace test_support {

// Expects check() to hold in a fresh copy of this test program: the test framework's
// re-executing death-test style starts the program again for this test alone, runs it up to
// here and calls check there. check returns whether it held and says on stderr why not (the
// failure shows it); the framework's assertions do not reach back from that process.
template <typename Check>
void ExpectInAFreshProcess(Check check) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// For a check's reasons: prints why and returns false.
inline bool Fails(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  return false;
}

}  // namespace test_support
